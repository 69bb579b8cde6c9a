#pragma once
// The visualisations draw in bit plane 0 alone: a lit pixel adds 1 to the colour index of what
// the main screen drew there (a trace on a black window shows as colour 1, a lit bar on the
// grid's colour 8 or 10 as 9 or 11). The pointer lives in planes 1 to 3, so these writes need
// no HideMouse. Video memory is written directly, so no adapter register has to be set for
// single-plane writes first.

#include <cstdint>

#include "platform/dos/video_memory.h"

// Replaces the byte at a screen offset in plane 0.
inline void WritePlaneZero(uint16_t offset, uint8_t value) {
    Video.Planes[0][offset] = value;
}

// Byte column `column` (eight pixels from x = 8 x column) of a screen line.
inline uint16_t ByteOffset(int line, int column) {
    return static_cast<uint16_t>(line * PlanarBytesPerRow + column);
}
