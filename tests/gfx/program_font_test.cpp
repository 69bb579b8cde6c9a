/*
 * Checks the layout and shapes of the program's proportional font by reading its table directly.
 * The table starts with a height byte. After that comes one record per character code: a width
 * byte, then 14 bitmap rows in which a clear bit is ink. GlyphOf cuts a record into a Glyph view,
 * and the row scans find the topmost and bottommost inked rows. The tests compare those rows with
 * a baseline at row 10, a small-letter top at row 4 and a descender bottom at row 13.
 */
#include "gfx/program_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int Height = 14;
// One width byte plus 14 rows of at most two bytes each, so a glyph wider than 16 pixels would not
// fit.
constexpr int RecordBytes = 29;

struct Glyph {
    int width;
    const uint8_t* rows;
    int rowBytes;

    bool Ink(int column, int row) const {
        // Pixels are packed high bit first and a clear bit is ink; columns at or past the width
        // never count. For width 10 (two bytes a row), column 9 of row 3 tests byte 3 * 2 + 1 = 7
        // against mask 0x40.
        return column < width && (rows[row * rowBytes + column / 8] & (0x80 >> (column % 8))) == 0;
    }
    bool RowHasInk(int row) const {
        for (int column = 0; column < width; ++column) {
            if (Ink(column, row)) {
                return true;
            }
        }
        return false;
    }
    // Returns -1 when no row has ink, which is the case for every width-0 glyph.
    int TopRow() const {
        for (int row = 0; row < Height; ++row) {
            if (RowHasInk(row)) {
                return row;
            }
        }
        return -1;
    }
    int BottomRow() const {
        for (int row = Height - 1; row >= 0; --row) {
            if (RowHasInk(row)) {
                return row;
            }
        }
        return -1;
    }
};

Glyph GlyphOf(uint8_t code) {
    // Byte 0 of the table is the height, so record k starts at 1 + 29k; code 65 starts at byte
    // 1886.
    const uint8_t* record = &ProgramFont[1 + code * RecordBytes];
    const int width = record[0];
    // Rows are padded to whole bytes: width 8 takes one byte, width 9 takes two, and width 0 gets
    // zero so no row is read.
    return {width, record + 1, width == 0 ? 0 : (width - 1) / 8 + 1};
}

TEST(ProgramFontTest, IsFourteenRowsInTwentyNineByteRecords) {
    EXPECT_EQ(ProgramFont[0], Height);
    for (int code = 0; code < 256; ++code) {
        const Glyph glyph = GlyphOf(static_cast<uint8_t>(code));
        // The 14 rows plus the width byte must fit the record, which caps every width at 16.
        EXPECT_LE(1 + Height * glyph.rowBytes, RecordBytes) << code;
    }
}

TEST(ProgramFontTest, CapitalsAndDigitsStandOnRowsOneToTen) {
    const std::string letters = "ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789bdfhklt";
    for (const char c : letters) {
        const Glyph glyph = GlyphOf(static_cast<uint8_t>(c));
        EXPECT_GE(glyph.TopRow(), 1) << c;
        // Row 10 is the baseline, and the listed small letters with ascenders are held to the
        // capital height too.
        EXPECT_EQ(glyph.BottomRow(), 10) << c;
    }
    for (const char c : std::string("ABEHIMNTZ0145")) {
        EXPECT_EQ(GlyphOf(static_cast<uint8_t>(c)).TopRow(), 1) << c;
    }
}

TEST(ProgramFontTest, SmallLettersShareTheirHeights) {
    for (const char c : std::string("acemnorsuvwxz")) {
        const Glyph glyph = GlyphOf(static_cast<uint8_t>(c));
        // Small letters without ascenders or descenders span rows 4 to 10; the letters listed next
        // reach row 13.
        EXPECT_EQ(glyph.TopRow(), 4) << c;
        EXPECT_EQ(glyph.BottomRow(), 10) << c;
    }
    for (const char c : std::string("gjpqy")) {
        EXPECT_EQ(GlyphOf(static_cast<uint8_t>(c)).BottomRow(), 13) << c;
    }
}

TEST(ProgramFontTest, AccentedSmallLettersHaveTheirMarks) {
    // Code page 437: the letter each accented code is built on.
    const struct {
        uint8_t code;
        char base;
    } accented[] = {{0xA0, 'a'}, {0x82, 'e'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'},
                    {0x85, 'a'}, {0x8A, 'e'}, {0x95, 'o'}, {0x97, 'u'}, {0x81, 'u'},
                    {0xA4, 'n'}, {0x84, 'a'}, {0x94, 'o'}, {0x83, 'a'}, {0x88, 'e'}};
    for (const auto& a : accented) {
        const Glyph glyph = GlyphOf(a.code);
        // ASSERT ends the whole test at the first empty accented glyph.
        ASSERT_GT(glyph.width, 0) << int{a.code};
        EXPECT_LE(glyph.TopRow(), 2) << int{a.code}; // the mark sits above the small letters
        const Glyph base = GlyphOf(static_cast<uint8_t>(a.base));
        // Bodies are compared pixel for pixel only when the widths match; otherwise only the
        // mark's height is checked.
        if (glyph.width == base.width) {
            for (int row = 4; row <= 10; ++row) { // the letter itself is the plain one
                for (int column = 0; column < base.width; ++column) {
                    EXPECT_EQ(glyph.Ink(column, row), base.Ink(column, row))
                        << int{a.code} << " " << column << "," << row;
                }
            }
        }
    }
}

TEST(ProgramFontTest, CedillaHangsBelowTheLine) {
    const Glyph cedilla = GlyphOf(0x87);
    // The cedilla's top matches plain 'c', so its mark adds rows below the baseline at 10 rather
    // than above.
    EXPECT_EQ(cedilla.TopRow(), GlyphOf('c').TopRow());
    EXPECT_GT(cedilla.BottomRow(), 10);
}

TEST(ProgramFontTest, EveryDrawnGlyphHasInkInsideItsWidth) {
    // Codes 33 to 126 are printable ASCII without the space.
    for (int code = 33; code <= 126; ++code) {
        const Glyph glyph = GlyphOf(static_cast<uint8_t>(code));
        ASSERT_GT(glyph.width, 0) << code;
        bool leftColumn = false, rightColumn = false;
        for (int row = 0; row < Height; ++row) {
            leftColumn = leftColumn || glyph.Ink(0, row);
            rightColumn = rightColumn || glyph.Ink(glyph.width - 1, row);
        }
        // The glyph fills its width, so the one-pixel gap is what separates letters.
        EXPECT_TRUE(leftColumn && rightColumn) << static_cast<char>(code);
    }
}

} // namespace
