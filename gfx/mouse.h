#pragma once
// The program's side of the mouse driver: one event handler turns the driver's movements,
// presses and releases into the flags and positions of MouseEvents, which the main loop and the
// controls poll, detects double clicks, and forwards press, release, move, show and hide to
// hooks (the software pointer takes move, show and hide; the buttons take press and release).
//
// The driver calls the handler on the main thread, from inside the platform pump, so the
// handler and its hooks never interrupt a drawing step. Main-line drawing is still bracketed by
// HideMouse and ShowMouse, as the hooks draw whenever the pointer is shown.

#include <cstdint>

struct MousePoint {
    int16_t X = 0, Y = 0;
    friend bool operator==(MousePoint, MousePoint) = default;
};

struct MouseRange {
    int16_t XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

using MouseButtonHook = void (*)(int16_t x, int16_t y, uint16_t eventBits);
using MouseMoveHook = void (*)(int16_t x, int16_t y);
using MouseHook = void (*)();

struct MouseEventRecord {
    bool Pressed = false;     // a button went down and has not been released since
    bool Released = false;    // a button went up; set until taken
    bool DoubleClick = false; // a press came less than DoubleClickTicks after the one before
    // On a press: the buttons the event reported pressed; on a release: those it reported
    // released.
    bool Left = false, Right = false;
    MousePoint PressPos;   // last ordinary press; follows the pointer while a button is held
    MousePoint ReleasePos; // last release
    MousePoint DoublePos;  // last double click
    MousePoint EventPos;   // pointer position read at the last event
    uint16_t EventBits = 0;
    uint32_t LastPressTime = 0;   // BIOS ticks
    uint8_t DoubleClickTicks = 5; // about 0.27 s at 18.2 ticks a second
    MouseRange Range;             // the limits last given to SetMouseRange
    bool MouseHidden = false;
    MouseButtonHook OnPress = nullptr;
    MouseButtonHook OnRelease = nullptr;
    MouseMoveHook OnMove = nullptr;
    MouseHook OnHide = nullptr;
    MouseHook OnShow = nullptr;
};

extern MouseEventRecord MouseEvents;

// Resets the driver, clears MouseEvents (flags, positions, last press time, hooks) and installs
// the event handler for every condition. Returns the driver's reset result: 0xFFFF when a
// driver is present, 0 when the program has to run from the keyboard.
uint16_t MouseInit();

// The event handler the driver calls with its condition bits (MouseMoved, MouseLeftPressed...).
// Only one of press, release and move is handled per call, in that order of precedence. A
// release that comes with MouseReleaseCancelled (the window lost the focus while the button
// was held) ends the press without a click: pressed is cleared, released and the release
// position stay as they were, and OnRelease is called with the bits, so a control drawn
// pressed goes back to normal without acting.
void HandleMouseEvent(uint16_t conditionBits);

void ShowMouse(); // OnShow when set, else the driver's own pointer
void HideMouse(); // OnHide when set, else the driver's own pointer
bool MouseHidden();

MousePoint GetMousePos();
uint16_t GetMouseButtons(); // MouseLeftButton, MouseRightButton
// Calls OnMove first, so the software pointer follows, then places the driver's pointer.
void SetMousePos(int16_t x, int16_t y);
void SetMouseRatio(uint16_t horizontal, uint16_t vertical); // mickeys per 8 pixels
void SetMouseRange(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax);
void SetMouseRangeRec(const MouseRange& range);
MouseRange GetMouseRange();

// While the software pointer is not showing, the driver keeps the hand's motion back instead
// of moving (HoldMouseMotion(true)); when it shows again the motion is applied from where it
// shows (false), so the arrow ends where the hand went. Presses and releases come at once.
void HoldMouseMotion(bool hold);

// Stops and restarts the driver's calls of the event handler (around a shell).
void SuspendMouseEvents();
void ResumeMouseEvents();

// Strictly inside: x1 < x < x2 and y1 < y < y2.
bool MouseInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool PressedInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
bool ReleasedInRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

bool MousePressed();
// Returns the released flag and clears it, together with pressed when it was set.
bool TakeRelease();
bool TakeDoubleClick();
bool MouseEventPending();
void ClearMouseEvents(); // pressed, released, double click, left and right

void SetOnPress(MouseButtonHook hook);
void SetOnRelease(MouseButtonHook hook);
void SetOnMove(MouseMoveHook hook);
void SetOnHide(MouseHook hook);
void SetOnShow(MouseHook hook);

// The clock that times double clicks, in BIOS ticks: BiosTickCount unless another is set, and
// again after SetMouseClock(nullptr). A session that runs on a clock of its own (a replayed or
// stepped one) sets it; MouseInit leaves it as it is.
using MouseClock = uint32_t (*)();
void SetMouseClock(MouseClock clock);
