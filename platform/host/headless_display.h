#pragma once
// The back end without a window: the same video memory, presented only as screenshots.

namespace platform {

// A session with a pointing device unless noMouse; never fails.
void OpenHeadlessDisplay(bool noMouse);
void CloseHeadlessDisplay();

} // namespace platform
