#include "platform/dos/mouse_driver.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// The driver's state. Everything here is touched on the main thread only: the back ends feed
// motion and buttons from the pump, and the program's handler runs from inside those calls.
struct MouseDriverState {
    bool Present = false;
    int X = 320, Y = 240;
    int MinX = 0, MaxX = 639;
    int MinY = 0, MaxY = 479;
    // Mickeys per 8 pixels.
    int RatioX = 8, RatioY = 16;
    // Motion not yet turned into a whole pixel, counted in mickeys x 8 (so one pixel is one
    // ratio's worth): slow movement of a fraction of a pixel per event still adds up.
    int RemainderX = 0, RemainderY = 0;
    int ShowCount = -1;
    uint16_t Buttons = 0;
    uint16_t HandlerMask = 0;
    MouseEventHandler Handler = nullptr;
    bool InHandler = false;
    // Motion held back while the program is not showing the pointer: an absolute place the
    // back end put it (if any), then mickeys from there (or from where the pointer stands).
    bool Holding = false;
    bool HeldTarget = false;
    int HeldX = 0, HeldY = 0;
    int HeldMickeysX = 0, HeldMickeysY = 0;
    // Let go while the handler ran: applied when it returns.
    bool HeldMotionDue = false;
};

MouseDriverState Mouse;

void ApplyHeldMotion();

void CallHandler(uint16_t conditions) {
    uint16_t reported = conditions & Mouse.HandlerMask;
    if ((reported & (MouseLeftReleased | MouseRightReleased)) != 0) {
        reported |= conditions & MouseReleaseCancelled;
    }
    if (reported == 0 || Mouse.Handler == nullptr) {
        return;
    }
    const bool outermost = !Mouse.InHandler;
    Mouse.InHandler = true;
    Mouse.Handler(reported);
    if (outermost) {
        Mouse.InHandler = false;
        if (Mouse.HeldMotionDue) {
            ApplyHeldMotion();
        }
    }
}

// Moves to (x, y) within the limits; reports a movement if the position changed.
void MoveWithinRange(int x, int y) {
    const int newX = std::clamp(x, Mouse.MinX, Mouse.MaxX);
    const int newY = std::clamp(y, Mouse.MinY, Mouse.MaxY);
    if (newX == Mouse.X && newY == Mouse.Y) {
        return;
    }
    Mouse.X = newX;
    Mouse.Y = newY;
    CallHandler(MouseMoved);
}

// Turns mickeys into whole pixels at `ratio` mickeys per 8 pixels, carrying what is left over
// (with its sign) to the next event.
int MickeysToPixels(int mickeys, int ratio, int& remainder) {
    remainder += mickeys * 8;
    const int pixels = remainder / ratio; // truncates towards zero, so both directions match
    remainder -= pixels * ratio;
    return pixels;
}

bool MotionHeld() {
    return Mouse.HeldTarget || Mouse.HeldMickeysX != 0 || Mouse.HeldMickeysY != 0;
}

void ApplyHeldMotion() {
    Mouse.HeldMotionDue = false;
    if (!MotionHeld()) {
        return;
    }
    int x = Mouse.HeldTarget ? Mouse.HeldX : Mouse.X;
    int y = Mouse.HeldTarget ? Mouse.HeldY : Mouse.Y;
    x += MickeysToPixels(Mouse.HeldMickeysX, Mouse.RatioX, Mouse.RemainderX);
    y += MickeysToPixels(Mouse.HeldMickeysY, Mouse.RatioY, Mouse.RemainderY);
    Mouse.HeldTarget = false;
    Mouse.HeldMickeysX = Mouse.HeldMickeysY = 0;
    MoveWithinRange(x, y);
}

std::pair<int, int> Ordered(int16_t first, int16_t second) {
    return first <= second ? std::pair<int, int>{first, second}
                           : std::pair<int, int>{second, first};
}

} // namespace

void SetMouseDriverPresent(bool present) {
    Mouse.Present = present;
}

uint16_t MouseDriverReset() {
    if (!Mouse.Present) {
        return 0;
    }
    const uint16_t buttons = Mouse.Buttons; // the buttons stay as the hand holds them
    const bool inHandler = Mouse.InHandler;
    Mouse = MouseDriverState{};
    Mouse.Present = true;
    Mouse.Buttons = buttons;
    Mouse.InHandler = inHandler;
    Mouse.X = (Mouse.MinX + Mouse.MaxX + 1) / 2;
    Mouse.Y = (Mouse.MinY + Mouse.MaxY + 1) / 2;
    return 0xFFFF;
}

// Quirk: the show count works as the driver's does: each hide lowers it, each show raises it
// but never above 0, and the pointer shows only at 0. So two hides need two shows, while extra
// shows do not bank credit for later hides.
void MouseDriverShow() {
    if (Mouse.ShowCount < 0) {
        ++Mouse.ShowCount;
    }
}

void MouseDriverHide() {
    --Mouse.ShowCount;
}

MouseDriverStatus MouseDriverQuery() {
    return {Mouse.Buttons, static_cast<int16_t>(Mouse.X), static_cast<int16_t>(Mouse.Y)};
}

void MouseDriverSetPosition(int16_t x, int16_t y) {
    // Placing the pointer is the program's own doing: it is not reported to the handler.
    Mouse.X = std::clamp<int>(x, Mouse.MinX, Mouse.MaxX);
    Mouse.Y = std::clamp<int>(y, Mouse.MinY, Mouse.MaxY);
}

void MouseDriverSetHorizontalRange(int16_t minimum, int16_t maximum) {
    std::tie(Mouse.MinX, Mouse.MaxX) = Ordered(minimum, maximum);
    Mouse.X = std::clamp(Mouse.X, Mouse.MinX, Mouse.MaxX);
}

void MouseDriverSetVerticalRange(int16_t minimum, int16_t maximum) {
    std::tie(Mouse.MinY, Mouse.MaxY) = Ordered(minimum, maximum);
    Mouse.Y = std::clamp(Mouse.Y, Mouse.MinY, Mouse.MaxY);
}

void MouseDriverSetHandler(uint16_t conditionMask, MouseEventHandler handler) {
    Mouse.HandlerMask = conditionMask & MouseAllConditions;
    Mouse.Handler = handler;
}

void MouseDriverSetRatio(uint16_t horizontal, uint16_t vertical) {
    // Quirk: a ratio of 0 would divide by zero, so the smallest taken is 1 mickey per 8 pixels.
    // Ratios above the signed word range are as good as no movement at all.
    Mouse.RatioX = std::clamp<int>(horizontal, 1, 0x7FFF);
    Mouse.RatioY = std::clamp<int>(vertical, 1, 0x7FFF);
    Mouse.RemainderX = 0;
    Mouse.RemainderY = 0;
}

bool MouseDriverPointerVisible() {
    return Mouse.Present && Mouse.ShowCount == 0;
}

void MouseDriverMotion(int dx, int dy) {
    if (!Mouse.Present) {
        return;
    }
    if (Mouse.Holding) {
        Mouse.HeldMickeysX += dx;
        Mouse.HeldMickeysY += dy;
        return;
    }
    const int pixelsX = MickeysToPixels(dx, Mouse.RatioX, Mouse.RemainderX);
    const int pixelsY = MickeysToPixels(dy, Mouse.RatioY, Mouse.RemainderY);
    MoveWithinRange(Mouse.X + pixelsX, Mouse.Y + pixelsY);
}

void MouseDriverMoveTo(int x, int y) {
    if (!Mouse.Present) {
        return;
    }
    if (Mouse.Holding) {
        Mouse.HeldTarget = true;
        Mouse.HeldX = x;
        Mouse.HeldY = y;
        Mouse.HeldMickeysX = Mouse.HeldMickeysY = 0; // what came before led here
        return;
    }
    MoveWithinRange(x, y);
}

void MouseDriverButton(uint16_t button, bool down) {
    if (!Mouse.Present || (button != MouseLeftButton && button != MouseRightButton)) {
        return;
    }
    const bool wasDown = (Mouse.Buttons & button) != 0;
    if (wasDown == down) {
        return; // no change, nothing to report
    }
    Mouse.Buttons =
        static_cast<uint16_t>(down ? (Mouse.Buttons | button) : (Mouse.Buttons & ~button));
    const bool left = button == MouseLeftButton;
    CallHandler(down ? (left ? MouseLeftPressed : MouseRightPressed)
                     : (left ? MouseLeftReleased : MouseRightReleased));
}

void MouseDriverCancelButtons() {
    if (!Mouse.Present) {
        return;
    }
    for (const uint16_t button : {MouseLeftButton, MouseRightButton}) {
        if ((Mouse.Buttons & button) == 0) {
            continue;
        }
        Mouse.Buttons = static_cast<uint16_t>(Mouse.Buttons & ~button);
        CallHandler((button == MouseLeftButton ? MouseLeftReleased : MouseRightReleased) |
                    MouseReleaseCancelled);
    }
}

void MouseDriverHoldMotion(bool hold) {
    if (hold || !Mouse.Holding) {
        Mouse.Holding = hold;
        return;
    }
    Mouse.Holding = false;
    if (Mouse.InHandler) {
        Mouse.HeldMotionDue = true;
    } else {
        ApplyHeldMotion();
    }
}
