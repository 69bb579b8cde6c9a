#pragma once
// Loading colours into the display's DAC.

#include <cstdint>

// Loads DAC entries first .. first + count - 1 from rgb (red, green, blue of each entry, 6-bit
// values 0..63), during a vertical retrace so the change does not tear the picture: it waits
// (pumping) only until the retrace bit is set, so a call made during a retrace loads at once.
// Several loads may therefore fall into one retrace; a loop that must show one load a frame
// (the steps of a fade) waits for the next retrace with WaitRetrace before each.
// Quirk: the entry number wraps after 255, as the DAC's write index does.
void SetPaletteBlock(const uint8_t* rgb, uint8_t first, uint16_t count);
