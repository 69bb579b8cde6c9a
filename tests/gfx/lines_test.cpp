/*
 * Line, pixel and circle drawing are checked on the planar screen by taking a snapshot, drawing,
 * and comparing the set of changed pixels with a set built by hand. Line cases list every pixel of
 * the walk and are drawn in both directions. Circle cases build their outline by mirroring one
 * octant eight ways. Fills and circles under XOR show whether any pixel is written twice, since a
 * second write cancels the first.
 */
#include "gfx/circles.h"
#include "gfx/graphics_state.h"
#include "gfx/lines.h"
#include "gfx/primitives.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// End points and the exact pixels the walk must set; the same set is expected whichever end the
// line starts from.
struct LineCase {
    int x1, y1, x2, y2;
    std::vector<PixelPos> pixels;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LineTest : public PlanarScreenTest, public ::testing::WithParamInterface<LineCase> {
protected:
    // Only pixels whose value differs from the snapshot count, so a pixel already holding colour
    // 14 would not show up as drawn.
    PixelSet Drawn(int x1, int y1, int x2, int y2) {
        SetGraphicsMode(PlanarMode);
        const ScreenSnapshot before = TakeSnapshot();
        DrawLine(x1, y1, x2, y2, 14);
        return ChangedPixels(before);
    }
};

TEST_P(LineTest, DrawsTheWalkWithBothEndPoints) {
    const LineCase& c = GetParam();
    const PixelSet expected(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(Drawn(c.x1, c.y1, c.x2, c.y2), expected);
    EXPECT_EQ(Drawn(c.x2, c.y2, c.x1, c.y1), expected) << "reversed";
}

// Each case has one pixel per step of the longer axis plus one: the last spans 8 in x and lists 9
// pixels, the vertical spans 3 in y and lists 4.
INSTANTIATE_TEST_SUITE_P(
    Octants, LineTest,
    ::testing::Values(
        LineCase{0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},         // shallow, down
        LineCase{0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},         // shallow, up
        LineCase{0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},         // steep, down
        LineCase{0, 4, 2, 0, {{0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},         // steep, up
        LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},                 // the tie goes to x
        LineCase{5, 7, 0, 7, {{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}}}, // horizontal
        LineCase{3, 3, 3, 0, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},                 // vertical
        LineCase{9, 9, 9, 9, {{9, 9}}},                                         // a point
        LineCase{6,
                 1,
                 14,
                 4,
                 {{6, 1}, {7, 1}, {8, 2}, {9, 2}, {10, 3}, {11, 3}, {12, 3}, {13, 4}, {14, 4}}}));

// A span of 10 on both axes gives 10 + 1 pixels, and the reversed walk must land on the same ones.
TEST_F(LineTest, DiagonalReversedDrawsTheSameElevenPixels) {
    const PixelSet forward = Drawn(0, 0, 10, 10);
    EXPECT_EQ(forward.size(), 11u);
    EXPECT_EQ(Drawn(10, 10, 0, 0), forward);
}

// Counts follow the major axis: 600 - 3 + 1 = 598 and 800 - 10 + 1 = 791.
TEST_F(LineTest, LongLinesHitBothEndsWithOnePixelPerMajorStep) {
    const struct {
        int x1, y1, x2, y2, count;
    } lines[] = {
        {3, 5, 600, 77, 598}, {600, 5, 3, 77, 598}, {20, 800, 90, 10, 791}, {90, 10, 20, 800, 791}};
    for (const auto& l : lines) {
        const PixelSet pixels = Drawn(l.x1, l.y1, l.x2, l.y2);
        EXPECT_EQ(static_cast<int>(pixels.size()), l.count);
        EXPECT_TRUE(pixels.count({l.x1, l.y1}) && pixels.count({l.x2, l.y2}));
    }
}

// Worked through the four bits: 9 XOR 3 = 10, 10 AND 6 = 2, and 2 OR 0x15 keeps only the low
// nibble 5, giving 7. The neighbours at x 99 and 101 must stay 0.
TEST_F(PlanarScreenTest, PixelsUseTheWriteOperation) {
    PutPixel(100, 200, 9);
    EXPECT_EQ(GetPixel(100, 200), 9);
    EXPECT_EQ(PlanarPixel(100, 200), 9);
    SetWriteOp(WriteOp::Xor);
    PutPixel(100, 200, 3);
    EXPECT_EQ(GetPixel(100, 200), 10);
    SetWriteOp(WriteOp::And);
    PutPixel(100, 200, 6);
    EXPECT_EQ(GetPixel(100, 200), 2);
    SetWriteOp(WriteOp::Or);
    PutPixel(100, 200, 0x15); // only the low four bits count
    EXPECT_EQ(GetPixel(100, 200), 7);
    EXPECT_EQ(GetPixel(101, 200), 0);
    EXPECT_EQ(GetPixel(99, 200), 0);
}

// The first-octant points of a circle of radius 5, as (v, u): horizontal and vertical offset.
constexpr PixelPos RadiusFiveOctant[] = {{0, 5}, {1, 5}, {2, 5}, {3, 4},
                                         {4, 3}, {5, 2}, {5, 1}, {5, 0}};

// Every octant point is placed with each sign pair, both as (v, u) and as (u, v). Thus (0, 5)
// yields (cx, cy ± 5) and (cx ± 5, cy). Points that coincide collapse in the set.
PixelSet Mirrored(int cx, int cy) {
    PixelSet pixels;
    for (const PixelPos& p : RadiusFiveOctant) {
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                pixels.insert({cx + sx * p.X, cy + sy * p.Y});
                pixels.insert({cx + sx * p.Y, cy + sy * p.X});
            }
        }
    }
    return pixels;
}

TEST_F(PlanarScreenTest, CircleOfRadiusFiveIsTheMirroredOctant) {
    for (const PixelPos centre : {PixelPos{20, 20}, PixelPos{100, 300}, PixelPos{5, 5}}) {
        SetGraphicsMode(PlanarMode);
        const ScreenSnapshot before = TakeSnapshot();
        DrawCircle(centre.X, centre.Y, 5, 2);
        EXPECT_EQ(ChangedPixels(before), Mirrored(centre.X, centre.Y)) << centre;
    }
}

// The four axis points come from both (0, 5) and (5, 0), so XOR writes each of them twice and they
// return to their old value; they are dropped from the expected set.
TEST_F(PlanarScreenTest, CircleUnderXorPlotsTheAxisPointsTwice) {
    SetWriteOp(WriteOp::Xor);
    const ScreenSnapshot before = TakeSnapshot();
    DrawCircle(50, 50, 5, 2);
    PixelSet expected = Mirrored(50, 50);
    for (const PixelPos axis :
         {PixelPos{50, 45}, PixelPos{50, 55}, PixelPos{45, 50}, PixelPos{55, 50}}) {
        expected.erase(axis);
    }
    EXPECT_EQ(ChangedPixels(before), expected);
}

TEST_F(PlanarScreenTest, CircleOfRadiusZeroIsOnePixel) {
    const ScreenSnapshot before = TakeSnapshot();
    DrawCircle(30, 30, 0, 4);
    EXPECT_EQ(ChangedPixels(before), (PixelSet{{30, 30}}));
}

// The walk's decisions keep the outline within a pixel or two of the radius also where its
// terms no longer fit in 32 bits; the top is always at the full radius.
TEST_F(PlanarScreenTest, LargeCirclesStayOnTheirRadius) {
    // A point passes if its squared distance lies between (r - 2)^2 and (r + 1)^2, which for r =
    // 300 is 298^2 .. 301^2. Its mirrors across both axes must be drawn too.
    for (const int r : {20, 150, 300}) {
        SetGraphicsMode(PlanarMode);
        const ScreenSnapshot before = TakeSnapshot();
        DrawCircle(320, 400, static_cast<int16_t>(r), 1);
        const PixelSet pixels = ChangedPixels(before);
        EXPECT_TRUE(pixels.count({320, 400 - r}) && pixels.count({320, 400 + r})) << r;
        EXPECT_TRUE(pixels.count({320 + r - 1, 400}) || pixels.count({320 + r, 400})) << r;
        for (const PixelPos& p : pixels) {
            const int dx = p.X - 320, dy = p.Y - 400;
            const int d2 = dx * dx + dy * dy;
            ASSERT_LE(d2, (r + 1) * (r + 1)) << r << " " << p;
            ASSERT_GE(d2, (r - 2) * (r - 2)) << r << " " << p;
            ASSERT_TRUE(pixels.count({320 - dx, 400 + dy}) && pixels.count({320 + dx, 400 - dy}))
                << r << " " << p;
        }
    }
}

// Each row of the disc is one span, as wide as the walk's v when it first reached the row.
TEST_F(PlanarScreenTest, FilledDiscOfRadiusFiveHasTheWalksSpans) {
    const int cx = 7, cy = 20; // spans cross the byte boundary at x = 8
    const ScreenSnapshot before = TakeSnapshot();
    FillCircle(cx, cy, 5, 3);
    // Read from the octant: row 4 is first reached at (3, 4), row 3 at (4, 3), rows 2 to 0 at v =
    // 5, and row 5 at (0, 5), which gives width 0.
    const int halfWidth[] = {5, 5, 5, 4, 3, 0}; // by |row - cy|
    PixelSet expected;
    for (int u = 0; u <= 5; ++u) {
        for (const int y : {cy - u, cy + u}) {
            for (int x = cx - halfWidth[u]; x <= cx + halfWidth[u]; ++x) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(ChangedPixels(before), expected);
    for (const PixelPos& p : expected) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), 3) << p;
    }
}

// Noise gives each pixel a distinct starting value. Every disc pixel must equal its old value XOR
// 6, which a double write would undo. A second fill must restore the whole screen.
TEST_F(PlanarScreenTest, FilledDiscWritesEachPixelOnce) {
    FillPlanesWithNoise(20);
    const ScreenSnapshot before = TakeSnapshot();
    SetWriteOp(WriteOp::Xor);
    FillCircle(552, 223, 20, 6);
    const PixelSet disc = ChangedPixels(before);
    for (const PixelPos& p : disc) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 6) << p;
    }
    EXPECT_TRUE(disc.count({552, 223}) && disc.count({552, 203}) && disc.count({552, 243}));
    // A radius-20 disc covers about 1257 pixels, so more than 1000 must change.
    EXPECT_GT(disc.size(), 1000u);
    FillCircle(552, 223, 20, 6);
    EXPECT_TRUE(ChangedPixels(before).empty());
}

} // namespace
