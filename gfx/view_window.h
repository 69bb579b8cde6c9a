#pragma once
// The window of the tall main screen that the display shows: 480 of its 810 lines, starting at
// line ViewTop. The pointer scrolls it as it nears an edge; the main screen sets it when it
// redraws and when it slides down to the lower panel.

#include <cstdint>

constexpr int16_t ViewTopLimit = 330; // 810 lines of main screen less the 480 shown

// First main-screen line shown, 0..ViewTopLimit. Main thread only.
// Quirk: the main screen's slide to the lower panel may leave it up to 4 above the limit; the
// next pointer move clamps it.
extern int16_t ViewTop;

// Makes the display start at `line` of the main screen: the start address is line x 80 bytes.
void SetDisplayStart(int16_t line);
