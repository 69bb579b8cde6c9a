#include "gfx/text.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/plane_writes.h"
#include "gfx/windows.h"

namespace {

constexpr size_t MaxTextLength = 255; // Quirk: a length byte's worth; longer text is cut

std::string_view Limited(std::string_view s) {
    return s.substr(0, MaxTextLength);
}

int RecordBytes(uint8_t slot) {
    return ProportionalRecordBytes[slot - 4];
}

const uint8_t* GlyphRecord(uint8_t code) {
    return Graphics.GlyphData + 1 + code * RecordBytes(Graphics.CurrentFont);
}

// The 8-pixel cell of each character, ink only; a cell off a byte boundary covers two bytes
// of each row.
void DrawFixedText(int x, int y, std::string_view s, uint8_t colour) {
    const WriteOp op = Graphics.WriteOp;
    const int rows = Graphics.GlyphRows;
    for (const char character : s) {
        const uint8_t* glyph = Graphics.GlyphData + static_cast<uint8_t>(character) * rows;
        const int shift = x & 7;
        for (int row = 0; row < rows; ++row) {
            const uint8_t ink = glyph[row];
            if (ink == 0) {
                continue;
            }
            const uint16_t offset = PlaneOffset(x, y + row);
            WriteMaskedByte(offset, static_cast<uint8_t>(ink >> shift), colour, op);
            const auto spill = static_cast<uint8_t>(ink << (8 - shift));
            if (spill != 0) {
                WriteMaskedByte(static_cast<uint16_t>(offset + 1), spill, colour, op);
            }
        }
        x += 8;
    }
}

// Each glyph row is inverted to ink bits, cut to the glyph's width and shifted into place over
// R + 1 screen bytes.
// Quirk: the colour replaces the ink pixels whatever the write operation, so text comes out in
// its colour on any background.
void DrawProportionalText(int x, int y, std::string_view s, uint8_t colour) {
    const int height = Graphics.GlyphData[0];
    const int recordBytes = RecordBytes(Graphics.CurrentFont);
    for (const char character : s) {
        const uint8_t* record = GlyphRecord(static_cast<uint8_t>(character));
        const int width = record[0];
        const int rowBytes = ((width - 1) >> 3) + 1;
        // Quirk: a record whose rows would not fit in it has nothing drawable; it still takes
        // its room.
        const bool drawable =
            rowBytes >= 1 && rowBytes <= 4 && 1 + height * rowBytes <= recordBytes;
        if (drawable) {
            const uint32_t keep = ~uint32_t{0} << (32 - width);
            const int shift = x & 7;
            const uint8_t* bytes = record + 1;
            for (int row = 0; row < height; ++row, bytes += rowBytes) {
                uint32_t ink = 0; // bit 31 is the glyph's leftmost pixel
                for (int i = 0; i < rowBytes; ++i) {
                    ink |= uint32_t{static_cast<uint8_t>(~bytes[i])} << (24 - 8 * i);
                }
                ink &= keep;
                if (ink == 0) {
                    continue;
                }
                // Bits 39..0: the screen bytes from x div 8 on.
                const uint64_t placed = (uint64_t{ink} << 8) >> shift;
                const uint16_t offset = PlaneOffset(x, y + row);
                for (int i = 0; i <= rowBytes; ++i) {
                    const auto mask = static_cast<uint8_t>(placed >> (32 - 8 * i));
                    if (mask != 0) {
                        CopyMaskedByte(static_cast<uint16_t>(offset + i), mask, colour);
                    }
                }
            }
        }
        x += width + 1;
    }
}

} // namespace

uint16_t TextWidth(std::string_view s) {
    s = Limited(s);
    if (!IsProportionalSlot(Graphics.CurrentFont)) {
        return static_cast<uint16_t>(8 * s.size());
    }
    int width = 0;
    for (const char character : s) {
        width += GlyphRecord(static_cast<uint8_t>(character))[0] + 1;
    }
    return static_cast<uint16_t>(width);
}

void DrawText(int16_t x, int16_t y, std::string_view s, uint8_t colour) {
    if (Graphics.GlyphData == nullptr) {
        Graphics.GraphicsError = GraphicsErrorCode::NoFontSelected;
        return;
    }
    s = Limited(s);
    if (IsProportionalSlot(Graphics.CurrentFont)) {
        DrawProportionalText(x, y, s, colour);
    } else {
        DrawFixedText(x, y, s, colour);
    }
}

void DrawTextInFont(uint8_t font, int16_t x, int16_t y, std::string_view s, uint8_t colour) {
    // Before the first selection there is no font to go back to.
    const bool restore = Graphics.GlyphData != nullptr;
    const uint8_t saved = Graphics.CurrentFont;
    SelectFont(font);
    DrawText(x, y, s, colour);
    if (restore) {
        SelectFont(saved);
    }
}

void DrawWindowText(int16_t x, int16_t y, std::string_view s, uint8_t colour) {
    const ScreenPoint origin = WindowOrigin();
    DrawText(static_cast<int16_t>(x + origin.X), static_cast<int16_t>(y + origin.Y), s, colour);
    Graphics.PenX = static_cast<int16_t>(x + TextWidth(s));
    Graphics.PenY = y;
}
