/*
 * Checks the planar-screen fill routines. SplitColumns breaks a row span into a partial left byte,
 * whole middle bytes and a partial right byte; FillBox fills through it, combining with what is on
 * screen by the current write operation; PatternBox draws only where a rotating pattern has ink.
 * The pixel tests take a snapshot, draw, and compare the set of changed pixels with the pixels
 * expected, so both missing and stray pixels fail. Bit 7 of each byte is the leftmost of its eight
 * pixels.
 */
#include "gfx/graphics_state.h"
#include "gfx/plane_writes.h"
#include "gfx/primitives.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

namespace {

// How a span of a row splits into byte columns.
struct ColumnCase {
    // Inclusive span ends.
    int x1, x2;
    int leftByte;
    uint8_t leftMask;
    // Count of whole bytes between the two edge columns.
    int middle;
    uint8_t rightMask;
    bool single;
    uint8_t singleMask;
};

class ByteColumnsTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ByteColumnsTest, SplitsAtTheByteEdges) {
    const ColumnCase& c = GetParam();
    // Example: x1 = 3 and x2 = 10 give left byte 0 with mask 0x1F (pixels 3 to 7), no middle bytes
    // and right mask 0xE0 (pixels 8 to 10).
    const ByteColumns columns = SplitColumns(c.x1, c.x2);
    EXPECT_EQ(columns.LeftByte, c.leftByte);
    EXPECT_EQ(columns.SingleColumn, c.single);
    // Inside one byte only SingleMask matters, so the other masks are not compared.
    if (c.single) {
        EXPECT_EQ(columns.SingleMask, c.singleMask);
        return;
    }
    EXPECT_EQ(columns.LeftMask, c.leftMask);
    EXPECT_EQ(columns.Middle, c.middle);
    EXPECT_EQ(columns.RightMask, c.rightMask);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, ByteColumnsTest,
    ::testing::Values(
        // x1 mod 8 = 0 and x1 mod 8 = 7
        ColumnCase{0, 20, 0, 0xFF, 1, 0xF8, false, 0},
        ColumnCase{7, 20, 0, 0x01, 1, 0xF8, false, 0},
        // right edge at a multiple of 8: the right column draws nothing
        ColumnCase{3, 15, 0, 0x1F, 1, 0x00, false, 0},
        ColumnCase{8, 31, 1, 0xFF, 2, 0x00, false, 0},
        // edge columns only
        ColumnCase{3, 10, 0, 0x1F, 0, 0xE0, false, 0}, ColumnCase{7, 8, 0, 0x01, 0, 0x80, false, 0},
        // inside one byte, including a whole byte and a span that ends the byte
        ColumnCase{7, 7, 0, 0, 0, 0, true, 0x01}, ColumnCase{8, 15, 1, 0, 0, 0, true, 0xFF},
        ColumnCase{10, 12, 1, 0, 0, 0, true, 0x38}, ColumnCase{13, 15, 1, 0, 0, 0, true, 0x07},
        ColumnCase{0, 0, 0, 0, 0, 0, true, 0x80},
        // the whole row
        ColumnCase{0, 639, 0, 0xFF, 79, 0x00, false, 0}));

class FillBoxTest : public PlanarScreenTest {};

struct Rect {
    int x1, y1, x2, y2;
};

class FillBoxPixelsTest : public PlanarScreenTest, public ::testing::WithParamInterface<Rect> {};

TEST_P(FillBoxPixelsTest, ChangesExactlyTheRectangle) {
    const Rect r = GetParam();
    for (const uint8_t colour : {0, 15, 9, 6}) {
        // Each colour on a background that is its inverse, so every pixel inside must change.
        SetGraphicsMode(PlanarMode);
        // Rows 0 to 818 across all 640 pixels are painted with the inverse colour first.
        FillBox(0, 0, 639, 818, static_cast<uint8_t>(colour ^ 15));
        const ScreenSnapshot before = TakeSnapshot();
        FillBox(r.x1, r.y1, r.x2, r.y2, colour);
        EXPECT_EQ(ChangedPixels(before), RectPixels(r.x1, r.y1, r.x2, r.y2)) << int{colour};
        // The bottom-right corner is part of the box.
        EXPECT_EQ(PlanarPixel(r.x2, r.y2), colour);
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, FillBoxPixelsTest,
                         ::testing::Values(Rect{7, 3, 7, 5},      // one pixel wide, bit 0
                                           Rect{8, 0, 15, 2},     // exactly one byte
                                           Rect{0, 0, 0, 0},      // bit 7 of the first byte
                                           Rect{10, 4, 12, 9},    // inside one byte
                                           Rect{3, 1, 15, 4},     // ends a byte
                                           Rect{7, 1, 8, 1},      // two pixels over a boundary
                                           Rect{5, 10, 100, 30},  // left, middle and right
                                           Rect{0, 800, 639, 818} // full rows at the bottom
                                           ));

TEST_F(FillBoxTest, LeavesTheNeighboursOfAByteAlone) {
    FillPlanesWithNoise(1);
    const ScreenSnapshot before = TakeSnapshot();
    // Exactly byte 1 of row 40; pixel 7 and pixels 16 to 23 are its neighbours on either side.
    FillBox(8, 40, 15, 40, 12);
    const PixelSet changed = ChangedPixels(before);
    for (const PixelPos& p : changed) {
        EXPECT_TRUE(p.X >= 8 && p.X <= 15 && p.Y == 40) << p;
    }
    for (int x = 16; x < 24; ++x) {
        EXPECT_EQ(PlanarPixel(x, 40), SnapshotPixel(before, x, 40)) << x;
    }
    EXPECT_EQ(PlanarPixel(7, 40), SnapshotPixel(before, 7, 40));
}

struct OpCase {
    WriteOp op;
    uint8_t old, drawn, expected;
};

class WriteOpTest : public PlanarScreenTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(WriteOpTest, CombinesWithThePixelOnScreen) {
    const OpCase c = GetParam();
    // The background is drawn before SetWriteOp, so only the second fill uses c.op.
    FillBox(0, 0, 63, 7, c.old);
    SetWriteOp(c.op);
    const ScreenSnapshot before = TakeSnapshot();
    FillBox(5, 2, 40, 5, c.drawn);
    for (const PixelPos& p : RectPixels(5, 2, 40, 5)) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), c.expected) << p;
    }
    for (const PixelPos& p : ChangedPixels(before)) {
        EXPECT_TRUE(p.X >= 5 && p.X <= 40 && p.Y >= 2 && p.Y <= 5) << p;
    }
}

// Worked results: 13 AND 6 = 4, 9 OR 6 = 15 and 12 XOR 10 = 6; Copy of 0x1A keeps the low four
// bits, 10.
INSTANTIATE_TEST_SUITE_P(
    Ops, WriteOpTest,
    ::testing::Values(OpCase{WriteOp::Copy, 5, 10, 10}, OpCase{WriteOp::Copy, 15, 0, 0},
                      OpCase{WriteOp::Copy, 3, 0x1A, 10}, // only the low four bits count
                      OpCase{WriteOp::And, 13, 6, 4}, OpCase{WriteOp::And, 9, 15, 9},
                      OpCase{WriteOp::Or, 9, 6, 15}, OpCase{WriteOp::Or, 4, 0, 4},
                      OpCase{WriteOp::Xor, 12, 10, 6}, OpCase{WriteOp::Xor, 7, 0, 7}));

TEST_F(FillBoxTest, AcceptsCornersInEitherOrder) {
    FillPlanesWithNoise(2);
    const ScreenSnapshot noise = TakeSnapshot();
    FillBox(10, 5, 30, 20, 3);
    const ScreenSnapshot ordered = TakeSnapshot();
    for (const Rect r : {Rect{30, 20, 10, 5}, Rect{30, 5, 10, 20}, Rect{10, 20, 30, 5}}) {
        // Each order starts again from the same noise, so its result can be compared with the
        // ordered fill.
        Video.Planes = noise.Planes;
        FillBox(r.x1, r.y1, r.x2, r.y2, 3);
        EXPECT_TRUE(ChangedPixels(ordered).empty()) << r.x1 << "," << r.y1;
    }
}

TEST_F(FillBoxTest, ModeSetPutsCopyBack) {
    SetWriteOp(WriteOp::Xor);
    SetGraphicsMode(PlanarMode);
    EXPECT_EQ(Graphics.WriteOp, WriteOp::Copy);
    // 80 bytes per row: 640 pixels at 8 per byte.
    EXPECT_EQ(Graphics.BytesPerRow, 80);
}

// Pixels drawn by PatternBox: the pattern row k is the pattern rotated right k * rotation bits,
// its bit 7 on the screen columns that are multiples of 8.
struct PatternCase {
    Rect box;
    uint8_t pattern, rotation;
    std::vector<PixelPos> drawn;
};

class PatternBoxTest : public PlanarScreenTest,
                       public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternBoxTest, DrawsOnlyWhereThePatternHasInk) {
    const PatternCase& c = GetParam();
    // Rows 0 to 40 are cleared to 0, so every pixel drawn in colour 11 shows as a change.
    FillBox(0, 0, 639, 40, 0);
    const ScreenSnapshot before = TakeSnapshot();
    PatternBox(c.box.x1, c.box.y1, c.box.x2, c.box.y2, 11, c.pattern, c.rotation);
    EXPECT_EQ(ChangedPixels(before), PixelSet(c.drawn.begin(), c.drawn.end()));
}

// Pixels where x plus the row offset from y1 is even, which is 0xAA rotated one bit per row and
// aligned to screen bytes.
std::vector<PixelPos> Checkerboard(int x1, int y1, int x2, int y2) {
    std::vector<PixelPos> pixels;
    for (const PixelPos& p : RectPixels(x1, y1, x2, y2)) {
        if ((p.X + (p.Y - y1)) % 2 == 0) {
            pixels.push_back(p);
        }
    }
    return pixels;
}

// In the third case x runs 5 to 19 on one row and 0xAA has ink on even x, giving 6 to 18. In the
// fourth, row 0 (0xC0) has 8, 9, 16, 17, since 0 and 1 lie left of x1. Row 1 (0x18) has 11, 12,
// 19, 20, row 2 (0x03) has 6, 7, 14, 15, and row 3 (0x60) has 9, 10, 17, 18.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternBoxTest,
    ::testing::Values(PatternCase{{0, 0, 15, 1}, 0xAA, 1, Checkerboard(0, 0, 15, 1)},
                      // Aligned to the screen's byte columns, not to x1, and restarted at y1.
                      PatternCase{{3, 10, 12, 13}, 0xAA, 1, Checkerboard(3, 10, 12, 13)},
                      PatternCase{
                          {5, 21, 19, 21},
                          0xAA,
                          1,
                          {{6, 21}, {8, 21}, {10, 21}, {12, 21}, {14, 21}, {16, 21}, {18, 21}}},
                      // Rotation 3: 0xC0, 0x18, 0x03, then 0x60 (9 bits is 1 modulo 8).
                      PatternCase{{5, 0, 20, 3},
                                  0xC0,
                                  3,
                                  {{8, 0},
                                   {9, 0},
                                   {16, 0},
                                   {17, 0},
                                   {11, 1},
                                   {12, 1},
                                   {19, 1},
                                   {20, 1},
                                   {6, 2},
                                   {7, 2},
                                   {14, 2},
                                   {15, 2},
                                   {9, 3},
                                   {10, 3},
                                   {17, 3},
                                   {18, 3}}},
                      // Corners swapped: the same box.
                      PatternCase{{15, 1, 0, 0}, 0xAA, 1, Checkerboard(0, 0, 15, 1)}));

TEST_F(FillBoxTest, PatternBoxLeavesTheUnsetBitsUnchanged) {
    FillPlanesWithNoise(3);
    const ScreenSnapshot before = TakeSnapshot();
    PatternBox(2, 100, 50, 120, 4, 0xAA, 1);
    for (const PixelPos& p : RectPixels(2, 100, 50, 120)) {
        // The parity rule of Checkerboard: pixels on set bits take colour 4, and pixels on clear
        // bits keep the noise.
        const bool drawn = (p.X + (p.Y - 100)) % 2 == 0;
        ASSERT_EQ(PlanarPixel(p.X, p.Y), drawn ? 4 : SnapshotPixel(before, p.X, p.Y)) << p;
    }
}

} // namespace
