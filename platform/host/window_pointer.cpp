#include "platform/host/window_pointer.h"

#include "platform/dos/mouse_driver.h"

namespace platform {

void WindowPointerFocus(WindowPointer& pointer, bool focused, PointerCaptureControl capture) {
    pointer.Focused = focused;
    if (focused) {
        pointer.Captured = capture != nullptr && capture(true);
        return;
    }
    if (capture != nullptr) {
        capture(false);
    }
    pointer.Captured = false;
    MouseDriverCancelButtons();
}

void WindowPointerMotion(const WindowPointer& pointer, int mickeysX, int mickeysY, int driverX,
                         int driverY) {
    if (pointer.Captured) {
        // One host pixel of motion is one mickey; the driver applies its ratio.
        MouseDriverMotion(mickeysX, mickeysY);
    } else {
        MouseDriverMoveTo(driverX, driverY);
    }
}

} // namespace platform
