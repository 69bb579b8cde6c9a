// The band levels from the bar heights, the Psyco lights' DAC entries and the Big Psyco
// palette.

#include "visual/band_levels.h"

#include <gtest/gtest.h>

#include "platform/dos/video_memory.h"
#include "visual/big_psyco.h"
#include "visual/psyco_lights.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"

namespace {

// Band levels, bar heights, palettes and the DAC are globals the effects share, so SetUp and
// TearDown return each to a known state; otherwise levels left by one test would feed the decay of
// the next.
class ColourEffectsTest : public testing::Test {
protected:
    void SetUp() override {
        SetVideoMode(PlanarMode);
        SetSpectrumDefaults();
        SetColourEffectDefaults();
        BarHeights.fill(0);
    }
    void TearDown() override {
        SetSpectrumDefaults();
        SetColourEffectDefaults();
        BarHeights.fill(0);
        PicturePalette.fill(0);
        WorkPalette.fill(0);
    }

    // Checks all three components of one DAC entry and tags a failure with the entry's index.
    static void ExpectDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
        EXPECT_EQ(Video.Dac[index].Red, red) << int{index};
        EXPECT_EQ(Video.Dac[index].Green, green) << int{index};
        EXPECT_EQ(Video.Dac[index].Blue, blue) << int{index};
    }
};

// Method 1 takes the 64-bar layout and methods 2 to 5 the 32-bar one; methods 4 and 5 count as
// stereo for both the lights and Big Psyco.
TEST_F(ColourEffectsTest, TheBandLayoutsFollowTheMethod) {
    SpectrumSettings.FftMethod = 1;
    EXPECT_EQ(CurrentLightBands().BandEnds, (std::array<uint8_t, 3>{4, 35, 63}));
    EXPECT_EQ(CurrentBigPsycoBands().BandEnds, (std::array<uint8_t, 3>{5, 40, 63}));
    for (uint8_t method : {2, 3, 4, 5}) {
        SpectrumSettings.FftMethod = method;
        EXPECT_EQ(CurrentLightBands().BandEnds, (std::array<uint8_t, 3>{3, 20, 31}));
        EXPECT_EQ(CurrentBigPsycoBands().BandEnds, (std::array<uint8_t, 3>{3, 20, 31}));
        const BandVariant variant = method >= 4 ? BandVariant::Stereo : BandVariant::Mono;
        EXPECT_EQ(CurrentLightBands().Variant, variant);
        EXPECT_EQ(CurrentBigPsycoBands().Variant, variant);
    }
}

// Bars 1 to 4 are layout 0's bass band: 10 + 10 + 10 + 20 = 50, doubled by the true flag to 100,
// times the default calibration 10000, over 65536. The second sum, 300, doubles to 600 and gives
// 91, which is cut to 63 and left in BandLevels[0].
TEST_F(ColourEffectsTest, ABassSumOf50GivesLevel15AndOf300IsCappedAt63) {
    const BandLayout& bands = LightBandLayouts[0];
    BarHeights[0] = 200; // the constant part never counts
    BarHeights[1] = 10;
    BarHeights[2] = 10;
    BarHeights[3] = 10;
    BarHeights[4] = 20;
    BarHeights[5] = 200;                                  // the middle band's
    EXPECT_EQ(UpdateBandLevel(0, bands, true, 0, 0), 15); // 100 x 10000 / 65536
    BarHeights[1] = 100;
    BarHeights[2] = 100;
    BarHeights[3] = 50;
    BarHeights[4] = 50;
    EXPECT_EQ(UpdateBandLevel(0, bands, true, 0, 0), 63); // 600 x 10000 / 65536 = 91
    EXPECT_EQ(BandLevels[0], 63);
}

// Every bar from 1 to 31 is 10, so the doubled sums are 3 x 10 x 2 = 60, 17 x 10 x 2 = 340 and 11
// x 10 x 2 = 220, each scaled by its own calibration and truncated.
TEST_F(ColourEffectsTest, EachBandHasItsOwnCalibration) {
    const BandLayout& bands = LightBandLayouts[1]; // 1..3, 4..20, 21..31
    for (int bar = 1; bar <= 31; ++bar) {
        BarHeights[bar] = 10;
    }
    ColourEffectSettings.LowCalibration = 2 * 1024;
    ColourEffectSettings.MidCalibration = 8 * 1024;
    ColourEffectSettings.HighCalibration = 12000;
    EXPECT_EQ(UpdateBandLevel(0, bands, true, 0, 0), 1);  // 60 x 2048 / 65536 = 1.9
    EXPECT_EQ(UpdateBandLevel(1, bands, true, 0, 0), 42); // 340 x 8192 / 65536 = 42.5
    EXPECT_EQ(UpdateBandLevel(2, bands, true, 0, 0), 40); // 220 x 12000 / 65536 = 40.3
    // The sum not doubled, from a level of 0.
    BandLevels[1] = 0;
    // Undoubled, 170 x 8192 / 65536 = 21.25 truncates to 21; clearing the level first keeps the 42
    // from the call above out of the result.
    EXPECT_EQ(UpdateBandLevel(1, bands, false, 0, 0), 21);
}

// With no sound each light stays at level 15, not 0: entry 6 shows the bass in red, 3 the middle
// in green, 2 the high band in red plus green.
TEST_F(ColourEffectsTest, AllBarsZeroKeepTheLightsDim) {
    UpdatePsycoLights(LightBandLayouts[0], 0);
    ExpectDac(6, 15, 0, 0);
    ExpectDac(3, 0, 15, 0);
    ExpectDac(2, 15, 15, 0);
    EXPECT_EQ(BandLevels, (std::array<uint8_t, 3>{15, 15, 15}));
}

// Bars of 68 give a bass sum of 272, doubled 544, level 83, cut to 63. In silence each call lowers
// it by the decay step 2, through 61, 59 and on to 15 in twenty-four calls; the next call keeps
// 15.
TEST_F(ColourEffectsTest, ALightFallsByDecayStepDownToDim) {
    BarHeights.fill(68);
    UpdatePsycoLights(LightBandLayouts[0], 2);
    ExpectDac(6, 63, 0, 0);
    BarHeights.fill(0);
    for (int expected = 61; expected >= 15; expected -= 2) {
        UpdatePsycoLights(LightBandLayouts[0], 2);
        ExpectDac(6, uint8_t(expected), 0, 0);
        ExpectDac(3, 0, uint8_t(expected), 0);
        ExpectDac(2, uint8_t(expected), uint8_t(expected), 0);
    }
    UpdatePsycoLights(LightBandLayouts[0], 2);
    ExpectDac(6, 15, 0, 0);
}

// The stereo layout adds left bar 1 and right bar 33 into one bass sum of 300, undoubled; the
// empty high band stays at the floor of 15.
TEST_F(ColourEffectsTest, StereoLightsAddLeftAndRightBarsWithoutDoubling) {
    BarHeights[1] = 150;  // left bass
    BarHeights[33] = 150; // right bass
    BarHeights[4] = 200;  // left middle
    UpdatePsycoLights(LightBandLayouts[3], 0);
    ExpectDac(6, 45, 0, 0); // 300 x 10000 / 65536 = 45.8
    ExpectDac(3, 0, 30, 0); // 200 x 10000 / 65536 = 30.5
    ExpectDac(2, 15, 15, 0);
    // Big Psyco doubles the stereo sums: 600 and 400.
    BandLevels.fill(0);
    UpdateBigPsycoPalette(BigPsycoBandLayouts[3], 0);
    // Big Psyco has no floor: 600 gives 91, cut to 63; 400 gives 61; the empty band gives 0.
    EXPECT_EQ(BandLevels, (std::array<uint8_t, 3>{63, 61, 0}));
}

// Picture values cycle through 20 to 63. Colours 1 to 57 follow the bass band and 58 to 119 the
// middle, each darkened by 63 less its level; every other colour is expected black, as a darkening
// of 63 leaves nothing of values up to 63.
TEST_F(ColourEffectsTest, BigPsycoDarkensEachBandsColoursBy63LessItsLevel) {
    for (size_t i = 0; i < PicturePalette.size(); ++i) {
        PicturePalette[i] = uint8_t(20 + i % 44);
    }
    SpectrumSettings.FftMethod = 2; // bands 1..3, 4..20, 21..31
    BarHeights[1] = 200;            // bass 400 x 10000 / 65536 = 61, darkened by 2
    BarHeights[4] = 66;             // middle 132 x 10000 / 65536 = 20, darkened by 43
    UpdateBigPsycoPalette(CurrentBigPsycoBands(), 0);
    EXPECT_EQ(BandLevels, (std::array<uint8_t, 3>{61, 20, 0}));
    for (int colour = 0; colour < 256; ++colour) {
        for (int c = 0; c < 3; ++c) {
            const int picture = PicturePalette[colour * 3 + c];
            int expected = 0;
            if (colour >= 1 && colour <= 57) {
                expected = std::max(0, picture - 2);
            } else if (colour >= 58 && colour <= 119) {
                expected = std::max(0, picture - 43);
            }
            ASSERT_EQ(WorkPalette[colour * 3 + c], expected) << colour << "/" << c;
            const DacColour dac = Video.Dac[colour];
            const std::array<uint8_t, 3> components = {dac.Red, dac.Green, dac.Blue};
            ASSERT_EQ(components[c], expected) << colour << "/" << c;
        }
    }
}

// A decay step of 10 drops each level by 10 a frame, stopping at 0: 40 to 30, 30 to 20, 1 to 0. A
// full-bright picture darkened by 63 less the level shows the level itself, so colour 1 reads 30.
TEST_F(ColourEffectsTest, BigPsycoInSilenceIsBlackAndFallsByDecayStep) {
    PicturePalette.fill(63);
    BandLevels = {40, 30, 1};
    UpdateBigPsycoPalette(BigPsycoBandLayouts[0], 10);
    EXPECT_EQ(BandLevels, (std::array<uint8_t, 3>{30, 20, 0}));
    EXPECT_EQ(Video.Dac[1].Red, 30);
    EXPECT_EQ(Video.Dac[58].Green, 20);
    EXPECT_EQ(Video.Dac[209].Blue, 0);
    for (int frame = 0; frame < 4; ++frame) {
        UpdateBigPsycoPalette(BigPsycoBandLayouts[0], 10);
    }
    EXPECT_EQ(BandLevels, (std::array<uint8_t, 3>{0, 0, 0}));
    for (int colour = 0; colour < 256; ++colour) {
        ExpectDac(uint8_t(colour), 0, 0, 0);
    }
}

// Dimming writes 15 to the three light entries whatever they held.
TEST_F(ColourEffectsTest, DimmingSetsTheThreeLightsTo15) {
    SetDacColour(6, {40, 1, 1});
    DimPsycoLights();
    ExpectDac(6, 15, 0, 0);
    ExpectDac(3, 0, 15, 0);
    ExpectDac(2, 15, 15, 0);
}

} // namespace
