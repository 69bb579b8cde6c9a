#pragma once
// The seven font slots: 0 a registered 8-pixel font, 1 to 3 the BIOS character sets (8x8, 8x14,
// 8x16), 4 to 6 registered proportional fonts.
//
// An 8-pixel font's data holds its height at byte 4 and its glyphs from byte 8 on, one byte a
// row, bit 7 leftmost, 1 = ink. A proportional font's data is its height H at byte 0, then 256
// glyph records of a size fixed by the slot: the width W, then H rows of (W - 1) div 8 + 1
// bytes, bit 7 of the first byte leftmost, 0 = ink.

#include <array>
#include <cstdint>

constexpr uint8_t ProgramFontSlot = 4;

// Record size of one glyph in proportional slots 4, 5 and 6: room for 14 rows of 2 bytes,
// 21 rows of 3 bytes and 34 rows of 4 bytes.
constexpr std::array<int, 3> ProportionalRecordBytes = {29, 64, 137};

constexpr bool IsProportionalSlot(uint8_t slot) {
    return slot >= 4 && slot <= 6;
}

// Makes data the font of a slot (0 or 4 to 6); it is not copied and must outlive its use.
// Slots 1 to 3 keep the BIOS sets: GraphicsError 8 and nothing changes.
void RegisterFont(uint8_t slot, const uint8_t* data);

// Makes a slot the current font and sets FontHeight. A slot without data (GraphicsError 2)
// leaves the current font, its glyphs and FontHeight as they were.
void SelectFont(uint8_t slot);
