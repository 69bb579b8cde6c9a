#pragma once
// How the drawing library changes the four bit planes: a byte of one row at a time, under a mask
// of the pixels to change, and how a rectangle splits into such bytes.

#include "gfx/graphics_state.h"

#include <cstdint>

// Byte of pixel (x, y) in each plane.
// Quirk: the 64 KB window of a plane wraps, as a segment offset does, and x div 8 rounds down
// for negative x: nothing clips, so nothing may reach outside.
inline uint16_t PlaneOffset(int x, int y) {
    return static_cast<uint16_t>(y * Graphics.BytesPerRow + (x >> 3));
}

// Bit of pixel x within its byte: bit 7 is the leftmost pixel.
inline uint8_t PixelBit(int x) {
    return static_cast<uint8_t>(0x80 >> (x & 7));
}

// Changes the pixels of one byte selected by mask to colour (low four bits) under op, in all
// four planes.
void WriteMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour, WriteOp op);

// Changes the pixels of mask to colour whatever the write operation, as text and window
// restores do.
void CopyMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour);

// Bit n of a plane mask selects plane n.
constexpr uint8_t Plane0 = 1, Plane1 = 2, Plane2 = 4, Plane3 = 8;

// Replaces the byte at offset in each plane of planeMask by value; the other planes keep theirs,
// as a write through the adapter's map mask does. The main screen switches read-outs, LEDs and
// bars this way, a plane at a time.
void WritePlaneBytes(uint16_t offset, uint8_t planeMask, uint8_t value);

// Byte columns firstColumn..lastColumn of every lineStep-th line from firstLine to lastLine.
struct ByteBlock {
    int FirstColumn = 0, LastColumn = 0;
    int FirstLine = 0, LastLine = 0;
    int LineStep = 1;
};

// WritePlaneBytes over every byte of the block.
void WritePlaneBlock(const ByteBlock& block, uint8_t planeMask, uint8_t value);

// The byte columns of a rectangle's rows x1..x2 (x1 <= x2): the left edge byte, Middle full
// bytes after it, then the right edge byte.
struct ByteColumns {
    int LeftByte = 0;      // x1 div 8
    uint8_t LeftMask = 0;  // pixel x1 to the end of its byte
    int Middle = 0;        // full bytes between the edges
    uint8_t RightMask = 0; // the top (x2 + 1) mod 8 bits: 0 when x2 ends a byte
    // The whole span lies in the left byte; it is drawn with SingleMask alone.
    bool SingleColumn = false;
    uint8_t SingleMask = 0;
};

ByteColumns SplitColumns(int x1, int x2);
