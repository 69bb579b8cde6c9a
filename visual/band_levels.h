#pragma once
// The loudness of the bass, middle and treble parts of the spectrum, from the bar heights: what
// the Psyco lights and the Big Psyco palette show. Levels rise at once and fall by DecayStep.

#include <array>
#include <cstdint>

struct ColourEffectSettingsBlock {
    // Gains of the bass, middle and treble bands in 1/65536 (the Psyco page's sliders x 1024).
    uint16_t LowCalibration = 10000;
    uint16_t MidCalibration = 10000;
    uint16_t HighCalibration = 30000;
};

extern ColourEffectSettingsBlock ColourEffectSettings;

constexpr int BandCount = 3; // bass, middle, treble
constexpr uint8_t TopBandLevel = 63;

// Bass, middle and treble, 0..63, kept from frame to frame.
extern std::array<uint8_t, BandCount> BandLevels;

// How bars are read into bands: mono bars one by one, or stereo bar i as left bar i plus right
// bar i + 32.
enum class BandVariant : uint8_t { Mono, Stereo };

// The bands run from bar 1 (bar 0, the constant part, is never used) to BandEnds[0], then on to
// BandEnds[1] and BandEnds[2].
struct BandLayout {
    std::array<uint8_t, BandCount> BandEnds{};
    BandVariant Variant = BandVariant::Mono;
};

// Methods 2 to 5 take the same bands for the lights and Big Psyco; method 1 has its own.
constexpr BandLayout NarrowMonoBands = {{3, 20, 31}, BandVariant::Mono};
constexpr BandLayout NarrowStereoBands = {{3, 20, 31}, BandVariant::Stereo};

// The lights' bands for FftMethod 1..5.
constexpr std::array<BandLayout, 5> LightBandLayouts = {{{{4, 35, 63}, BandVariant::Mono},
                                                         NarrowMonoBands,
                                                         NarrowMonoBands,
                                                         NarrowStereoBands,
                                                         NarrowStereoBands}};

// Big Psyco's bands for FftMethod 1..5.
constexpr std::array<BandLayout, 5> BigPsycoBandLayouts = {{{{5, 40, 63}, BandVariant::Mono},
                                                            NarrowMonoBands,
                                                            NarrowMonoBands,
                                                            NarrowStereoBands,
                                                            NarrowStereoBands}};

// The layouts for the current FftMethod.
const BandLayout& CurrentLightBands();
const BandLayout& CurrentBigPsycoBands();

// Level of band 0..2 from BarHeights: the band's bars summed (16 bits) and doubled, unless
// `doubled` is off; times the band's calibration / 65536, at most 63; not below the band's
// last level less decayStep; not below `floor`. Stored in BandLevels and returned.
uint8_t UpdateBandLevel(int band, const BandLayout& layout, bool doubled, uint8_t floor,
                        uint8_t decayStep);

// Start-up: the calibrations' defaults, every band level 0.
void SetColourEffectDefaults();
