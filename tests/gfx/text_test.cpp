/*
 * Drives the text routines on an emulated planar screen and compares the changed pixels with pixel
 * sets built independently from the font data. ProgramFontInk reads proportional records, where a
 * clear bit is ink and a one-pixel gap follows each glyph. FixedFontInk reads 8-pixel-wide glyph
 * tables, where a set bit is ink and cells sit 8 pixels apart. TextTest registers the program font
 * in its slot before each test, so that SelectFont can pick it. The tests cover measuring,
 * selecting and rejecting fonts, how ink meets the write operation, unusual registered fonts, and
 * text placed relative to an open window with the pen moving after it.
 */
#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "gfx/windows.h"
#include "platform/dos/rom_fonts.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <vector>

namespace {

// Widths of the program font for the codes 32 to 125; layouts are computed from them.
constexpr std::array<int, 94> ProgramFontWidths = {
    6,  2, 6, 8, 6, 11, 7, 2,  3, 3,  6, 6, 3, 4,  2, 4, // space ! " # $ % & ' ( ) * + , - . /
    6,  4, 6, 6, 6, 6,  6, 6,  6, 6,  2, 3, 6, 6,  6, 6, // 0-9 : ; < = > ?
    12, 8, 8, 7, 8, 7,  7, 8,  8, 2,  6, 8, 7, 10, 8, 8, // @ A-O
    8,  8, 9, 7, 8, 8,  8, 14, 9, 10, 9, 3, 4, 3,  5, 8, // P-Z [ \ ] ^ _
    4,  6, 6, 6, 6, 6,  4, 6,  6, 2,  3, 6, 2, 10, 6, 6, // ` a-o
    6,  6, 4, 6, 4, 6,  8, 10, 8, 8,  6, 4, 2, 4,        // p-z { | }
};

// The ink pixels of a string drawn at (x, y) in the program font, from its glyph records.
PixelSet ProgramFontInk(int x, int y, const std::string& s) {
    PixelSet ink;
    for (const char character : s) {
        const uint8_t* record = &ProgramFont[1 + static_cast<uint8_t>(character) * 29];
        const int width = record[0];
        // Width 0 gives one byte here, because -1 / 8 truncates to 0; the column loop then reads
        // nothing.
        const int rowBytes = (width - 1) / 8 + 1;
        for (int row = 0; row < 14; ++row) {
            for (int column = 0; column < width; ++column) {
                // Byte 0 of the record is the width, then come 14 rows of rowBytes bytes each,
                // high bit first.
                const uint8_t byte = record[1 + row * rowBytes + column / 8];
                if ((byte & (0x80 >> (column % 8))) == 0) {
                    ink.insert({x + column, y + row});
                }
            }
        }
        // Each glyph advances by its width plus one gap pixel, as TextWidth measures: "Ok" is 8 +
        // 1 + 6 + 1 = 16.
        x += width + 1;
    }
    return ink;
}

// The ink pixels of a string in an 8-pixel font, from its glyph bytes.
PixelSet FixedFontInk(int x, int y, const std::string& s, std::span<const uint8_t> glyphs,
                      int height) {
    PixelSet ink;
    for (size_t k = 0; k < s.size(); ++k) {
        const int code = static_cast<uint8_t>(s[k]);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < 8; ++column) {
                // The table holds height bytes per code with no header, and a set bit is ink, the
                // reverse of the proportional records.
                if (glyphs[code * height + row] & (0x80 >> column)) {
                    // Cells follow every 8 pixels with no gap, whatever the starting x.
                    ink.insert({x + 8 * static_cast<int>(k) + column, y + row});
                }
            }
        }
    }
    return ink;
}

class TextTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        // Each test starts with the program font registered in its slot and selects it itself
        // where needed.
        RegisterFont(ProgramFontSlot, ProgramFont.data());
    }
};

TEST_F(TextTest, ProgramFontMeasuresEachCharacterAsItsWidthPlusGap) {
    SelectFont(ProgramFontSlot);
    for (int code = 32; code <= 125; ++code) {
        const std::string s(1, static_cast<char>(code));
        // A single character measures its table width plus the one-pixel gap; code 32 sits at
        // index 0.
        EXPECT_EQ(TextWidth(s), ProgramFontWidths[code - 32] + 1) << "code " << code;
    }
    EXPECT_EQ(TextWidth("A"), 9);
    EXPECT_EQ(TextWidth("Ok"), 16);
    // The widths 10, 6, 6, 6, 4, 2, 4, 2, 6 and 2 add up to 48, and ten gaps make 58.
    EXPECT_EQ(TextWidth("Mod title:"), 58);
    EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(TextTest, FixedFontsMeasureEightPixelsACharacter) {
    for (const uint8_t slot : {1, 2, 3}) {
        SelectFont(slot);
        // Fixed fonts measure without looking at glyph shapes: ten characters take 10 × 8 = 80
        // pixels.
        EXPECT_EQ(TextWidth("0123456789"), 80) << int{slot};
        EXPECT_EQ(TextWidth(""), 0) << int{slot};
    }
}

TEST_F(TextTest, SelectingAFontSetsItsHeight) {
    const struct {
        uint8_t slot;
        uint8_t height;
    } fonts[] = {{1, 8}, {2, 14}, {3, 16}, {4, 14}};
    for (const auto& font : fonts) {
        SelectFont(font.slot);
        EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);
        EXPECT_EQ(Graphics.CurrentFont, font.slot);
        EXPECT_EQ(Graphics.FontHeight, font.height) << int{font.slot};
    }
}

TEST_F(TextTest, EmptySlotIsError2AndKeepsTheFont) {
    SelectFont(ProgramFontSlot);
    // Nothing is registered in slot 0 or in slots 5 to 7 here. A failed selection keeps the
    // current font, its height and its measuring.
    for (const uint8_t slot : {0, 5, 6, 7}) {
        SelectFont(slot);
        EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::EmptyFontSlot) << int{slot};
        EXPECT_EQ(Graphics.CurrentFont, ProgramFontSlot);
        EXPECT_EQ(Graphics.FontHeight, 14);
        EXPECT_EQ(TextWidth("A"), 9);
    }
}

TEST_F(TextTest, BiosSlotsCannotBeRegistered) {
    // Registration in a ROM slot is refused and the table entry stays null, yet selecting slot 2
    // still draws from the ROM 8x14 glyphs.
    RegisterFont(2, ProgramFont.data());
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::RomFontSlot);
    EXPECT_EQ(Graphics.FontTable[2], nullptr);
    SelectFont(2);
    EXPECT_EQ(Graphics.FontHeight, 14);
    const ScreenSnapshot before = TakeSnapshot();
    DrawText(0, 0, "A", 15);
    EXPECT_EQ(ChangedPixels(before), FixedFontInk(0, 0, "A", RomFont8x14(), 14));
    // A non-ROM slot accepts the same data, and the error goes back to None.
    RegisterFont(5, ProgramFont.data());
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);
}

TEST_F(TextTest, TextBeforeAnyFontIsError4) {
    // After InitGraphics no font is selected, so DrawText must report NoFontSelected and leave
    // every pixel alone.
    InitGraphics();
    const ScreenSnapshot before = TakeSnapshot();
    DrawText(10, 10, "Hello", 15);
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::NoFontSelected);
    EXPECT_TRUE(ChangedPixels(before).empty());
}

class ProportionalInkTest : public TextTest, public ::testing::WithParamInterface<WriteOp> {};

// Only ink pixels change, and they take exactly the colour, whatever the write operation.
TEST_P(ProportionalInkTest, InkGetsTheColourAndTheBackgroundStays) {
    SelectFont(ProgramFontSlot);
    FillPlanesWithNoise(50);
    const ScreenSnapshot before = TakeSnapshot();
    // The operation is set after the snapshot. Under all four operations the proportional ink ends
    // up exactly colour 9, whereas the fixed-font ink further down combines with the operation.
    SetWriteOp(GetParam());
    const std::string text = "Quiz gym: 42% {x}";
    for (const int x : {40, 43, 47}) { // byte aligned and not
        // Each position starts from the same noise, so pixels drawn at an earlier x never count as
        // changes.
        Video.Planes = before.Planes;
        DrawText(static_cast<int16_t>(x), 100, text, 9);
        const PixelSet ink = ProgramFontInk(x, 100, text);
        for (const PixelPos& p : ChangedPixels(before)) {
            ASSERT_TRUE(ink.count(p)) << "background changed at " << p;
        }
        for (const PixelPos& p : ink) {
            ASSERT_EQ(PlanarPixel(p.X, p.Y), 9) << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, ProportionalInkTest,
                         ::testing::Values(WriteOp::Copy, WriteOp::And, WriteOp::Or, WriteOp::Xor));

TEST_F(TextTest, FixedFontCellsFollowEachOtherOffTheByteGrid) {
    SelectFont(3);
    const ScreenSnapshot before = TakeSnapshot();
    // The 8x16 cells start at x = 3, so each one straddles two screen bytes.
    DrawText(3, 20, "AB", 12);
    EXPECT_EQ(ChangedPixels(before), FixedFontInk(3, 20, "AB", RomFont8x16(), 16));
    // The second cell is x = 11..18.
    SetGraphicsMode(PlanarMode);
    DrawText(3, 20, "\xDB\xDB", 12);
    EXPECT_EQ(PlanarPixel(11, 25), 12);
    EXPECT_EQ(PlanarPixel(18, 25), 12);
    // Column 19 stays clear because a fixed cell is exactly 8 pixels, with no gap as in the
    // proportional font.
    EXPECT_EQ(PlanarPixel(19, 25), 0);
}

TEST_F(TextTest, FixedFontInkUsesTheWriteOperation) {
    SelectFont(1);
    FillPlanesWithNoise(51);
    const ScreenSnapshot before = TakeSnapshot();
    SetWriteOp(WriteOp::Xor);
    DrawText(5, 300, "Wave 7", 10);
    const PixelSet ink = FixedFontInk(5, 300, "Wave 7", RomFont8x8(), 8);
    EXPECT_EQ(ChangedPixels(before), ink);
    for (const PixelPos& p : ink) {
        // Under Xor each ink pixel becomes the noise value xor colour 10, and the background stays
        // as it was.
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 10) << p;
    }
}

TEST_F(TextTest, RegisteredEightPixelFontUsesItsHeader) {
    // Height 3 at byte 4, glyphs from byte 8: glyph 'a' is a hollow box.
    std::vector<uint8_t> font(8 + 256 * 3, 0);
    font[4] = 3;
    const size_t a = 8 + 'a' * 3;
    font[a] = 0xE0;
    font[a + 1] = 0xA0;
    font[a + 2] = 0xE0;
    // Slot 0 accepts a user font, and the height in its header becomes FontHeight.
    RegisterFont(0, font.data());
    SelectFont(0);
    EXPECT_EQ(Graphics.FontHeight, 3);
    const ScreenSnapshot before = TakeSnapshot();
    DrawText(6, 2, "aa", 1);
    // 0xE0 inks columns 0 to 2 and 0xA0 inks columns 0 and 2. The first box covers x 6..8 and the
    // second, one 8-pixel cell later, x 14..16, on rows 2 to 4.
    EXPECT_EQ(ChangedPixels(before), (PixelSet{{6, 2},
                                               {7, 2},
                                               {8, 2},
                                               {6, 3},
                                               {8, 3},
                                               {6, 4},
                                               {7, 4},
                                               {8, 4},
                                               {14, 2},
                                               {15, 2},
                                               {16, 2},
                                               {14, 3},
                                               {16, 3},
                                               {14, 4},
                                               {15, 4},
                                               {16, 4}}));
}

TEST_F(TextTest, ProportionalRecordsOutsideTheRowRangeOnlyAdvance) {
    // A slot-5 font (64-byte records) of height 2: 'w' is 40 pixels wide (5 bytes a row, not
    // drawable), 'n' is 3 pixels wide with ink bits set past its width too.
    std::vector<uint8_t> font(1 + 256 * 64, 0xFF);
    font[0] = 2;
    uint8_t* wide = &font[1 + 'w' * 64];
    wide[0] = 40;
    std::fill(wide + 1, wide + 11, 0x00);
    uint8_t* narrow = &font[1 + 'n' * 64];
    narrow[0] = 3;
    narrow[1] = 0x00; // row 0: all ink, but only three pixels are the glyph's
    narrow[2] = 0x5F; // row 1: pixels 0 and 2
    RegisterFont(5, font.data());
    SelectFont(5);
    // Widths 40 and 3, each plus one gap: 41 + 4 = 45.
    EXPECT_EQ(TextWidth("wn"), 45);
    const ScreenSnapshot before = TakeSnapshot();
    DrawText(10, 0, "wn", 4);
    // 'w' only advances the pen, so 'n' starts at 10 + 41 = 51. Of its all-ink row 0, only columns
    // 0 to 2 appear, at 51..53.
    EXPECT_EQ(ChangedPixels(before), (PixelSet{{51, 0}, {52, 0}, {53, 0}, {51, 1}, {53, 1}}));
}

TEST_F(TextTest, WindowTextIsPlacedFromTheWindowAndMovesThePen) {
    SelectFont(ProgramFontSlot);
    const ScreenSnapshot blank = TakeSnapshot();
    DrawWindowText(20, 30, "Volume", 12);
    // With no window open, the coordinates are screen coordinates and the pen lands just past the
    // text.
    EXPECT_EQ(ChangedPixels(blank), ProgramFontInk(20, 30, "Volume"));
    EXPECT_EQ(Graphics.PenX, 20 + TextWidth("Volume"));
    EXPECT_EQ(Graphics.PenY, 30);

    SetGraphicsMode(PlanarMode);
    // Opening a window resets the pen to 0 and makes (100, 200) the origin for window text.
    OpenWindow(100, 200, 400, 300);
    EXPECT_EQ(Graphics.PenX, 0);
    DrawWindowText(5, 6, "Help", 12);
    // Comparing with the blank snapshot means "Volume" is gone after SetGraphicsMode, so only
    // "Help" may differ.
    EXPECT_EQ(ChangedPixels(blank), ProgramFontInk(105, 206, "Help"));
    EXPECT_EQ(Graphics.PenX, 5 + TextWidth("Help"));
    EXPECT_EQ(Graphics.PenY, 6);
    CloseWindow();
    EXPECT_EQ(Graphics.PenX, 0); // the pen of the window's opening
}

} // namespace
