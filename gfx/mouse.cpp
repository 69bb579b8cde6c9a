#include "gfx/mouse.h"

#include "platform/dos/bios_clock.h"
#include "platform/dos/mouse_driver.h"

MouseEventRecord MouseEvents;

namespace {

MouseClock Clock = BiosTickCount;

constexpr uint16_t AnyPress = MouseLeftPressed | MouseRightPressed;
constexpr uint16_t AnyRelease = MouseLeftReleased | MouseRightReleased;

bool StrictlyInside(MousePoint point, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 < point.X && point.X < x2 && y1 < point.Y && point.Y < y2;
}

MousePoint DriverPosition() {
    const MouseDriverStatus status = MouseDriverQuery();
    return {status.X, status.Y};
}

void HandlePress(uint16_t bits) {
    MouseEventRecord& events = MouseEvents;
    events.Left = (bits & MouseLeftPressed) != 0;
    events.Right = (bits & MouseRightPressed) != 0;
    const uint32_t now = Clock();
    // The difference is taken as a signed 32-bit number, so a count that wrapped between the
    // two presses still measures the short gap.
    const auto sinceLastPress = static_cast<int32_t>(now - events.LastPressTime);
    if (sinceLastPress < events.DoubleClickTicks) {
        // Quirk: a quick second press is a double click only: the press position stays where
        // the first press was and OnPress is not told, so a button does not react twice.
        events.DoublePos = events.EventPos;
        events.DoubleClick = true;
        events.Released = false;
    } else {
        events.PressPos = events.EventPos;
        events.DoubleClick = false;
        events.Released = false;
        if (events.OnPress != nullptr) {
            events.OnPress(events.PressPos.X, events.PressPos.Y, events.EventBits);
        }
    }
    events.Pressed = true;
    events.LastPressTime = now;
}

void HandleRelease(uint16_t bits) {
    MouseEventRecord& events = MouseEvents;
    events.Left = (bits & MouseLeftReleased) != 0;
    events.Right = (bits & MouseRightReleased) != 0;
    if ((bits & MouseReleaseCancelled) != 0) {
        // Quirk: a button let go because the window lost the focus ends the press without a
        // click, as the hand never released it over anything here.
        // The released flag and position stay as they were (an earlier click not yet taken
        // keeps its place); OnRelease learns of the cancel from the event bits.
        if (events.OnRelease != nullptr) {
            events.OnRelease(events.EventPos.X, events.EventPos.Y, events.EventBits);
        }
        events.Pressed = false;
        return;
    }
    events.ReleasePos = events.EventPos;
    if (events.OnRelease != nullptr) {
        events.OnRelease(events.ReleasePos.X, events.ReleasePos.Y, events.EventBits);
    }
    events.Pressed = false;
    events.Released = true;
}

void HandleMove() {
    MouseEventRecord& events = MouseEvents;
    if (events.Pressed) {
        events.PressPos = DriverPosition(); // a drag carries the press along
    }
    if (events.OnMove != nullptr) {
        events.OnMove(events.EventPos.X, events.EventPos.Y);
    }
}

} // namespace

void HandleMouseEvent(uint16_t conditionBits) {
    MouseEvents.EventBits = conditionBits;
    MouseEvents.EventPos = DriverPosition();
    // Quirk: one branch per call, so a press that arrives together with a movement is a press
    // only.
    if ((conditionBits & AnyPress) != 0) {
        HandlePress(conditionBits);
    } else if ((conditionBits & AnyRelease) != 0) {
        HandleRelease(conditionBits);
    } else if ((conditionBits & MouseMoved) != 0) {
        HandleMove();
    }
}

uint16_t MouseInit() {
    const uint16_t result = MouseDriverReset();
    // The whole record goes back to its start: the driver has just forgotten its limits and
    // its pointer as well, so nothing remembered from before would still be true.
    MouseEvents = MouseEventRecord{};
    MouseDriverSetHandler(MouseAllConditions, HandleMouseEvent);
    return result;
}

void ShowMouse() {
    MouseEvents.MouseHidden = false;
    if (MouseEvents.OnShow != nullptr) {
        MouseEvents.OnShow();
    } else {
        MouseDriverShow();
    }
}

void HideMouse() {
    MouseEvents.MouseHidden = true;
    if (MouseEvents.OnHide != nullptr) {
        MouseEvents.OnHide();
    } else {
        MouseDriverHide();
    }
}

bool MouseHidden() {
    return MouseEvents.MouseHidden;
}

MousePoint GetMousePos() {
    return DriverPosition();
}

uint16_t GetMouseButtons() {
    return MouseDriverQuery().Buttons;
}

void SetMousePos(int16_t x, int16_t y) {
    if (MouseEvents.OnMove != nullptr) {
        MouseEvents.OnMove(x, y);
    }
    MouseDriverSetPosition(x, y);
}

void SetMouseRatio(uint16_t horizontal, uint16_t vertical) {
    MouseDriverSetRatio(horizontal, vertical);
}

void SetMouseRange(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax) {
    MouseDriverSetHorizontalRange(xMin, xMax);
    MouseDriverSetVerticalRange(yMin, yMax);
    MouseEvents.Range = {xMin, yMin, xMax, yMax};
}

void SetMouseRangeRec(const MouseRange& range) {
    SetMouseRange(range.XMin, range.YMin, range.XMax, range.YMax);
}

MouseRange GetMouseRange() {
    return MouseEvents.Range;
}

void HoldMouseMotion(bool hold) {
    MouseDriverHoldMotion(hold);
}

void SuspendMouseEvents() {
    MouseDriverSetHandler(0, HandleMouseEvent);
}

void ResumeMouseEvents() {
    MouseDriverSetHandler(MouseAllConditions, HandleMouseEvent);
}

bool MouseInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return StrictlyInside(GetMousePos(), x1, y1, x2, y2);
}

bool PressedInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return MouseEvents.Pressed && StrictlyInside(MouseEvents.PressPos, x1, y1, x2, y2);
}

bool ReleasedInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return MouseEvents.Released && StrictlyInside(MouseEvents.ReleasePos, x1, y1, x2, y2);
}

bool MousePressed() {
    return MouseEvents.Pressed;
}

bool TakeRelease() {
    const bool released = MouseEvents.Released;
    if (released) {
        MouseEvents.Released = false;
        MouseEvents.Pressed = false;
    }
    return released;
}

bool TakeDoubleClick() {
    const bool doubleClick = MouseEvents.DoubleClick;
    MouseEvents.DoubleClick = false;
    return doubleClick;
}

bool MouseEventPending() {
    return MouseEvents.Pressed || MouseEvents.Released || MouseEvents.DoubleClick;
}

void ClearMouseEvents() {
    MouseEvents.Pressed = false;
    MouseEvents.Released = false;
    MouseEvents.DoubleClick = false;
    MouseEvents.Left = false;
    MouseEvents.Right = false;
}

void SetOnPress(MouseButtonHook hook) {
    MouseEvents.OnPress = hook;
}

void SetOnRelease(MouseButtonHook hook) {
    MouseEvents.OnRelease = hook;
}

void SetOnMove(MouseMoveHook hook) {
    MouseEvents.OnMove = hook;
}

void SetOnHide(MouseHook hook) {
    MouseEvents.OnHide = hook;
}

void SetOnShow(MouseHook hook) {
    MouseEvents.OnShow = hook;
}

void SetMouseClock(MouseClock clock) {
    Clock = clock != nullptr ? clock : BiosTickCount;
}
