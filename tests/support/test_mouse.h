#pragma once
// The mouse driver as the pointer and mouse tests start from it: no window in the way, a
// pointing device present with both buttons up, freshly reset.

#include <cstdint>

#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"

// Returns what the reset returns (0xFFFF: a driver is present).
inline uint16_t StartTestMouse() {
    CloseDisplay();
    SetMouseDriverPresent(true);
    MouseDriverButton(MouseLeftButton, false);
    MouseDriverButton(MouseRightButton, false);
    return MouseDriverReset();
}
