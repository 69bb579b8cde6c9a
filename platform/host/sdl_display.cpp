#include "platform/host/sdl_display.h"

#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "platform/host/display_geometry.h"
#include "platform/host/frame_presenter.h"
#include "platform/host/sdl_keys.h"
#include "platform/host/window_pointer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr int RefreshHz = 60;

// Everything the window back end owns. Main thread only.
struct SdlWindow {
    SDL_Window* Handle = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    bool NoMouse = false;
    WindowPointer Pointer;
    // The window needs drawing again even if the picture is the same (exposed, resized).
    bool Damaged = true;
    // The 60 Hz refresh period in which the display was last looked at.
    uint64_t LastRefresh = ~uint64_t{0};
    RgbFrame Converted;                   // the picture of this refresh
    RgbFrame Shown;                       // the picture on the window now
    std::array<uint8_t, 3> ShownBorder{}; // the border colour on the window now
};

SdlWindow Sdl;

void ReportFailure(const char* step) {
    std::fprintf(stderr,
                 "corvantinelle: cannot open a window (%s: %s); use --video headless to run "
                 "without one\n",
                 step, SDL_GetError());
}

void ReleaseWindow() {
    if (Sdl.Texture != nullptr) {
        SDL_DestroyTexture(Sdl.Texture);
    }
    if (Sdl.Renderer != nullptr) {
        SDL_DestroyRenderer(Sdl.Renderer);
    }
    if (Sdl.Handle != nullptr) {
        SDL_DestroyWindow(Sdl.Handle);
    }
    Sdl = SdlWindow{};
}

void ToggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(Sdl.Handle) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(Sdl.Handle, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Sdl.Damaged = true;
}

// SDL's relative mouse mode is the capture: it keeps the host pointer in the window and
// reports plain motion. Some hosts cannot give it (the call fails).
bool CaptureSdlPointer(bool capture) {
    if (Sdl.NoMouse) {
        return false;
    }
    const bool done = SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) == 0;
    return capture && done;
}

// A point of the window (in desktop units) as the driver counts it: through the drawable's
// own pixels (more of them on a high-DPI desktop) to the picture pixel shown there.
DriverPoint DriverPointOfWindow(int x, int y) {
    int windowWidth = 0, windowHeight = 0, drawableWidth = 0, drawableHeight = 0;
    SDL_GetWindowSize(Sdl.Handle, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(Sdl.Renderer, &drawableWidth, &drawableHeight) != 0 ||
        windowWidth <= 0 || windowHeight <= 0) {
        drawableWidth = windowWidth;
        drawableHeight = windowHeight;
    }
    const PictureSize picture = ModePictureSize(Video);
    const PicturePlacement placement =
        PlacePicture(drawableWidth, drawableHeight, picture.Width, picture.Height);
    const int64_t drawableX = int64_t{x} * drawableWidth / std::max(1, windowWidth);
    const int64_t drawableY = int64_t{y} * drawableHeight / std::max(1, windowHeight);
    const PicturePoint shown =
        DrawableToPicture(placement, picture.Width, picture.Height, static_cast<int>(drawableX),
                          static_cast<int>(drawableY));
    return DriverPointOfPicture(Video, shown.X, shown.Y);
}

void HandleMotion(const SDL_MouseMotionEvent& event) {
    const DriverPoint under =
        Sdl.Pointer.Captured ? DriverPoint{} : DriverPointOfWindow(event.x, event.y);
    WindowPointerMotion(Sdl.Pointer, event.xrel, event.yrel, under.X, under.Y);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        SignalQuit();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        WindowPointerFocus(Sdl.Pointer, true, CaptureSdlPointer);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        WindowPointerFocus(Sdl.Pointer, false, CaptureSdlPointer);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        Sdl.Damaged = true;
        break;
    default:
        break;
    }
}

void HandleKeyDown(const SDL_KeyboardEvent& event) {
    const uint16_t modifiers = event.keysym.mod;
    if (IsFullScreenToggle(event.keysym.sym, modifiers)) {
        if (event.repeat == 0) {
            ToggleFullScreen();
        }
        return;
    }
    // Held keys repeat into the buffer, as the keyboard's typematic repeat does.
    if (const auto stroke = TranslateKeyDown(event.keysym.sym, modifiers)) {
        PushKey(*stroke);
    }
}

void HandleTextInput(const SDL_TextInputEvent& event) {
    // Left Alt with a letter is a shortcut, not typing; right Alt may be AltGr, which types.
    if ((SDL_GetModState() & KMOD_LALT) != 0) {
        return;
    }
    for (const KeyStroke& stroke : TranslateTextInput(event.text)) {
        PushKey(stroke);
    }
}

uint16_t DriverButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseLeftButton;
    case SDL_BUTTON_RIGHT:
        return MouseRightButton;
    default:
        return 0; // the driver knows two buttons
    }
}

// Keeps the texture in step with the mode's picture size. It is drawn with nearest-neighbour
// scaling at whole factors (PlacePicture), so every picture pixel stays a sharp block.
bool FitTexture(int width, int height) {
    int textureWidth = 0, textureHeight = 0;
    if (Sdl.Texture != nullptr &&
        SDL_QueryTexture(Sdl.Texture, nullptr, nullptr, &textureWidth, &textureHeight) == 0 &&
        textureWidth == width && textureHeight == height) {
        return true;
    }
    if (Sdl.Texture != nullptr) {
        SDL_DestroyTexture(Sdl.Texture);
    }
    Sdl.Texture = SDL_CreateTexture(Sdl.Renderer, SDL_PIXELFORMAT_RGB24,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    if (Sdl.Texture == nullptr) {
        return false;
    }
    SDL_SetTextureScaleMode(Sdl.Texture, SDL_ScaleModeNearest);
    return true;
}

void ShutDownVideo() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out also ends what SDL set up on the side (its bus connections); the sound
    // output may still be using SDL, and then it does this.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != 0;
}

// Quirk: unless the user names a video driver, only the drivers that show something are tried
// (the display servers the session points at, then the console's kernel mode setting), as left
// to itself SDL falls back to an invisible off-screen "window" when no display server answers,
// and the program would run on unseen.
void ChooseVideoDrivers() {
    if (IsSet("SDL_VIDEODRIVER")) {
        return; // the user's choice, even an off-screen one
    }
    std::string drivers;
    if (IsSet("WAYLAND_DISPLAY")) {
        drivers += "wayland,";
    }
    if (IsSet("DISPLAY")) {
        drivers += "x11,";
    }
    drivers += "KMSDRM";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

} // namespace

bool OpenSdlDisplay(bool noMouse) {
    // The program handles SIGINT and SIGTERM itself; the window must not take them over.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    ChooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ReportFailure("no display found");
        ShutDownVideo();
        return false;
    }
    // The 640x480 screen as many whole times over as the desktop has room for; on a high-DPI
    // desktop the drawable then has more pixels than the window's size, used in full.
    int scale = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        scale = WindowScaleForDesktop(usable.w, usable.h, PlanarWidth, PlanarVisibleRows);
    }
    Sdl.Handle = SDL_CreateWindow("Corvantinelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  scale * PlanarWidth, scale * PlanarVisibleRows,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (Sdl.Handle == nullptr) {
        ReportFailure("window");
        ShutDownVideo();
        return false;
    }
    // No vertical sync: presenting must never hold up the program, which paces itself.
    Sdl.Renderer = SDL_CreateRenderer(Sdl.Handle, -1, 0);
    if (Sdl.Renderer == nullptr) {
        Sdl.Renderer = SDL_CreateRenderer(Sdl.Handle, -1, SDL_RENDERER_SOFTWARE);
    }
    if (Sdl.Renderer == nullptr || !FitTexture(PlanarWidth, PlanarVisibleRows)) {
        ReportFailure("renderer");
        ReleaseWindow();
        ShutDownVideo();
        return false;
    }
    SDL_SetWindowMinimumSize(Sdl.Handle, PlanarWidth, PlanarVisibleRows);
    // The program draws its own pointer into the picture; the host's would only be in the way.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    Sdl.NoMouse = noMouse;
    SetMouseDriverPresent(!noMouse);
    return true;
}

void CloseSdlDisplay() {
    if (Sdl.Handle == nullptr) {
        return;
    }
    SDL_StopTextInput();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    ReleaseWindow();
    ShutDownVideo();
}

void PollSdlEvents() {
    if (Sdl.Handle == nullptr) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            SignalQuit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            HandleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleTextInput(event.text);
            break;
        case SDL_MOUSEMOTION:
            HandleMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const uint16_t button = DriverButton(event.button.button); button != 0) {
                if (!Sdl.Pointer.Captured) {
                    // The press or release happens where the hand is, also when no motion
                    // came before it (a click into a window that was not looked at).
                    const DriverPoint under = DriverPointOfWindow(event.button.x, event.button.y);
                    WindowPointerMotion(Sdl.Pointer, 0, 0, under.X, under.Y);
                }
                MouseDriverButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default:
            break;
        }
    }
}

void PresentSdlFrameIfDue() {
    if (Sdl.Handle == nullptr) {
        return;
    }
    const uint64_t refresh = DisplayMicroseconds() * RefreshHz / 1'000'000;
    if (refresh == Sdl.LastRefresh) {
        return;
    }
    Sdl.LastRefresh = refresh;
    ConvertFrame(Video, Sdl.Converted);
    const std::array<uint8_t, 3> border = BorderRgb(Video);
    const bool changed = Sdl.Converted.Width != Sdl.Shown.Width ||
                         Sdl.Converted.Height != Sdl.Shown.Height ||
                         Sdl.Converted.Pixels != Sdl.Shown.Pixels || border != Sdl.ShownBorder;
    if (!changed && !Sdl.Damaged) {
        return;
    }
    if (!FitTexture(Sdl.Converted.Width, Sdl.Converted.Height)) {
        return; // out of video memory on the host: keep the old picture and try again later
    }
    int drawableWidth = 0, drawableHeight = 0;
    if (SDL_GetRendererOutputSize(Sdl.Renderer, &drawableWidth, &drawableHeight) != 0) {
        SDL_GetWindowSize(Sdl.Handle, &drawableWidth, &drawableHeight);
    }
    const PicturePlacement placement =
        PlacePicture(drawableWidth, drawableHeight, Sdl.Converted.Width, Sdl.Converted.Height);
    const SDL_Rect target = {placement.X, placement.Y, placement.Width, placement.Height};
    SDL_UpdateTexture(Sdl.Texture, nullptr, Sdl.Converted.Pixels.data(), Sdl.Converted.Width * 3);
    // What is not picture shows the border colour, as the monitor showed the overscan.
    SDL_SetRenderDrawColor(Sdl.Renderer, border[0], border[1], border[2], 255);
    SDL_RenderClear(Sdl.Renderer);
    SDL_RenderCopy(Sdl.Renderer, Sdl.Texture, nullptr, &target);
    SDL_RenderPresent(Sdl.Renderer);
    Sdl.Damaged = false;
    Sdl.ShownBorder = border;
    std::swap(Sdl.Converted, Sdl.Shown);
}

} // namespace platform
