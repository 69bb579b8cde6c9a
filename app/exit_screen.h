#pragma once
// The screen side of leaving the program (Esc, "Quit", a closed window or a signal): the main
// screen fades out and the text screen comes back before the main loop ends and releases the
// module and buffers.

// The palette faded out (not over the full-screen picture), the pointer hidden and its events
// stopped, the display start back at line 0, the write registers at their defaults, text mode,
// and the running-copy mark given back.
void ExitScreen();
