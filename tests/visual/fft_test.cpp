// The spectrum analyser's transform and scales: its constant tables, known inputs (an impulse,
// silence, one sine per method and side) and the bar heights they give.

#include "visual/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/settings.h"
#include "support/capture_block.h"
#include "visual/capture.h"
#include "visual/log_bar_table.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"

namespace {

TEST(FftTablesTest, TwiddlesAreQ14CosineAndMinusSineTruncatedStageByStage) {
    size_t index = 0;
    for (int half = 1; half <= 64; half *= 2) {
        for (int j = 0; j < half; ++j, ++index) {
            const double angle = std::numbers::pi * j / half;
            SCOPED_TRACE(testing::Message() << "h " << half << " j " << j);
            EXPECT_EQ(TwiddleTable[index].Re, std::trunc(16384 * std::cos(angle)));
            EXPECT_EQ(TwiddleTable[index].Im, std::trunc(-16384 * std::sin(angle)));
        }
    }
    EXPECT_EQ(index, TwiddleTable.size());
    EXPECT_EQ(TwiddleTable.size(), 127u);
    // The stage of h = 4 starts after 1 + 2 pairs: angles 0, pi/4, pi/2, 3pi/4.
    EXPECT_EQ(TwiddleTable[3].Re, 16384);
    EXPECT_EQ(TwiddleTable[4].Re, 11585);
    EXPECT_EQ(TwiddleTable[4].Im, -11585);
    EXPECT_EQ(TwiddleTable[5].Re, 0);
    EXPECT_EQ(TwiddleTable[5].Im, -16384);
    EXPECT_EQ(TwiddleTable[6].Re, -11585);
}

TEST(LogBarTableTest, FollowsEightAndAHalfTimesLog2LessSixtySevenAndAHalf) {
    for (uint32_t v = 1; v < 1024; ++v) {
        const int rule = std::max(0, int(std::floor(8.5 * std::log2(double(v)) - 67.5)));
        EXPECT_EQ(LogBarTable.Fine[v], v == 983 ? 17 : rule) << v;
    }
    EXPECT_EQ(LogBarTable.Fine[0], 0);
    for (uint32_t k = 0; k < 256; ++k) {
        EXPECT_EQ(LogBarTable.Coarse[k], int(std::floor(8.5 * std::log2(256.0 * (k + 1)) - 67.5)))
            << k;
    }
}

struct LogCase {
    uint16_t Value;
    uint8_t Height;
};

TEST(LogBarTableTest, EdgesOfTheFineAndCoarseParts) {
    constexpr LogCase Cases[] = {{0, 0},    {266, 0},    {267, 1},    {512, 9},   {982, 16},
                                 {983, 17}, {1023, 17},  {1024, 20},  {1279, 20}, {2048, 27},
                                 {256, 0},  {65535, 68}, {65280, 68}, {768, 13}};
    for (const LogCase& c : Cases) {
        EXPECT_EQ(LogBarHeight(c.Value), c.Height) << c.Value;
    }
    constexpr uint8_t CoarseStart[] = {0, 9, 13, 17, 20, 22, 24, 26};
    for (size_t k = 0; k < std::size(CoarseStart); ++k) {
        EXPECT_EQ(LogBarTable.Coarse[k], CoarseStart[k]) << k;
    }
}

class FftTest : public testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings();
        SetSpectrumDefaults();
    }
    void TearDown() override {
        SetDefaultSettings();
        SetSpectrumDefaults();
        InitCaptureBuffer();
    }
    static void Run(uint8_t method, bool logScale) {
        SpectrumSettings.FftMethod = method;
        DisplayOptions.LogScale = logScale;
        RunFft();
        ScaleBars();
    }
};

TEST_F(FftTest, AnImpulseHasTheSamePowerInEveryBin) {
    // Group 0 only, high byte 31: every bin is 31 + 0i, power 961.
    FillCapture(256, [](uint16_t group, uint8_t channel) {
        return int16_t(group == 0 && channel == 1 ? 31 * 256 : 0);
    });
    Run(1, false);
    for (int bin = 0; bin < 64; ++bin) {
        ASSERT_EQ(SpectrumValues[bin], 961 / 128) << bin;
    }
    Run(2, false);
    for (int bin = 0; bin < 32; ++bin) {
        ASSERT_EQ(SpectrumValues[bin], 961 / 64) << bin;
    }
    // Stereo: the left side doubles channels 1 + 4, 62 squared over 64; the right side is 0.
    Run(4, false);
    for (int bin = 0; bin < 32; ++bin) {
        ASSERT_EQ(SpectrumValues[bin], 3844 / 64) << bin;
        ASSERT_EQ(SpectrumValues[32 + bin], 0) << bin;
    }
}

TEST_F(FftTest, SilenceGivesNoPowerAndNoBars) {
    FillCaptureWith(360, 0);
    for (uint8_t method = 1; method <= 5; ++method) {
        for (bool logScale : {false, true}) {
            BarHeights.fill(99);
            SpectrumValues.fill(99);
            Run(method, logScale);
            const int values = method == 2 ? 32 : method == 5 ? 128 : 64;
            for (int i = 0; i < values; ++i) {
                ASSERT_EQ(SpectrumValues[i], 0) << int{method} << " value " << i;
            }
            const int bars = method == 2 || method == 3 ? 32 : 64;
            for (int i = 0; i < bars; ++i) {
                ASSERT_EQ(BarHeights[i], 0) << int{method} << " bar " << i;
            }
        }
    }
}

// A sine of `cycles` periods per 256-group block in one channel, high-byte amplitude 16.
int16_t Sine(uint16_t group, int cycles) {
    return int16_t(std::lround(16 * 256 * std::sin(2 * std::numbers::pi * cycles * group / 256)));
}

struct SineCase {
    uint8_t Method;
    int LeftCycles;  // in channel 1
    int RightCycles; // in channel 2, 0 for none
    int LeftBar;
    int RightBar; // -1 for none
};

void PrintTo(const SineCase& c, std::ostream* os) {
    *os << "method " << int{c.Method};
}

class SineTest : public FftTest, public testing::WithParamInterface<std::tuple<SineCase, bool>> {};

// 256 groups sampled at 128 points take every second group, at 64 points every fourth: a sine
// of c periods per block lands in bin c.
const SineCase SineCases[] = {
    {1, 10, 0, 10, -1},  {1, 50, 0, 50, -1}, {2, 10, 0, 10, -1}, {2, 29, 0, 29, -1},
    {3, 21, 0, 10, -1},  {3, 60, 0, 30, -1}, {4, 10, 5, 10, 37}, {4, 3, 30, 3, 62},
    {5, 21, 41, 10, 52}, {5, 62, 2, 31, 33},
};

// The highest bar of bars first..last.
int HighestBar(int first, int last) {
    return int(std::max_element(BarHeights.begin() + first, BarHeights.begin() + last + 1) -
               BarHeights.begin());
}

TEST_P(SineTest, LandsInItsBar) {
    const auto& [c, logScale] = GetParam();
    FillCapture(256, [&](uint16_t group, uint8_t channel) {
        if (channel == 1) {
            return Sine(group, c.LeftCycles);
        }
        return channel == 2 && c.RightCycles != 0 ? Sine(group, c.RightCycles) : int16_t(0);
    });
    Run(c.Method, logScale);
    const bool stereo = c.Method >= 4;
    const int lastLeft = stereo ? 31 : (c.Method == 1 ? 63 : 31);
    EXPECT_EQ(HighestBar(0, lastLeft), c.LeftBar);
    const uint8_t peak = BarHeights[c.LeftBar];
    EXPECT_GT(peak, 0);
    for (int bar = 0; bar <= lastLeft; ++bar) {
        if (bar != c.LeftBar) {
            EXPECT_LT(BarHeights[bar], peak / 2 + 1) << bar;
        }
    }
    if (c.RightBar >= 0) {
        EXPECT_EQ(HighestBar(32, 63), c.RightBar);
        EXPECT_GT(BarHeights[c.RightBar], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, SineTest,
                         testing::Combine(testing::ValuesIn(SineCases), testing::Bool()));

TEST_F(FftTest, ASineOfAmplitudeSixteenGivesTheHeightsOfItsPower) {
    // 128 points: |X| = 128 x 16 / 2 = 1024, power 2^20, stored 2^20 / 128 = 8192; linear 32,
    // logarithmic entry 32 of the coarse part (43). 64 points: 512, 2^18 / 64 = 4096.
    FillCapture(256, [](uint16_t group, uint8_t channel) {
        return channel == 1 ? Sine(group, 10) : int16_t(0);
    });
    Run(1, false);
    EXPECT_NEAR(SpectrumValues[10], 8192, 300);
    EXPECT_NEAR(BarHeights[10], 32, 1);
    Run(1, true);
    EXPECT_NEAR(BarHeights[10], 43, 1);
    Run(2, false);
    EXPECT_NEAR(SpectrumValues[10], 4096, 150);
}

TEST_F(FftTest, AnExtremelyLoudToneShowsAFullBarInsteadOfWrapping) {
    // All four channels at high byte 31: the mono input is 124 x sin, |X| = 64 x 124, and the
    // power over 128 far beyond 16 bits.
    FillCapture(256, [](uint16_t group, uint8_t) {
        return int16_t(std::lround(31 * 256 * std::sin(2 * std::numbers::pi * 10 * group / 256)));
    });
    Run(1, false);
    EXPECT_EQ(SpectrumValues[10], 65535);
    EXPECT_EQ(BarHeights[10], 255);
    Run(1, true);
    EXPECT_EQ(BarHeights[10], 68);
}

TEST_F(FftTest, PairedMethodsTakeTheLargerOfTwoBins) {
    SpectrumSettings.FftMethod = 5;
    for (int i = 0; i < 128; ++i) {
        SpectrumValues[i] = uint16_t(i % 2 == 0 ? 256 * (i / 2) : 300 * (i / 2));
    }
    DisplayOptions.LogScale = 0;
    ScaleBars();
    EXPECT_EQ(BarHeights[0], 0);
    EXPECT_EQ(BarHeights[1], 1);   // max(256, 300) / 256
    EXPECT_EQ(BarHeights[40], 46); // max(10240, 12000) / 256
    EXPECT_EQ(BarHeights[63], 73); // max(16128, 18900) / 256
    SpectrumSettings.FftMethod = 2;
    ScaleBars();
    EXPECT_EQ(BarHeights[3], 1); // value 3: 300 x 1 / 256
}

TEST_F(FftTest, TheBlockIsSampledAtEvenlySpreadGroupsWithAnEightBitFraction) {
    // 360 groups at 128 points: 2.8125 groups a point. Only the groups the transform reads carry
    // a value, each a different one; a value anywhere else would change the spectrum.
    const auto read = [](uint16_t group) {
        for (int k = 0; k < 128; ++k) {
            if (((k * 720) >> 8) == group) {
                return true;
            }
        }
        return false;
    };
    FillCapture(360, [&](uint16_t group, uint8_t channel) {
        return int16_t(channel == 1 && read(group) ? 256 * (group % 7) : 0);
    });
    Run(1, false);
    const auto spectrum = SpectrumValues;
    FillCapture(360, [&](uint16_t group, uint8_t channel) {
        if (channel != 1) {
            return int16_t(0);
        }
        return int16_t(read(group) ? 256 * (group % 7) : 256 * 20);
    });
    Run(1, false);
    EXPECT_EQ(SpectrumValues, spectrum);
}

} // namespace
