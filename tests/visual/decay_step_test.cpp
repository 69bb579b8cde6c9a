// The three rules that turn FrameTicks into each display's fall per frame.

#include "visual/decay_step.h"

#include <gtest/gtest.h>

namespace {

struct DecayCase {
    uint8_t FrameTicks;
    uint8_t BarFallGain;
    uint8_t Vu, Bars, Colours;
};

// The VU step is FrameTicks capped at 50; the bar step is FrameTicks x gain / 256, truncated and
// capped at 50 (8 x 255 / 256 = 7); the colour step is half of FrameTicks (255 gives 127).
TEST(DecayStepTest, EachDisplayHasItsRule) {
    constexpr DecayCase Cases[] = {
        {0, 128, 0, 0, 0},       {4, 128, 4, 2, 2},     {8, 255, 8, 7, 4},
        {49, 128, 49, 24, 24},   {51, 128, 50, 25, 25}, {200, 64, 50, 50, 100},
        {255, 255, 50, 50, 127}, {16, 72, 16, 4, 8},
    };
    for (const DecayCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << int{c.FrameTicks} << " " << int{c.BarFallGain});
        EXPECT_EQ(VuDecayStep(c.FrameTicks), c.Vu);
        EXPECT_EQ(BarDecayStep(c.FrameTicks, c.BarFallGain), c.Bars);
        EXPECT_EQ(ColourDecayStep(c.FrameTicks), c.Colours);
    }
}

} // namespace
