#pragma once
// The drawing library's one global record: how drawing combines with the screen, the last
// failure, the text pen, the fonts and the stack of saved rectangles. Everything runs on the
// main thread (the mouse handler too, from the pump), so nothing here is atomic.

#include <array>
#include <cstdint>

// How a drawn colour combines with the pixel already on the screen.
enum class WriteOp : uint8_t {
    Copy = 0, // new = colour
    And = 1,  // new = old AND colour
    Or = 2,   // new = old OR colour
    Xor = 3,  // new = old XOR colour
};

// The last failure of a drawing call. Nothing in the program reads it; it is there for whoever
// debugs a blank screen.
enum class GraphicsErrorCode : uint8_t {
    None = 0,
    EmptyFontSlot = 2,  // SelectFont of a slot without data
    NoFontSelected = 4, // text drawn before any font was selected
    WindowTooLarge = 5, // OpenWindow would need a block of 64 KB or more
    WindowNoMemory = 6, // OpenWindow: the largest free block is too small
    NoWindowOpen = 7,   // CloseWindow with an empty stack
    RomFontSlot = 8,    // RegisterFont of a slot that holds a BIOS character set
};

constexpr int FontSlotCount = 7;

struct SavedWindow; // gfx/windows.h

struct GraphicsState {
    uint16_t BytesPerRow = 80; // of one plane, from the BIOS after a mode set
    ::WriteOp WriteOp = ::WriteOp::Copy;
    GraphicsErrorCode GraphicsError = GraphicsErrorCode::None;

    // Where the last window-relative text ended, relative to the window origin.
    int16_t PenX = 0;
    int16_t PenY = 0;

    // Font data registered per slot; slots 1 to 3 stay empty, their glyphs are the BIOS sets.
    std::array<const uint8_t*, FontSlotCount> FontTable{};
    uint8_t CurrentFont = 0;
    // Glyphs of the current font: for slot 0 its byte 8, for slots 1 to 3 the BIOS set, for
    // slots 4 to 6 the font data itself (whose byte 0 is the height). Null until a font is
    // selected.
    const uint8_t* GlyphData = nullptr;
    // Rows of the current font. Callers read it for layout and some set it for a while to space
    // list items; glyphs are always addressed by the font's own height.
    uint8_t FontHeight = 0;
    // Rows per glyph in GlyphData, as the selected font's data has them.
    uint8_t GlyphRows = 0;

    SavedWindow* TopWindow = nullptr;
    uint16_t OpenWindows = 0;
};

extern GraphicsState Graphics;

// Program start: every font slot empty, no font selected, the window stack empty. Blocks still
// on the stack are freed, so a test can start over.
void InitGraphics();

// Sets a BIOS video mode (18 for the screen, 19 for the full-screen picture, 3 for text), takes
// the bytes per row from the BIOS, puts the pen at (0, 0) and the write operation to Copy.
void SetGraphicsMode(uint8_t mode);

// Puts the display adapter's write path back to its defaults, before the shell and at exit.
void ResetVgaWriteState();

void SetWriteOp(WriteOp op);
