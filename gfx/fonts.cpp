#include "gfx/fonts.h"

#include "gfx/graphics_state.h"
#include "platform/dos/rom_fonts.h"

#include <span>

namespace {

constexpr bool IsRomSlot(uint8_t slot) {
    return slot >= 1 && slot <= 3;
}

// Where an 8-pixel font's data keeps its height, and where its glyphs begin.
constexpr int EightPixelHeightByte = 4;
constexpr int EightPixelGlyphStart = 8;

} // namespace

void RegisterFont(uint8_t slot, const uint8_t* data) {
    if (IsRomSlot(slot) || slot >= FontSlotCount) {
        Graphics.GraphicsError = GraphicsErrorCode::RomFontSlot;
        return;
    }
    Graphics.FontTable[slot] = data;
    Graphics.GraphicsError = GraphicsErrorCode::None;
}

void SelectFont(uint8_t slot) {
    const uint8_t* glyphs = nullptr;
    uint8_t height = 0;
    if (IsRomSlot(slot)) {
        static const std::span<const uint8_t> rom[3] = {RomFont8x8(), RomFont8x14(), RomFont8x16()};
        static constexpr uint8_t romHeight[3] = {8, 14, 16};
        glyphs = rom[slot - 1].data();
        height = romHeight[slot - 1];
    } else if (slot < FontSlotCount && Graphics.FontTable[slot] != nullptr) {
        const uint8_t* data = Graphics.FontTable[slot];
        if (slot == 0) {
            height = data[EightPixelHeightByte];
            glyphs = data + EightPixelGlyphStart;
        } else {
            height = data[0];
            glyphs = data;
        }
    } else {
        // Quirk: the current font stays, as switching the number alone would have the next
        // text read the old glyphs in the other slot's format.
        Graphics.GraphicsError = GraphicsErrorCode::EmptyFontSlot;
        return;
    }
    Graphics.CurrentFont = slot;
    Graphics.GlyphData = glyphs;
    Graphics.FontHeight = height;
    Graphics.GlyphRows = height;
    Graphics.GraphicsError = GraphicsErrorCode::None;
}
