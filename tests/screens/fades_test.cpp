// The palette fades: seventeen steps of a scale factor, each component scaled and truncated.

#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "screens/fades.h"
#include "screens/main_palette.h"

#include <gtest/gtest.h>

namespace {

TEST(Fades, SeventeenStepsOfSixteen) {
    EXPECT_EQ(FadeSteps, 17);
    for (int step = 0; step < 17; ++step) {
        EXPECT_EQ(FadeFactor(step, true), 16 * step) << step;
        EXPECT_EQ(FadeFactor(step, false), 256 - 16 * step) << step;
    }
}

struct ScaleCase {
    uint8_t Component;
    uint16_t Factor;
    uint8_t Scaled;
};

TEST(Fades, ComponentsScaleTruncated) {
    const ScaleCase cases[] = {
        {63, 256, 63}, {63, 128, 31}, {46, 16, 2},     {1, 240, 0},   {58, 240, 54},
        {0, 256, 0},   {63, 0, 0},    {200, 256, 200}, {30, 112, 13},
    };
    for (const ScaleCase& c : cases) {
        Palette palette{};
        palette[7] = c.Component;
        EXPECT_EQ(ScalePalette(palette, c.Factor)[7], c.Scaled)
            << int(c.Component) << " x " << c.Factor;
    }
}

TEST(Fades, FadeInEndsOnThePaletteWithThePanelBorder) {
    SetVideoMode(PlanarMode);
    SetDacColour(16, {9, 9, 9});
    FadeIn(DefaultPalette);
    EXPECT_EQ(Video.Border, 4);
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(Video.Dac[colour].Red, DefaultPalette[3 * colour]);
        EXPECT_EQ(Video.Dac[colour].Green, DefaultPalette[3 * colour + 1]);
        EXPECT_EQ(Video.Dac[colour].Blue, DefaultPalette[3 * colour + 2]);
    }
    EXPECT_EQ(Video.Dac[16].Red, 9) << "the entries above 15 stay as they were";
    FadeOut(DefaultPalette);
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(Video.Dac[colour].Red + Video.Dac[colour].Green + Video.Dac[colour].Blue, 0);
    }
    SetVideoMode(TextMode);
}

} // namespace

namespace {

// The display clock of the test: pauses move it on, as the host's time would pass.
uint64_t FadeClock = 0;
uint64_t FadeClockNow() {
    return FadeClock;
}
void FadeClockPause(uint64_t microseconds) {
    FadeClock += microseconds;
}

TEST(Fades, EachStepShowsForAFrameOfItsOwn) {
    SetDisplayClock({FadeClockNow, FadeClockPause});
    for (const bool fadingIn : {true, false}) {
        FadeClock = 5'000; // inside the picture of the first frame
        if (fadingIn) {
            FadeIn(DefaultPalette);
        } else {
            FadeOut(DefaultPalette);
        }
        // Seventeen retraces at 60 Hz: the last step comes in the seventeenth frame after the
        // one the fade began in.
        EXPECT_GE(FadeClock, 17'000'000u / 60) << (fadingIn ? "in" : "out");
        EXPECT_LT(FadeClock, 18'000'000u / 60) << (fadingIn ? "in" : "out");
    }
    SetDisplayClock({});
}

} // namespace
