#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
}

// The outline's two halves: the top row with the left column below it, and the bottom row with
// the right column above it.
PixelSet TopLeftPart(Rect r) {
    PixelSet pixels = RectPixels(r.x1, r.y1, r.x2, r.y1);
    for (int y = r.y1 + 1; y < r.y2; ++y) {
        pixels.insert({r.x1, y});
    }
    return pixels;
}

// A rectangle one pixel wide has its single column in the first half.
PixelSet BottomRightPart(Rect r) {
    PixelSet pixels = RectPixels(r.x1, r.y2, r.x2, r.y2);
    for (int y = r.y1 + 1; y < r.y2 && r.x2 != r.x1; ++y) {
        pixels.insert({r.x2, y});
    }
    return pixels;
}

PixelSet Outline(Rect r) {
    PixelSet pixels = TopLeftPart(r);
    pixels.merge(BottomRightPart(r));
    return pixels;
}

class OutlineTest : public PlanarScreenTest, public ::testing::WithParamInterface<Rect> {};

// Under Xor a pixel written twice would come back to its old colour; every outline pixel must
// show old XOR colour and nothing else may change.
TEST_P(OutlineTest, FrameWritesEveryOutlinePixelOnce) {
    const Rect r = GetParam();
    FillPlanesWithNoise(10);
    const ScreenSnapshot before = TakeSnapshot();
    SetWriteOp(WriteOp::Xor);
    DrawFrame(r.x1, r.y1, r.x2, r.y2, 13);
    EXPECT_EQ(ChangedPixels(before), Outline(r));
    for (const PixelPos& p : Outline(r)) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 13) << p;
    }
    DrawFrame(r.x1, r.y1, r.x2, r.y2, 13);
    EXPECT_TRUE(ChangedPixels(before).empty());
}

TEST_P(OutlineTest, BevelWritesEveryPixelOnceInItsColour) {
    const Rect r = GetParam();
    FillPlanesWithNoise(11);
    const ScreenSnapshot before = TakeSnapshot();
    SetWriteOp(WriteOp::Xor);
    DrawBevel(r.x1, r.y1, r.x2, r.y2, 7, 5);
    EXPECT_EQ(ChangedPixels(before), Outline(r));
    for (const PixelPos& p : TopLeftPart(r)) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 7) << p;
    }
    for (const PixelPos& p : BottomRightPart(r)) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 5) << p;
    }
}

TEST_P(OutlineTest, SwappedCornersDrawTheSameBevel) {
    const Rect r = GetParam();
    DrawBevel(r.x1, r.y1, r.x2, r.y2, 7, 5);
    const ScreenSnapshot ordered = TakeSnapshot();
    SetGraphicsMode(PlanarMode);
    DrawBevel(r.x2, r.y2, r.x1, r.y1, 7, 5);
    EXPECT_TRUE(ChangedPixels(ordered).empty());
    SetGraphicsMode(PlanarMode);
    DrawBevel(r.x1, r.y2, r.x2, r.y1, 7, 5);
    EXPECT_TRUE(ChangedPixels(ordered).empty());
}

INSTANTIATE_TEST_SUITE_P(Rectangles, OutlineTest,
                         ::testing::Values(Rect{0, 0, 3, 3},       // inside one byte
                                           Rect{9, 4, 11, 9},      // inside one byte, off its edge
                                           Rect{13, 2, 15, 6},     // ends a byte
                                           Rect{5, 10, 20, 12},    // two byte columns
                                           Rect{3, 20, 103, 60},   // right edge ends a byte
                                           Rect{17, 70, 200, 71},  // two rows: no side columns
                                           Rect{40, 80, 40, 90},   // one column wide
                                           Rect{0, 100, 639, 140}) // the whole width
);

TEST_F(PlanarScreenTest, BevelCornersTakeTheirSidesColours) {
    DrawBevel(0, 0, 3, 3, 7, 5);
    const uint8_t L = 7, D = 5, _ = 0;
    const uint8_t expected[4][5] = {
        {L, L, L, L, _},
        {L, _, _, D, _},
        {L, _, _, D, _},
        {D, D, D, D, _},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(PlanarPixel(x, y), expected[y][x]) << x << "," << y;
        }
    }
}

TEST_F(PlanarScreenTest, ThickOutlinesNestOnePixelApart) {
    FillPlanesWithNoise(12);
    const ScreenSnapshot before = TakeSnapshot();
    SetWriteOp(WriteOp::Xor);
    DrawFrameThick(10, 10, 40, 30, 6, 3);
    PixelSet rings;
    for (int i = 0; i < 3; ++i) {
        rings.merge(Outline({10 + i, 10 + i, 40 - i, 30 - i}));
    }
    EXPECT_EQ(ChangedPixels(before), rings);
    for (const PixelPos& p : rings) {
        ASSERT_EQ(PlanarPixel(p.X, p.Y), SnapshotPixel(before, p.X, p.Y) ^ 6) << p;
    }
}

TEST_F(PlanarScreenTest, ThickBevelIsLightTopLeftAndDarkBottomRight) {
    DrawBevelThick(100, 50, 160, 80, 7, 5, 3);
    for (int i = 0; i < 3; ++i) {
        const Rect ring{100 + i, 50 + i, 160 - i, 80 - i};
        for (const PixelPos& p : TopLeftPart(ring)) {
            ASSERT_EQ(PlanarPixel(p.X, p.Y), 7) << p;
        }
        for (const PixelPos& p : BottomRightPart(ring)) {
            ASSERT_EQ(PlanarPixel(p.X, p.Y), 5) << p;
        }
    }
    EXPECT_EQ(PlanarPixel(103, 53), 0); // inside the rings nothing is drawn
    EXPECT_EQ(PlanarPixel(99, 50), 0);
}

} // namespace
