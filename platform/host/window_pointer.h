#pragma once
// The window's pointer as the mouse driver hears it. While the window has the focus it
// captures the pointer, which then reports plain motion in mickeys: the arrow can travel over
// the whole tall screen (which scrolls under it) and the host pointer never leaves the window.
// Where the host cannot capture it, and while the focus is elsewhere (the capture given back),
// the host reports where the hand is over the window instead, and the driver is put there, so
// the program's arrow stays under the hand.

namespace platform {

// How the window takes the pointer for itself and gives it back (SDL's relative mouse mode for
// the window back end). Returns whether the pointer is captured afterwards.
using PointerCaptureControl = bool (*)(bool capture);

struct WindowPointer {
    bool Focused = false;
    bool Captured = false;
};

// The window gained or lost the focus. Gaining it captures the pointer where the host allows;
// losing it gives the capture back and lets go of held buttons without a click, as their
// release will go elsewhere.
void WindowPointerFocus(WindowPointer& pointer, bool focused, PointerCaptureControl capture);

// Motion from the host: mickeys while captured; otherwise the driver position under the hand
// (driverX, driverY, mapped from the window by the back end) is where the pointer goes.
void WindowPointerMotion(const WindowPointer& pointer, int mickeysX, int mickeysY, int driverX,
                         int driverY);

} // namespace platform
