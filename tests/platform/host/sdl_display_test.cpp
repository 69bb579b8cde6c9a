// The window back end itself, on SDL's off-screen video driver (a window without a display)
// with its software renderer: events are put into SDL's queue as the host would send them, and
// what the window shows is read back from the renderer.

#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

uint64_t Now = 0;

uint64_t ScriptedNow() {
    return Now;
}

void ScriptedPause(uint64_t microseconds) {
    Now += microseconds;
}

std::vector<uint16_t> Conditions;

void RecordingHandler(uint16_t conditions) {
    Conditions.push_back(conditions);
}

class SdlDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Software drawing throughout: neither the renderer nor the window's own framebuffer
        // loads the host's OpenGL libraries, which would outlive the test's leak check.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        Now = 0;
        SetDisplayClock({ScriptedNow, ScriptedPause});
        ASSERT_TRUE(OpenDisplay(DisplayBackend::Sdl, ""));
        for (SDL_Window* found = nullptr; window == nullptr && id < 1'000'000; ++id) {
            found = SDL_GetWindowFromID(id);
            window = found;
        }
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(MouseDriverReset(), 0xFFFF);
        MouseDriverSetRatio(8, 8);
        MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
        Conditions.clear();
    }
    void TearDown() override {
        MouseDriverSetHandler(0, nullptr);
        CloseDisplay();
        SetDisplayClock({});
        SetVideoMode(TextMode);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }

    // One pass of the pump a frame later than the last, so a changed picture is shown.
    static void PumpNextFrame() {
        Now += 20'000;
        PlatformPump();
    }

    void Push(SDL_Event event) const {
        switch (event.type) {
        case SDL_WINDOWEVENT:
            event.window.windowID = SDL_GetWindowID(window);
            break;
        case SDL_MOUSEMOTION:
            event.motion.windowID = SDL_GetWindowID(window);
            break;
        default:
            event.button.windowID = SDL_GetWindowID(window);
            break;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushWindowEvent(uint8_t what) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Push(event);
    }
    void PushMotion(int x, int y, int dx, int dy) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = dx;
        event.motion.yrel = dy;
        Push(event);
    }
    void PushButton(bool down, int x, int y) const {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    // What the window shows now, three bytes a pixel, and its size.
    std::vector<uint8_t> Shown(int& width, int& height) const {
        SDL_Renderer* renderer = SDL_GetRenderer(window);
        EXPECT_NE(renderer, nullptr);
        EXPECT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(),
                                       width * 3),
                  0);
        return pixels;
    }

    SDL_Window* window = nullptr;
    Uint32 id = 1;
};

// 6 bits to 8, as the display does.
uint8_t Expand(uint8_t component) {
    return static_cast<uint8_t>(component << 2 | component >> 4);
}

struct ShowCase {
    const char* Name;
    int WindowWidth, WindowHeight;
    uint8_t Mode;
    int ScaleX, ScaleY;
};

// A picture whose neighbouring pixels all differ (colour from the pixel's position), shown at
// whole factors, centred, with the border colour around it, in every mode.
TEST_F(SdlDisplayTest, ThePictureIsShownAtWholeFactorsInsideTheBorderColour) {
    const ShowCase cases[] = {
        {"640x480 in its own size", 640, 480, PlanarMode, 1, 1},
        {"640x480 at 2x with room to spare", 1400, 1000, PlanarMode, 2, 2},
        {"320x200 at 5x6", 1700, 1250, LinearMode, 5, 6},
        {"320x200 in the 1x window", 640, 480, LinearMode, 2, 2},
        {"text at 2x", 1300, 900, TextMode, 2, 2},
    };
    constexpr DacColour BorderColour = {40, 30, 20};
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetVideoMode(c.Mode);
        SetDacColour(200, BorderColour);
        SetBorderColour(200);
        int pictureWidth = 0, pictureHeight = 0;
        if (c.Mode == PlanarMode) {
            pictureWidth = 640;
            pictureHeight = 480;
            for (int plane = 0; plane < PlaneCount; ++plane) {
                for (int offset = 0; offset < PlaneBytes; ++offset) {
                    Video.Planes[plane][offset] =
                        static_cast<uint8_t>(offset * (plane + 3) + plane);
                }
            }
            for (int i = 0; i < 16; ++i) {
                SetDacColour(static_cast<uint8_t>(i), {uint8_t(i * 4), uint8_t(63 - i), 7});
            }
        } else if (c.Mode == LinearMode) {
            pictureWidth = 320;
            pictureHeight = 200;
            for (int i = 0; i < LinearWidth * LinearHeight; ++i) {
                Video.Linear[i] = static_cast<uint8_t>((i % 320 + 3 * (i / 320)) % 199);
            }
        } else {
            pictureWidth = 640;
            pictureHeight = 400;
            for (size_t i = 0; i < Video.Text.size(); ++i) {
                Video.Text[i] = static_cast<uint16_t>(0x1F00 | ('A' + i % 26));
            }
        }
        SDL_SetWindowSize(window, c.WindowWidth, c.WindowHeight);
        PumpNextFrame();
        PumpNextFrame();

        int width = 0, height = 0;
        const std::vector<uint8_t> shown = Shown(width, height);
        ASSERT_EQ(width, c.WindowWidth);
        ASSERT_EQ(height, c.WindowHeight);
        const int left = (width - pictureWidth * c.ScaleX) / 2;
        const int top = (height - pictureHeight * c.ScaleY) / 2;
        const auto at = [&](int x, int y) { return &shown[(size_t(y) * width + x) * 3]; };
        const std::array<uint8_t, 3> border = {Expand(BorderColour.Red), Expand(BorderColour.Green),
                                               Expand(BorderColour.Blue)};
        // The border fills all that is not picture.
        for (const auto& [x, y] : {std::pair{0, 0},
                                   {width - 1, height - 1},
                                   {left - 1, top},
                                   {left, top - 1},
                                   {left + pictureWidth * c.ScaleX, top},
                                   {left, top + pictureHeight * c.ScaleY}}) {
            const bool inPicture = x >= left && x < left + pictureWidth * c.ScaleX && y >= top &&
                                   y < top + pictureHeight * c.ScaleY;
            if (x < 0 || y < 0 || x >= width || y >= height || inPicture) {
                continue;
            }
            EXPECT_EQ(std::vector<uint8_t>(at(x, y), at(x, y) + 3),
                      std::vector<uint8_t>(border.begin(), border.end()))
                << "border at " << x << "," << y;
        }
        // Every picture pixel along a diagonal is a whole block of one colour, the colour of
        // the picture pixel there.
        for (int p = 0; p < pictureHeight; p += 7) {
            const int px = p * pictureWidth / pictureHeight, py = p;
            const uint8_t* corner = at(left + px * c.ScaleX, top + py * c.ScaleY);
            for (int dy = 0; dy < c.ScaleY; ++dy) {
                for (int dx = 0; dx < c.ScaleX; ++dx) {
                    const uint8_t* pixel = at(left + px * c.ScaleX + dx, top + py * c.ScaleY + dy);
                    ASSERT_EQ(std::vector<uint8_t>(pixel, pixel + 3),
                              std::vector<uint8_t>(corner, corner + 3))
                        << "picture pixel " << px << "," << py;
                }
            }
            if (c.Mode == LinearMode) {
                const uint8_t colour = Video.Linear[py * 320 + px];
                EXPECT_EQ(corner[0], Expand(Video.Dac[colour].Red)) << px << "," << py;
                EXPECT_EQ(corner[1], Expand(Video.Dac[colour].Green)) << px << "," << py;
            } else if (c.Mode == PlanarMode) {
                const uint8_t colour = PlanarPixel(px, py);
                EXPECT_EQ(corner[0], Expand(Video.Dac[colour].Red)) << px << "," << py;
                EXPECT_EQ(corner[1], Expand(Video.Dac[colour].Green)) << px << "," << py;
            }
        }
    }
}

// Where the host gives no relative mode (the off-screen driver has none), the window reports
// where the hand is, and the driver goes to the picture pixel under it: in the planar mode the
// view's first row counts, and the picture may sit inside a border.
TEST_F(SdlDisplayTest, WithoutCaptureThePointerGoesWhereTheHandIs) {
    SetVideoMode(PlanarMode);
    SetCrtcStart(100 * PlanarBytesPerRow); // the view starts at row 100
    MouseDriverSetVerticalRange(0, 800);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpNextFrame();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());

    PushMotion(200, 150, 5, 5);
    PumpNextFrame();
    EXPECT_EQ(MouseDriverQuery().X, 200);
    EXPECT_EQ(MouseDriverQuery().Y, 250);

    // A larger window: the picture at 2x, 60 pixels in from the left and 20 from the top.
    SDL_SetWindowSize(window, 1400, 1000);
    PumpNextFrame();
    PushMotion(60 + 2 * 300 + 1, 20 + 2 * 40, 3, 3);
    PumpNextFrame();
    EXPECT_EQ(MouseDriverQuery().X, 300);
    EXPECT_EQ(MouseDriverQuery().Y, 140);

    // A press where no motion came first happens where the hand is.
    Conditions.clear();
    PushButton(true, 60 + 2 * 500, 20 + 2 * 10);
    PumpNextFrame();
    EXPECT_EQ(Conditions, (std::vector<uint16_t>{MouseMoved, MouseLeftPressed}));
    EXPECT_EQ(MouseDriverQuery().X, 500);
    EXPECT_EQ(MouseDriverQuery().Y, 110);
}

TEST_F(SdlDisplayTest, LosingTheFocusWithAButtonHeldIsNoClick) {
    SetVideoMode(PlanarMode);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushButton(true, 100, 100);
    PumpNextFrame();
    Conditions.clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushButton(false, 300, 300); // the hand lets go elsewhere, and the host tells the window
    PumpNextFrame();
    EXPECT_EQ(Conditions,
              (std::vector<uint16_t>{MouseLeftReleased | MouseReleaseCancelled, MouseMoved}));
    EXPECT_EQ(MouseDriverQuery().Buttons, 0);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

} // namespace
