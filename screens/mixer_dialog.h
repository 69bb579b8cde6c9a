#pragma once
// The SB Mixer dialog: the volume levels of the Sound Blaster Pro mixer chip as faders ("Main",
// "Voice" and "Line in" in pairs, "Mic" on its own), the output filter switch and the recording
// input. Opening it reads the chip; a moved fader or a picked input reaches the chip at once.
// Without a Pro mixer it shows and changes the levels it keeps, and the chip is left alone.

// The "SB Mixer" button.
void OpenMixer();

// The window with its controls at the kept levels (the rebuilt screen uses it too).
void DrawMixerWindow();

// "Ok" and the dialog's controls, for a click or a held button no main-screen button took.
void HandleMixer();

// Takes the dialog's "Ok" off the button list.
void RemoveMixerButtons();
