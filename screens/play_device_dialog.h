#pragma once
// The Play Device dialog: the eleven outputs in a list and the mixing frequency on a slider,
// both changed while the music plays. A device the card that answered at start-up cannot serve
// is refused, and the list goes back to the device in use. The box under "Mixing Freq:" shows
// the rate the output really makes.

#include <cstdint>

// The "Play Device" button: the window, its controls and its "Ok".
void OpenPlayDevice();

// The window and its controls from the player's state (the rebuilt screen uses it too).
void DrawPlayDeviceWindow();

// "Ok", the device list and the frequency slider, for a click no main-screen button took.
void HandlePlayDevice();

// Takes "Ok" off the button list.
void RemovePlayDeviceButtons();

// The frequency read-out's new rate, while the window is open: a rate changed from elsewhere
// (a device switch, the + and - keys, a rate lowered on overrun) moves the slider, one changed
// by the slider itself does not.
void FollowRateWithSlider(uint16_t rate);
