#include "screens/animation_player.h"

#include <algorithm>
#include <memory>

#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "platform/dos/keyboard.h"
#include "platform/host/display.h"
#include "screens/fades.h"
#include "screens/main_palette.h"
#include "screens/main_screen.h"
#include "widgets/buttons.h"

namespace {

// A key ends the animation and is used up, an extended one with its scan code; so does a
// release of a mouse button, so that no half of a click is left for the main screen.
bool StopRequested() {
    if (QuitSignalled()) {
        return true;
    }
    if (KeyWaiting()) {
        if (ReadKeyChar() == 0) {
            ReadKeyChar();
        }
        return true;
    }
    return TakeRelease();
}

// Called during a retrace, so the new colours never change mid-picture.
void ShowCanvas(AnimationCanvas& canvas) {
    PlaceCanvas(canvas, Video.Linear);
    if (canvas.PaletteChanged) {
        for (int entry = 0; entry < DacEntries; ++entry) {
            SetDacColour(uint8_t(entry), canvas.Palette[entry]);
        }
        canvas.PaletteChanged = false;
    }
}

// Each frame is decoded ahead and shown at the first retrace after its time has come: the first
// at once, each next one a frame's time after the one before was due. A frame shorter than the
// display's shows for one display frame, and a late one moves the timing on instead of hurrying
// the frames after it.
void RunAnimation(const Animation& animation) {
    AnimationCanvas canvas;
    AnimationLoop loop;
    uint64_t due = 0;
    // The file decoded whole before it was shown, so a frame fails here only if it never did.
    for (bool first = true; AdvanceAnimation(animation, loop, canvas); first = false) {
        do {
            WaitRetrace();
            if (StopRequested()) {
                return;
            }
        } while (DisplayMicroseconds() < due);
        ShowCanvas(canvas);
        const uint64_t now = DisplayMicroseconds();
        due = first ? now + animation.FrameMicroseconds
                    : std::max(due + animation.FrameMicroseconds, now);
    }
}

} // namespace

AnimationResult PlayAnimation(std::string_view path) {
    const auto animation = std::make_unique<Animation>();
    const AnimationResult result = ReadAnimationFile(path, *animation);
    if (result != AnimationResult::Ok) {
        return result;
    }
    // The click that chose the file must not end the animation at once.
    ClearMouseEvents();
    HideMouse();
    DisableAllButtons();
    FadeOut(ScreenPalette);
    SetGraphicsMode(LinearMode);
    RunAnimation(*animation);
    ClearMouseEvents();
    EnableAllButtons();
    RebuildMainScreen();
    ShowMouse();
    return AnimationResult::Ok;
}
