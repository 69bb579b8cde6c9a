// The VU meters on the planar screen: each channel's peak-to-peak level, its fall by
// DecayStep, and the lines of its bar lit or darkened in plane 0.

#include "visual/vu_meters.h"

#include <gtest/gtest.h>

#include <array>

#include "support/capture_block.h"
#include "support/planar_screen.h"
#include "visual/capture.h"

namespace {

class VuMetersTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        VuLevels.fill({});
    }
    void TearDown() override {
        VuLevels.fill({});
        InitCaptureBuffer();
        PlanarScreenTest::TearDown();
    }

    // Lines 233..296 of a byte column whose plane 0 byte is all lit, counted from 296 up; every
    // byte must be 0 or 0xFF.
    static int LitLines(int column) {
        int lit = 0;
        for (int line = 200; line <= 300; ++line) {
            const uint8_t byte = Video.Planes[0][line * 80 + column];
            EXPECT_TRUE(byte == 0 || byte == 0xFF) << line;
            if (byte == 0xFF) {
                EXPECT_TRUE(line >= 296 - 63 && line <= 296) << line;
                ++lit;
            }
        }
        return lit;
    }

    // A block whose channel `channel` swings over `spread` high-byte steps; the others are flat.
    static void Swing(uint8_t channel, int spread) {
        FillCapture(360, [=](uint16_t group, uint8_t c) {
            if (c != channel) {
                return int16_t(-1000);
            }
            return int16_t(group % 2 == 0 ? -32 * 256 : (spread - 32) * 256);
        });
    }
};

TEST_F(VuMetersTest, TheLevelIsTheSpreadOfTheHighBytesAndARiseLightsLevelPlusOneLines) {
    FillCapture(360, [](uint16_t group, uint8_t channel) {
        const int spread[] = {63, 10, 0, 40}; // channels 1..4
        return int16_t(group == 7 ? (spread[channel - 1] - 32) * 256 : -32 * 256);
    });
    UpdateVuMeters(2);
    EXPECT_EQ(VuLevels[0].Previous, 63);
    EXPECT_EQ(VuLevels[1].Previous, 10);
    EXPECT_EQ(VuLevels[2].Previous, 0);
    EXPECT_EQ(VuLevels[3].Previous, 40);
    // Channel 1 at byte column 19, 4 at 21, 2 at 58, 3 at 60.
    EXPECT_EQ(LitLines(19), 64);
    EXPECT_EQ(LitLines(21), 41);
    EXPECT_EQ(LitLines(58), 11);
    EXPECT_EQ(LitLines(60), 0);
    EXPECT_EQ(Video.Planes[0][233 * 80 + 19], 0xFF);
    EXPECT_EQ(Video.Planes[0][296 * 80 + 58], 0xFF);
    EXPECT_EQ(Video.Planes[0][285 * 80 + 58], 0);
}

TEST_F(VuMetersTest, ALevelFallsByDecayStepAndAFallShowsLevelLines) {
    Swing(2, 40);
    UpdateVuMeters(10);
    EXPECT_EQ(LitLines(58), 41);
    Swing(2, 10);
    for (int expected : {30, 20, 10, 10}) {
        UpdateVuMeters(10);
        EXPECT_EQ(VuLevels[1].Previous, expected);
        EXPECT_EQ(LitLines(58), expected);
    }
}

TEST_F(VuMetersTest, OnlyPlaneZeroOfTheFourBarColumnsIsWritten) {
    FillPlanesWithNoise(5);
    for (int line = 0; line < 819; ++line) {
        for (int column : {19, 21, 58, 60}) {
            Video.Planes[0][line * 80 + column] = 0;
        }
    }
    const ScreenSnapshot before = TakeSnapshot();
    Swing(3, 50);
    UpdateVuMeters(4);
    Swing(3, 5);
    UpdateVuMeters(4);
    for (int plane = 1; plane < 4; ++plane) {
        EXPECT_EQ(Video.Planes[plane], before.Planes[plane]) << "plane " << plane;
    }
    PixelSet expected = RectPixels(480, 251, 487, 296); // 50 fallen by 4: 46 lines
    EXPECT_EQ(ChangedPixels(before), expected);
}

TEST_F(VuMetersTest, ResettingDrawsLevelZeroAndZeroesTheLevels) {
    Swing(1, 30);
    UpdateVuMeters(0);
    Swing(4, 20);
    UpdateVuMeters(50);
    ASSERT_EQ(LitLines(19), 0);
    ASSERT_EQ(LitLines(21), 21);
    ResetVuMeters();
    for (int column : {19, 21, 58, 60}) {
        EXPECT_EQ(LitLines(column), 0) << column;
    }
    for (const VuMeterLevel& meter : VuLevels) {
        EXPECT_EQ(meter.Current, 0);
        EXPECT_EQ(meter.Previous, 0);
    }
}

} // namespace
