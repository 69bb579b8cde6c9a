#pragma once
// The mouse driver the program talks to: position, limits, mickey ratio, buttons, and the event
// handler that it calls with the condition bits on every movement, press and release. The
// handler runs on the main thread, from the pump.

#include <cstdint>

// Condition bits passed to the event handler.
constexpr uint16_t MouseMoved = 1;
constexpr uint16_t MouseLeftPressed = 2;
constexpr uint16_t MouseLeftReleased = 4;
constexpr uint16_t MouseRightPressed = 8;
constexpr uint16_t MouseRightReleased = 16;
constexpr uint16_t MouseAllConditions = 0x1F;
// Comes with the release bits of buttons that were let go without the hand releasing them
// (the window lost the focus while they were held): such a release is no click.
constexpr uint16_t MouseReleaseCancelled = 0x8000;

// Button bits of MouseDriverStatus.
constexpr uint16_t MouseLeftButton = 1;
constexpr uint16_t MouseRightButton = 2;

using MouseEventHandler = void (*)(uint16_t conditionBits);

struct MouseDriverStatus {
    uint16_t Buttons = 0;
    int16_t X = 0, Y = 0;
};

// Whether a pointing device exists for this session (the window back end has one; the headless
// back end has one unless told otherwise). Without one, reset reports no driver.
void SetMouseDriverPresent(bool present);

// Driver service 0: returns 0xFFFF when installed, 0 otherwise; centres the pointer, limits to
// the screen, default ratio 8 horizontal and 16 vertical mickeys per 8 pixels, hidden, no
// handler.
uint16_t MouseDriverReset();
void MouseDriverShow();                                                // service 1
void MouseDriverHide();                                                // service 2
MouseDriverStatus MouseDriverQuery();                                  // service 3
void MouseDriverSetPosition(int16_t x, int16_t y);                     // service 4
void MouseDriverSetHorizontalRange(int16_t minimum, int16_t maximum);  // service 7
void MouseDriverSetVerticalRange(int16_t minimum, int16_t maximum);    // service 8
void MouseDriverSetHandler(uint16_t conditionMask, MouseEventHandler); // service 0x0C
void MouseDriverSetRatio(uint16_t horizontal, uint16_t vertical);      // service 0x0F
// The driver's own pointer is showing (its show count is at 0).
bool MouseDriverPointerVisible();

// Input from the back ends: relative motion in mickeys, an absolute move (scripts, a window
// whose pointer cannot be captured), and button changes. Each calls the handler when its
// condition is in the installed mask.
void MouseDriverMotion(int dx, int dy);
void MouseDriverMoveTo(int x, int y);
void MouseDriverButton(uint16_t button, bool down);
// Lets go of every held button without a click: each is reported released with
// MouseReleaseCancelled.
void MouseDriverCancelButtons();

// While held, motion from the back ends is gathered instead of moving the pointer (the program
// is not showing it, and puts it back where it last showed it); buttons are reported at once,
// where the pointer stands. Letting go applies the gathered motion from wherever the pointer is
// then, as one movement; when the handler itself lets go, the movement is reported after it
// returns, as the driver never calls the handler inside itself. A reset lets go and forgets it.
void MouseDriverHoldMotion(bool hold);
