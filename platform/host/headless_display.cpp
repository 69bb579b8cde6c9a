#include "platform/host/headless_display.h"

#include "platform/dos/mouse_driver.h"

namespace platform {

// Nothing is shown, so there is nothing to open: the program draws into video memory as
// always, input comes from the script, and the script's screenshots show the result.
void OpenHeadlessDisplay(bool noMouse) {
    SetMouseDriverPresent(!noMouse);
}

void CloseHeadlessDisplay() {
    SetMouseDriverPresent(false);
}

} // namespace platform
