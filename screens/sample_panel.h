#pragma once
// The lower-left panel's sample list: sixteen rows of two frames, each with an LED that lights
// while a voice plays that sample, and the sample names (1..16 left, 17..31 right).

#include <cstdint>

// Fills the lower-left panel with the background colour, before a dialog or the sample rows are
// drawn there.
void ClearLowerPanel();

// Clears the panel and draws the sixteen rows of frames with unlit LEDs; the names come from
// DrawSampleNames.
void DrawSamplePanel();

// The loaded module's sample names in their rows.
void DrawSampleNames();

// Where the LED of SampleLed index 0..31 (sample number - 1) is: a byte column and a line.
struct LedPlace {
    int Column = 0;
    int Line = 0;
};
LedPlace SampleLedPlace(uint8_t index);

// Every frame while no dialog is open: switches off the LED each voice lit last, then, while the
// music plays, lights the LED of the sample each audible voice plays. Plane 0 only, so it runs
// under a visible pointer.
void UpdateSampleLeds();
