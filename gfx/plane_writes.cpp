/*
 * Changes the four bit planes directly in video memory, one byte at a time. WriteMaskedByte
 * applies a write operation in each plane using the matching colour bit, while WritePlaneBytes and
 * WritePlaneBlock replace whole bytes in chosen planes. SplitColumns works out the edge masks that
 * a rectangle's rows need.
 */
#include "gfx/plane_writes.h"

#include "platform/dos/video_memory.h"

void WriteMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour, WriteOp op) {
    for (int plane = 0; plane < PlaneCount; ++plane) {
        uint8_t& byte = Video.Planes[plane][offset];
        // Bit n of colour decides plane n: colour 5 (0101) sets the mask bits in planes 0 and 2
        // and, under Copy, clears them in planes 1 and 3.
        const bool set = (colour >> plane) & 1;
        switch (op) {
        case WriteOp::Copy:
            byte = set ? byte | mask : byte & ~mask;
            break;
        case WriteOp::And:
            if (!set) {
                byte &= ~mask;
            }
            break;
        case WriteOp::Or:
            if (set) {
                byte |= mask;
            }
            break;
        case WriteOp::Xor:
            if (set) {
                byte ^= mask;
            }
            break;
        }
    }
}

void CopyMaskedByte(uint16_t offset, uint8_t mask, uint8_t colour) {
    WriteMaskedByte(offset, mask, colour, WriteOp::Copy);
}

void WritePlaneBytes(uint16_t offset, uint8_t planeMask, uint8_t value) {
    for (int plane = 0; plane < PlaneCount; ++plane) {
        if (planeMask >> plane & 1) {
            Video.Planes[plane][offset] = value;
        }
    }
}

void WritePlaneBlock(const ByteBlock& block, uint8_t planeMask, uint8_t value) {
    for (int line = block.FirstLine; line <= block.LastLine; line += block.LineStep) {
        for (int column = block.FirstColumn; column <= block.LastColumn; ++column) {
            WritePlaneBytes(PlaneOffset(column * 8, line), planeMask, value);
        }
    }
}

ByteColumns SplitColumns(int x1, int x2) {
    ByteColumns columns;
    const int first = x1 & 7;
    const int width = x2 - x1 + 1;
    columns.LeftByte = x1 >> 3;
    columns.LeftMask = static_cast<uint8_t>(0xFF >> first);
    // For x1 3 and x2 12, LeftMask 0x1F covers pixels 3..7, RightMask 0xF8 covers pixels 8..12,
    // and Middle is (10 - 5) / 8 = 0.
    columns.RightMask = static_cast<uint8_t>(~(0xFF >> ((x2 + 1) & 7)));
    // For x1 2 and x2 5, the width 4 fits the 6 bits left, so SingleMask is 0x3F & 0xFC = 0x3C,
    // the pixels 2..5.
    if (width <= 8 - first) {
        // Ending exactly at the end of the byte leaves the left mask as it is.
        const uint8_t right = ((x2 + 1) & 7) == 0 ? 0xFF : columns.RightMask;
        columns.SingleColumn = true;
        columns.SingleMask = columns.LeftMask & right;
        return columns;
    }
    columns.Middle = (width - (8 - first)) / 8;
    return columns;
}
