// The spectrum bars on the planar screen: lit levels in plane 0 on the odd lines from 475 up,
// each method's columns and patterns, the fall limited by DecayStep, the cap at 68 levels and
// the peak mark's hold time.

#include "visual/spectrum_bars.h"

#include <gtest/gtest.h>

#include "gfx/graphics_state.h"
#include "support/planar_screen.h"
#include "visual/spectrum_settings.h"

namespace {

class SpectrumBarsTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        SetSpectrumDefaults();
        BarHeights.fill(0);
    }
    void TearDown() override {
        SetSpectrumDefaults();
        BarHeights.fill(0);
        PlanarScreenTest::TearDown();
    }

    // Plane 0 of byte column `column` on the line of level l.
    static uint8_t LevelByte(int column, int level) {
        return Video.Planes[0][(475 - 2 * level) * 80 + column];
    }
    // Levels 0..67 of a bar's first byte column that are lit, from the bottom.
    static int LitLevels(int column) {
        int lit = 0;
        for (int level = 0; level < 68; ++level) {
            lit += LevelByte(column, level) != 0;
        }
        return lit;
    }
    static bool LitAt(int column, int level) { return LevelByte(column, level) != 0; }

    // One frame with bar `bar` at `height` and every other bar at 0.
    static void Frame(int bar, uint8_t height, uint8_t decayStep) {
        BarHeights.fill(0);
        BarHeights[bar] = height;
        DrawSpectrumBars(decayStep);
    }
};

TEST_F(SpectrumBarsTest, ANewPeakLightsItsLevelsAndLeavesTheDrawnHeightOneBelow) {
    Frame(0, 30, 2);
    // Method 1, bar 0: byte column 8, pattern 0x7E, levels 0..29 on lines 475, 473, ..., 417.
    EXPECT_EQ(LitLevels(8), 30);
    EXPECT_EQ(Video.Planes[0][475 * 80 + 8], 0x7E);
    EXPECT_EQ(Video.Planes[0][417 * 80 + 8], 0x7E);
    EXPECT_EQ(Video.Planes[0][415 * 80 + 8], 0);
    EXPECT_EQ(Video.Planes[0][474 * 80 + 8], 0); // even lines are never written
    EXPECT_EQ(BarState[0].Height, 29);
    EXPECT_EQ(BarState[0].Peak, 30);
    EXPECT_EQ(BarState[0].Timer, 75);
}

TEST_F(SpectrumBarsTest, ABarFallsAtMostDecayStepLevelsAFrame) {
    // Drawn 40 levels high without a peak mark; the new height stays 5.
    for (int level = 0; level < 40; ++level) {
        Video.Planes[0][(475 - 2 * level) * 80 + 8] = 0x7E;
    }
    BarState[0] = {40, 0, 0};
    for (int expected : {30, 20, 10, 5}) {
        Frame(0, 5, 10);
        EXPECT_EQ(BarState[0].Height, expected);
        EXPECT_EQ(LitLevels(8), expected);
    }
}

TEST_F(SpectrumBarsTest, SilenceLetsABarFallToNothing) {
    Frame(0, 20, 6);
    Frame(0, 30, 6);
    // 30 lit with the mark at 29, then the peak holds 75 / 6 = 12 frames more.
    for (int frame = 1; frame <= 12; ++frame) {
        Frame(0, 0, 6);
        EXPECT_EQ(BarState[0].Height, std::max(0, 29 - 6 * frame));
        EXPECT_TRUE(LitAt(8, 29)) << frame;
    }
    Frame(0, 0, 6);
    EXPECT_EQ(LitLevels(8), 0);
    EXPECT_EQ(BarState[0].Peak, 0);
}

TEST_F(SpectrumBarsTest, ThePeakMarkStaysUntilPeakHoldTimeIsUsedUp) {
    Frame(5, 30, 2);
    // 75 at DecayStep 2: 37 frames leave 1, the 38th runs out.
    for (int frame = 1; frame <= 37; ++frame) {
        Frame(5, 0, 2);
        ASSERT_TRUE(LitAt(13, 29)) << frame;
    }
    Frame(5, 0, 2);
    EXPECT_FALSE(LitAt(13, 29));
    EXPECT_EQ(LitLevels(13), 0);
}

TEST_F(SpectrumBarsTest, ARisingBarBelowItsPeakKeepsTheMark) {
    Frame(2, 50, 2);
    Frame(2, 10, 2); // falls 2
    EXPECT_EQ(BarState[2].Height, 47);
    BarState[2].Height = 10; // as if it had fallen further
    Frame(2, 20, 2);
    EXPECT_EQ(BarState[2].Height, 20);
    EXPECT_EQ(BarState[2].Peak, 50);
    EXPECT_EQ(BarState[2].Timer, 71);
}

TEST_F(SpectrumBarsTest, HeightsAbove67AreDrawnAs68Levels) {
    Frame(63, 200, 2);
    EXPECT_EQ(LitLevels(71), 68);
    EXPECT_EQ(Video.Planes[0][341 * 80 + 71], 0x7E);
    EXPECT_EQ(Video.Planes[0][339 * 80 + 71], 0);
    EXPECT_EQ(BarState[63].Peak, 68);
    EXPECT_EQ(BarState[63].Height, 67);
}

struct LayoutCase {
    uint8_t Method;
    int Bar;
    int Column;
    uint8_t First, Second; // the pattern; Second 0 for a one-byte bar
};

TEST_F(SpectrumBarsTest, EachMethodWritesItsColumnsAndPatterns) {
    constexpr LayoutCase Cases[] = {
        {1, 0, 8, 0x7E, 0},      {1, 63, 71, 0x7E, 0},   {2, 0, 8, 0x7F, 0xFE},
        {2, 31, 70, 0x7F, 0xFE}, {3, 1, 10, 0x7F, 0xFE}, {4, 0, 1, 0x7E, 0},
        {4, 31, 32, 0x7E, 0},    {5, 32, 47, 0x7E, 0},   {5, 63, 78, 0x7E, 0},
    };
    for (const LayoutCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "method " << int{c.Method} << " bar " << c.Bar);
        SetGraphicsMode(PlanarMode);
        SetSpectrumDefaults();
        SpectrumSettings.FftMethod = c.Method;
        Frame(c.Bar, 1, 0);
        const PixelSet changed = ChangedPixels(ScreenSnapshot{});
        PixelSet expected;
        for (int bit = 0; bit < 8; ++bit) {
            if (c.First & (0x80 >> bit)) {
                expected.insert({c.Column * 8 + bit, 475});
            }
            if (c.Second & (0x80 >> bit)) {
                expected.insert({c.Column * 8 + 8 + bit, 475});
            }
        }
        EXPECT_EQ(changed, expected);
    }
}

TEST_F(SpectrumBarsTest, OnlyPlaneZeroIsWritten) {
    FillPlanesWithNoise(11);
    const ScreenSnapshot before = TakeSnapshot();
    SpectrumSettings.FftMethod = 5;
    for (int bar = 0; bar < 64; ++bar) {
        BarHeights[bar] = uint8_t(bar * 3);
    }
    DrawSpectrumBars(4);
    for (int plane = 1; plane < 4; ++plane) {
        EXPECT_EQ(Video.Planes[plane], before.Planes[plane]) << "plane " << plane;
    }
    for (const PixelPos& p : ChangedPixels(before)) {
        EXPECT_TRUE(p.Y >= 341 && p.Y <= 475 && p.Y % 2 == 1) << p;
    }
}

TEST_F(SpectrumBarsTest, ResettingForgetsHeightsPeaksAndTimers) {
    Frame(7, 40, 2);
    ResetSpectrumState();
    EXPECT_EQ(BarState[7].Height, 0);
    EXPECT_EQ(BarState[7].Peak, 0);
    EXPECT_EQ(BarState[7].Timer, 0);
}

} // namespace
