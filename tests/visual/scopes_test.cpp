// The voice scopes and the big scope on the planar screen: where each column's dot goes, how
// the erase lists take the previous frame's dots away, the trigger, and that nothing but plane
// 0 inside the windows is ever touched.

#include "screens/main_screen.h"
#include "visual/scopes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/settings.h"
#include "support/capture_block.h"
#include "support/planar_screen.h"
#include "visual/capture.h"

namespace {

// The scopes read the shared capture buffer and keep their erase lists in it, so it and the
// settings are reset around each test.
class ScopesTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        InitCaptureBuffer();
        SetDefaultSettings();
    }
    void TearDown() override {
        InitCaptureBuffer();
        SetDefaultSettings();
        PlanarScreenTest::TearDown();
    }
};

// The dot of every column from x = x0: column k at line lineOf(k).
template <typename LineOf> PixelSet TraceDots(int x0, int columns, LineOf lineOf) {
    PixelSet dots;
    for (int k = 0; k < columns; ++k) {
        dots.insert({x0 + k, lineOf(k)});
    }
    return dots;
}

TEST_F(ScopesTest, FullScalePositiveDrawsSixtyThreeLinesBelowTheCentreNegativeSixtyFourAbove) {
    FillCaptureWith(360, 8128);
    DrawVoiceScope(1, 8, 68, 144, 0);
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), TraceDots(8, 144, [](int) { return 131; }));
    EXPECT_EQ(PlanarPixel(8, 131), 1);
    EXPECT_EQ(PlanarPixel(151, 131), 1);
    // Column 0 remembers byte 131 x 80 + 1, column 143 byte 131 x 80 + 18.
    EXPECT_EQ(CaptureBuffer.EraseList[0], 10481);
    EXPECT_EQ(CaptureBuffer.EraseList[143 * 4], 10498);

    FillCaptureWith(360, -8192);
    DrawVoiceScope(1, 8, 68, 144, 0);
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), TraceDots(8, 144, [](int) { return 4; }));
}

TEST_F(ScopesTest, SilenceGivesFlatLinesOnTheCentreAndSixtyFourAboveTheBigScopesBottom) {
    FillCaptureWith(360, 0);
    DrawVoiceScope(2, 328, 68, 144, 1);
    DrawBigScope(192, 298, 255, 1);
    PixelSet expected = TraceDots(328, 144, [](int) { return 68; });
    expected.merge(TraceDots(192, 255, [](int) { return 234; }));
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), expected);
}

// Planes 1 to 3 hold noise and plane 0 starts blank. Only the last, flat frame may differ from the
// start, so each frame's erase lists must remove the previous dots, and the other planes stay
// untouched.
TEST_F(ScopesTest, EachFrameErasesExactlyThePreviousFramesDots) {
    FillPlanesWithNoise(7);
    Video.Planes[0].fill(0);
    const ScreenSnapshot before = TakeSnapshot();
    FillCapture(360, [](uint16_t group, uint8_t) { return int16_t((group % 100 - 50) * 128); });
    DrawVoiceScope(4, 168, 68, 144, 1);
    DrawBigScope(192, 298, 255, 0);
    FillCapture(360, [](uint16_t group, uint8_t) { return int16_t((group % 37 - 20) * 128); });
    DrawVoiceScope(4, 168, 68, 144, 1);
    DrawBigScope(192, 298, 255, 0);
    FillCaptureWith(360, 0);
    DrawVoiceScope(4, 168, 68, 144, 0);
    DrawBigScope(192, 298, 255, 0);
    PixelSet expected = TraceDots(168, 144, [](int) { return 68; });
    expected.merge(TraceDots(192, 255, [](int) { return 234; }));
    EXPECT_EQ(ChangedPixels(before), expected);
    for (int plane = 1; plane < 4; ++plane) {
        EXPECT_EQ(Video.Planes[plane], before.Planes[plane]) << "plane " << plane;
    }
}

TEST_F(ScopesTest, TheTraceStepsFourFifthsOfTheBlockAfterItsStartInFixedPoint) {
    // 360 groups: the trigger searches 90, the small step is 270 x 256 / 180 = 384 (1.5
    // groups), the big one 270 x 256 / 255 = 271 (1 + 15/256).
    FillCapture(360, [](uint16_t group, uint8_t) { return int16_t((group % 64) * 128); });
    DrawVoiceScope(3, 488, 68, 144, 0);
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}),
              TraceDots(488, 144, [](int k) { return 68 + (k * 3 / 2) % 64; }));
    EXPECT_EQ(CaptureBuffer.EraseList[5 * 4 + 2], (68 + 7) * 80 + (488 + 5) / 8);
}

TEST_F(ScopesTest, TheBigScopeShowsHalfTheHighByteOfTheFourChannelSum) {
    // Group g holds g x 64 in every channel: the sum g x 256, high byte g, line 234 + g / 2.
    FillCapture(360, [](uint16_t group, uint8_t) { return int16_t(group % 120 * 64); });
    DrawBigScope(192, 298, 255, 0);
    // group % 120 keeps the four-channel sum within 16 bits, at most 119 x 256.
    const auto group = [](int k) { return (k * 271) >> 8; };
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}),
              TraceDots(192, 255, [&](int k) { return 234 + group(k) % 120 / 2; }));

    // A sum of -32768 has the high byte -128: line 298 - 128, the top.
    FillCaptureWith(360, -8192);
    DrawBigScope(192, 298, 255, 0);
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), TraceDots(192, 255, [](int) { return 170; }));
}

struct TriggerCase {
    const char* Name;
    std::vector<int16_t> Values; // the channel's first groups; the rest are 0
    uint8_t TriggerSwitch;
    uint16_t Start;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.Name;
}

class TriggerTest : public ScopesTest, public testing::WithParamInterface<TriggerCase> {};

// 40 groups: a search budget of 10.
const TriggerCase TriggerCases[] = {
    {"OffStartsAtZero", {-5, -5, 7}, 0, 0},
    {"SilenceStartsAtTheBudget", {}, 1, 10},
    {"AfterTheFirstRisingCrossing", {5, -3, -2, 4, -1, 6}, 1, 4},
    {"NegativeAtOnce", {-1, 0}, 1, 2},
    {"ZeroCountsAsNonNegative", {3, -8, 0, -8, 9}, 1, 3},
    {"CrossingBeyondTheBudget", {1, 1, 1, 1, 1, 1, 1, 1, 1, -1, 5}, 1, 10},
    {"NegativeToTheEnd", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5}, 1, 10},
};

// 40 groups give a budget of 10. Switched on, the search returns the group after the first
// non-negative sample that follows a negative one (5, -3, -2, 4 starts at 4), or the budget when
// no rise lies within it; switched off, 0.
TEST_P(TriggerTest, StartsJustAfterARisingCrossingWithinTheFirstQuarter) {
    const TriggerCase& c = GetParam();
    FillCapture(40, [&](uint16_t group, uint8_t channel) {
        return channel == 2 && group < c.Values.size() ? c.Values[group] : int16_t(0);
    });
    EXPECT_EQ(TriggerSearch(2, c.TriggerSwitch), c.Start);
    // Channel 1 holds only zeros, never negative, so a switched-on search runs to the budget.
    EXPECT_EQ(TriggerSearch(1, c.TriggerSwitch), c.TriggerSwitch ? 10 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest, testing::ValuesIn(TriggerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Groups 1 and 2 sum to 100 - 3 x 200 = -500; group 3 is back at 100, so the start is 4.
TEST_F(ScopesTest, TheBigScopeTriggersOnTheWrappingSumOfTheFourChannels) {
    // Channel 1 alone is never negative, but the sum is at group 1 and rises again at group 3.
    FillCapture(40, [](uint16_t group, uint8_t channel) {
        if (group == 1 || group == 2) {
            return int16_t(channel == 1 ? 100 : -200);
        }
        return int16_t(channel == 1 ? 100 : 0);
    });
    EXPECT_EQ(TriggerSearch(1, 1), 10);
    EXPECT_EQ(TriggerSearch(AllChannels, 1), 4);
}

TEST_F(ScopesTest, TheTriggeredTraceBeginsAtTheTriggerGroup) {
    // The value falls below zero at group 20 and rises again at group 23: the trace starts at 24.
    FillCapture(360, [](uint16_t group, uint8_t) {
        if (group >= 20 && group < 23) {
            return int16_t(-1);
        }
        return int16_t(group * 128 % 8192);
    });
    DrawVoiceScope(1, 8, 68, 144, 1);
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), TraceDots(8, 144, [](int k) {
                  const int group = 24 + k * 3 / 2;
                  return 68 + group % 64;
              }));
}

// Mono ADC input gives all four channels the same values, so windows 160 pixels apart match pixel
// for pixel, and 4 x 144 changes means one dot per column in each.
TEST_F(ScopesTest, MonoAdcInputShowsTheSameTraceInAllFourScopes) {
    std::array<uint8_t, 220> input{};
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = uint8_t(128 + (i % 50) * 2);
    }
    ConvertAdcBlock(input.data(), 220, false);
    DrawVoiceScopes();
    for (int k = 0; k < 144; ++k) {
        for (int line = 4; line <= 131; ++line) {
            const uint8_t first = PlanarPixel(8 + k, line);
            ASSERT_EQ(PlanarPixel(168 + k, line), first) << k << "," << line;
            ASSERT_EQ(PlanarPixel(328 + k, line), first) << k << "," << line;
            ASSERT_EQ(PlanarPixel(488 + k, line), first) << k << "," << line;
        }
    }
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}).size(), 4u * 144);
}

// ScopeSwitch index 1 hides only the window at x = 168; the big scope draws only once its own
// switch is on.
TEST_F(ScopesTest, SwitchedOffScopesAreNotDrawn) {
    FillCaptureWith(360, 0);
    DisplayOptions.ScopeSwitch[1] = 0; // the second from the left: channel 4
    DisplayOptions.BigScopeSwitch = 0;
    DrawVoiceScopes();
    DrawMainBigScope();
    PixelSet expected = TraceDots(8, 144, [](int) { return 68; });
    expected.merge(TraceDots(328, 144, [](int) { return 68; }));
    expected.merge(TraceDots(488, 144, [](int) { return 68; }));
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), expected);

    DisplayOptions.BigScopeSwitch = 1;
    DrawMainBigScope();
    expected.merge(TraceDots(192, 255, [](int) { return 234; }));
    EXPECT_EQ(ChangedPixels(ScreenSnapshot{}), expected);
}

TEST_F(ScopesTest, ClearingTheTracesClearsPlaneZeroInsideTheFiveWindowsOnly) {
    FillPlanesWithNoise(3);
    const ScreenSnapshot before = TakeSnapshot();
    ClearScopeTraces();
    auto inside = [](int x, int y) {
        const int column = x / 8;
        const bool small = y >= 4 && y <= 131 && column % 20 >= 1 && column % 20 <= 18;
        const bool big = y >= 170 && y <= 297 && column >= 24 && column <= 55;
        return small || big;
    };
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 640; ++x) {
            const uint8_t was = SnapshotPixel(before, x, y);
            // Inside a window only plane 0's bit, value 1, is cleared, keeping 2, 4 and 8; outside
            // every pixel keeps its value.
            ASSERT_EQ(PlanarPixel(x, y), inside(x, y) ? (was & 14) : was) << x << "," << y;
        }
    }
}

} // namespace
