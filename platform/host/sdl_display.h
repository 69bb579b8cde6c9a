#pragma once
// The window back end: shows the display in an SDL window and takes keys, pointer motion and
// buttons from it.

namespace platform {

// Opens the window. On failure prints one line to standard error that names the headless
// back end as the way out, and returns false.
bool OpenSdlDisplay(bool noMouse);
void CloseSdlDisplay();

// Reads the window's pending events into the keyboard buffer and the mouse driver. Does
// nothing while no window is open.
void PollSdlEvents();

// Shows the current display contents if a refresh of the 60 Hz display is due and the picture
// changed since it was last shown. Does nothing while no window is open.
void PresentSdlFrameIfDue();

} // namespace platform
