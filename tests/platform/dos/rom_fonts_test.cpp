/*
 * Checks the three built-in character sets, whose glyphs are 8 pixels wide and 8, 14 or 16 rows
 * tall. The checks test properties of the pictures rather than stored bytes: every code has a
 * glyph, only three codes are blank, no two inked codes share a picture, and the block, shade,
 * triangle, accented-letter and box-drawing glyphs have the right shapes. Each glyph is one byte
 * per row, top row first, with bit 7 as the leftmost pixel, and glyph n starts at byte n times the
 * height. The suite takes a CharacterSet as its parameter and runs once for each set.
 */
#include "platform/dos/rom_fonts.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace {

// One font under test: a name for reports, a function returning all its bytes, and its glyph
// height in rows.
struct CharacterSet {
    const char* name;
    std::span<const uint8_t> (*data)();
    int height;
};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const CharacterSet& set, std::ostream* out) {
    *out << set.name;
}

constexpr CharacterSet kSets[] = {
    {"Font8x8", RomFont8x8, 8},
    {"Font8x14", RomFont8x14, 14},
    {"Font8x16", RomFont8x16, 16},
};

class RomFontTest : public ::testing::TestWithParam<CharacterSet> {
protected:
    int Height() const { return GetParam().height; }

    // Copies the rows of one code; for example, 'A' (65) in the 14-row set starts at byte 910. A
    // vector can be compared and used as a map key.
    std::vector<uint8_t> Glyph(int code) const {
        const std::span<const uint8_t> glyph = GetParam().data().subspan(
            static_cast<size_t>(code * Height()), static_cast<size_t>(Height()));
        return {glyph.begin(), glyph.end()};
    }

    // Counts every lit pixel of the glyph, which measures how dark it is.
    int Ink(int code) const {
        int ink = 0;
        for (uint8_t row : Glyph(code)) {
            ink += std::popcount(row);
        }
        return ink;
    }

    // Pixels of a column (0 = leftmost) that are ink.
    int ColumnInk(int code, int column) const {
        int ink = 0;
        for (uint8_t row : Glyph(code)) {
            // The shift is 7 - column because bit 7 is the leftmost pixel.
            ink += (row >> (7 - column)) & 1;
        }
        return ink;
    }
};

// Counts horizontal runs of ink. A bit starts a run when it is set and the bit to its left is
// clear, and row >> 1 moves each left neighbour into place. For 0x66 (01100110): 0x66 & ~0x33 =
// 01000100, so there are 2 runs.
int Runs(uint8_t row) {
    return std::popcount(static_cast<uint8_t>(row & ~(row >> 1)));
}

// Gives the average column of the lit pixels; for 0xC0 this is (0 + 1) / 2 = 0.5. Callers pass
// only rows with ink, because an empty row would divide by a popcount of 0.
double MeanColumn(uint8_t row) {
    double sum = 0;
    for (int column = 0; column < 8; ++column) {
        sum += ((row >> (7 - column)) & 1) * column;
    }
    return sum / std::popcount(row);
}

TEST_P(RomFontTest, HoldsAGlyphForEveryCode) {
    // 256 codes times the height; for example, 3584 bytes for the 14-row set.
    EXPECT_EQ(GetParam().data().size(), static_cast<size_t>(256 * Height()));
}

TEST_P(RomFontTest, OnlyNullSpaceAndNoBreakSpaceAreBlank) {
    for (int code = 0; code < 256; ++code) {
        // Exactly these three codes must be blank; any other code without ink fails, and so does
        // any of these three with ink.
        const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
        EXPECT_EQ(Ink(code) == 0, blank) << "code " << code;
    }
}

// A glyph shared by two codes means a picture sits under the wrong code, as when a font draws
// a double box line as a single one or puts a letter where another belongs.
TEST_P(RomFontTest, EveryCodeHasAPictureOfItsOwn) {
    // Maps each picture to the first code that had it. When emplace finds the picture already
    // present, "at" points to that earlier owner. Blank codes are exempt because they all share
    // the empty picture.
    std::map<std::vector<uint8_t>, int> owner;
    for (int code = 0; code < 256; ++code) {
        const auto [at, added] = owner.emplace(Glyph(code), code);
        if (Ink(code) != 0) {
            EXPECT_TRUE(added) << "codes " << at->second << " and " << code;
        }
    }
    EXPECT_NE(Glyph('A'), Glyph('a'));
}

TEST_P(RomFontTest, BlocksFillTheirPartOfTheCell) {
    // In each row, 0xDB must be full, 0xDD must be the left half (0xF0) and 0xDE the right half
    // (0x0F). The lower half (0xDC) and upper half (0xDF) must use only empty or full rows that
    // never overlap.
    const std::vector<uint8_t> full = Glyph(0xDB);
    const std::vector<uint8_t> lower = Glyph(0xDC);
    const std::vector<uint8_t> upper = Glyph(0xDF);
    for (int row = 0; row < Height(); ++row) {
        EXPECT_EQ(full[row], 0xFF) << "full block, row " << row;
        EXPECT_EQ(Glyph(0xDD)[row], 0xF0) << "left half, row " << row;
        EXPECT_EQ(Glyph(0xDE)[row], 0x0F) << "right half, row " << row;
        EXPECT_TRUE(lower[row] == 0x00 || lower[row] == 0xFF) << "lower half, row " << row;
        EXPECT_TRUE(upper[row] == 0x00 || upper[row] == 0xFF) << "upper half, row " << row;
        EXPECT_EQ(lower[row] & upper[row], 0) << "halves overlap on row " << row;
    }
    EXPECT_EQ(upper.front(), 0xFF);
    EXPECT_EQ(lower.back(), 0xFF);
    // Together the two halves must cover every row but at most one; for 14 rows that is at least 8
    // * 13 = 104 pixels.
    EXPECT_GE(Ink(0xDC) + Ink(0xDF), 8 * (Height() - 1));
}

TEST_P(RomFontTest, ShadesDarkenInOrder) {
    // The three shade codes must grow darker in order, and all must stay lighter than the full
    // block.
    EXPECT_LT(0, Ink(0xB0));
    EXPECT_LT(Ink(0xB0), Ink(0xB1));
    EXPECT_LT(Ink(0xB1), Ink(0xB2));
    EXPECT_LT(Ink(0xB2), Ink(0xDB));
}

TEST_P(RomFontTest, TrianglesPointTheirWay) {
    // A right-pointing triangle is widest at its left, so it has more ink in column 0 than in
    // column 6; a left-pointing one is the reverse.
    EXPECT_GT(ColumnInk(0x10, 0), ColumnInk(0x10, 6)) << "0x10 points right";
    EXPECT_LT(ColumnInk(0x11, 0), ColumnInk(0x11, 6)) << "0x11 points left";
    // Lists the widths of the inked rows from top to bottom. An upward triangle starts narrow and
    // ends wide.
    auto inkRows = [this](int code) {
        std::vector<int> widths;
        for (uint8_t row : Glyph(code)) {
            if (row != 0) {
                widths.push_back(std::popcount(row));
            }
        }
        return widths;
    };
    EXPECT_LT(inkRows(0x1E).front(), inkRows(0x1E).back()) << "0x1E points up";
    EXPECT_GT(inkRows(0x1F).front(), inkRows(0x1F).back()) << "0x1F points down";
}

enum class Mark { Acute, Grave, Diaeresis, Circumflex };

struct AccentCase {
    int code;
    char base;
    Mark mark;
};

// Each accented letter is its base letter plus a mark whose shape says which accent it is, so a
// code page entry pointing at a neighbouring letter fails here.
TEST_P(RomFontTest, AccentedLettersAreTheirBaseLetterWithTheRightMark) {
    constexpr AccentCase cases[] = {
        {0x82, 'e', Mark::Acute},      {0xA0, 'a', Mark::Acute},      {0xA2, 'o', Mark::Acute},
        {0xA3, 'u', Mark::Acute},      {0x8A, 'e', Mark::Grave},      {0x85, 'a', Mark::Grave},
        {0x95, 'o', Mark::Grave},      {0x97, 'u', Mark::Grave},      {0x81, 'u', Mark::Diaeresis},
        {0x84, 'a', Mark::Diaeresis},  {0x89, 'e', Mark::Diaeresis},  {0x94, 'o', Mark::Diaeresis},
        {0x83, 'a', Mark::Circumflex}, {0x88, 'e', Mark::Circumflex}, {0x93, 'o', Mark::Circumflex},
    };
    for (const AccentCase& c : cases) {
        const std::vector<uint8_t> letter = Glyph(c.code);
        const std::vector<uint8_t> base = Glyph(c.base);
        std::vector<uint8_t> mark;
        for (int row = 0; row < Height(); ++row) {
            // Every pixel of the base letter must appear in the accented glyph.
            EXPECT_EQ(letter[row] & base[row], base[row]) << "code " << c.code << " row " << row;
            // The pixels left over form the mark, one entry for each row that has any.
            if ((letter[row] & ~base[row]) != 0) {
                mark.push_back(static_cast<uint8_t>(letter[row] & ~base[row]));
            }
        }
        ASSERT_FALSE(mark.empty()) << "code " << c.code;
        switch (c.mark) {
        case Mark::Acute:
            // An acute accent slants down to the left, so its top row sits further right than its
            // bottom row; a grave accent is the mirror image.
            EXPECT_GT(MeanColumn(mark.front()), MeanColumn(mark.back())) << "code " << c.code;
            break;
        case Mark::Grave:
            EXPECT_LT(MeanColumn(mark.front()), MeanColumn(mark.back())) << "code " << c.code;
            break;
        case Mark::Diaeresis:
            // Each row of a diaeresis holds two separate dots.
            for (uint8_t row : mark) {
                EXPECT_EQ(Runs(row), 2) << "code " << c.code;
            }
            break;
        case Mark::Circumflex:
            // A circumflex is one run at its peak and two runs at its foot.
            EXPECT_EQ(Runs(mark.front()), 1) << "code " << c.code;
            EXPECT_EQ(Runs(mark.back()), 2) << "code " << c.code;
            break;
        }
    }
}

enum class Line { None, Single, Double };

struct BoxCase {
    int code;
    Line up, down, left, right;
};

constexpr Line N = Line::None;
constexpr Line S = Line::Single;
constexpr Line D = Line::Double;

// The arms of every box-drawing glyph, read from where its ink meets the cell's edges, must be
// the ones its character names, and must sit where the plain lines sit so neighbours join.
TEST_P(RomFontTest, BoxDrawingArmsMeetTheEdgesWhereTheLinesRun) {
    // The top rows of 0xB3 and 0xBA define what single and double vertical arms look like, and
    // every row of both glyphs must match them.
    const uint8_t single = Glyph(0xB3).front();
    const uint8_t twin = Glyph(0xBA).front();
    ASSERT_NE(single, 0);
    ASSERT_EQ(Runs(twin), 2);
    for (int row = 0; row < Height(); ++row) {
        ASSERT_EQ(Glyph(0xB3)[row], single) << "0xB3 is a vertical line in every row";
        ASSERT_EQ(Glyph(0xBA)[row], twin) << "0xBA is a double line in every row";
    }
    // The one full row of 0xC4 is the horizontal line's row. It must not be at the cell's edge, so
    // that a double line at middle - 1 and middle + 1 fits inside the cell.
    int middle = -1;
    for (int row = 0; row < Height(); ++row) {
        if (Glyph(0xC4)[row] == 0xFF) {
            ASSERT_EQ(middle, -1) << "0xC4 is one line";
            middle = row;
        } else {
            ASSERT_EQ(Glyph(0xC4)[row], 0) << "0xC4 is one line";
        }
    }
    ASSERT_GT(middle, 0);
    ASSERT_LT(middle, Height() - 1);

    // Classifies a top or bottom row as no arm, a single arm or a double arm; any other shape
    // becomes Line(-1), which matches no expected value and so fails.
    auto vertical = [&](uint8_t row) {
        return row == 0 ? N : row == single ? S : row == twin ? D : Line(-1);
    };
    // Collects the rows inked in the given column. Only the middle row means a single arm; the
    // rows just above and below it mean a double arm.
    auto horizontal = [&](int code, int column) {
        std::set<int> rows;
        for (int row = 0; row < Height(); ++row) {
            if ((Glyph(code)[row] >> (7 - column)) & 1) {
                rows.insert(row);
            }
        }
        return rows.empty()                               ? N
               : rows == std::set<int>{middle}            ? S
               : rows == std::set{middle - 1, middle + 1} ? D
                                                          : Line(-1);
    };

    // Each case lists the arms for up, down, left and right.
    constexpr BoxCase cases[] = {
        {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
        {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
        {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
        {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
        {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
        {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
        {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
        {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
        {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
        {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
    };
    for (const BoxCase& c : cases) {
        const std::vector<uint8_t> glyph = Glyph(c.code);
        // The top and bottom rows give the up and down arms, and columns 0 and 7 give the left and
        // right arms.
        EXPECT_EQ(vertical(glyph.front()), c.up) << "code " << c.code << " up";
        EXPECT_EQ(vertical(glyph.back()), c.down) << "code " << c.code << " down";
        EXPECT_EQ(horizontal(c.code, 0), c.left) << "code " << c.code << " left";
        EXPECT_EQ(horizontal(c.code, 7), c.right) << "code " << c.code << " right";
    }
}

// Names each instance after its set, so reports show, for example, "Font8x14".
INSTANTIATE_TEST_SUITE_P(BiosCharacterSets, RomFontTest, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<CharacterSet>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
