/*
 * Loads count DAC colours from consecutive RGB triples, starting at entry first, once the retrace
 * bit is set.
 */
#include "gfx/palette.h"

#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

void SetPaletteBlock(const uint8_t* rgb, uint8_t first, uint16_t count) {
    WaitUntilRetrace();
    auto index = first;
    for (int entry = 0; entry < count; ++entry, ++index) {
        SetDacColour(index, {rgb[3 * entry], rgb[3 * entry + 1], rgb[3 * entry + 2]});
    }
}
