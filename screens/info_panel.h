#pragma once
// The InfoPanel's read-outs: the module's file name, the mixing frequency, the device, the
// order position (Seq), pattern, row (Note) and the elapsed and total playing time, with the
// song title and sample names they are redrawn with.
//
// The per-frame updates write plane 0 alone and run under a visible pointer; the others draw in
// several planes and want the pointer hidden around them.

// The unlit segments of the Freq, Pattern and Note read-outs on a freshly built screen.
void DrawReadoutGhosts();

// After a load, after a dialog closes and after a rebuild: the file name, the song title, the
// sample names (while no dialog holds the lower-left panel), the fixed parts of the Seq,
// Pattern and time read-outs, the song's last position, highest pattern and total time.
void DrawInfoStatic();

// Every frame: the sample LEDs (while no dialog is open), then the Seq, Pattern, Note and
// elapsed-time read-outs when the pattern row has changed.
void UpdatePositionReadouts();

// Every frame and from the Play Device dialog: the Freq read-out when the mixing frequency has
// changed.
void UpdateFrequencyReadout();

// The Freq read-out's two looks, switched only on a change: playing turns its segments to
// colours 11 and 10, idle back to 9 and 8. Each hides the pointer while it draws.
void SetPlayingLook();
void SetIdleLook();
// Draws the look the read-out had again, on a freshly built screen.
void RedrawFrequencyLook();

// The name of the selected output device in the InfoPanel.
void ShowDeviceName();
