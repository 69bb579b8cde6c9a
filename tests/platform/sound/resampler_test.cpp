// Rate conversion: a steady level passes unchanged, the pass band is flat, everything above
// the host's Nyquist frequency is removed, and the stream does not depend on how it is cut.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sound/analog_output.h"
#include "platform/sound/resampler.h"

namespace {

// Interleaved stereo: a sine of `hz` on the left, its negative on the right.
std::vector<float> Sine(double hz, uint32_t rate, size_t frames, double amplitude = 0.5) {
    std::vector<float> out;
    for (size_t i = 0; i < frames; ++i) {
        const double x =
            amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
        out.push_back(static_cast<float>(x));
        out.push_back(static_cast<float>(-x));
    }
    return out;
}

// RMS level of one side from frame `from` on, in dB relative to a sine of amplitude 0.5.
double LevelDb(const std::vector<float>& frames, int side, size_t from) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from * 2 + side; i < frames.size(); i += 2, ++n) {
        sum += double{frames[i]} * frames[i];
    }
    return 20 * std::log10(std::sqrt(sum / static_cast<double>(n)) * std::sqrt(2.0) / 0.5);
}

std::vector<float> Convert(uint32_t in, uint32_t out, const std::vector<float>& input,
                           const ResamplerDesign& design = HostResampling) {
    Resampler r;
    EXPECT_TRUE(ConfigureResampler(r, in, out, design));
    std::vector<float> output;
    ResampleStereo(r, input, output);
    return output;
}

TEST(ResamplerTest, SteadyLevelPassesUnchanged) {
    // The last two have no short period of phases: their outputs blend rows of a table.
    const std::pair<uint32_t, uint32_t> rates[] = {{AnalogRate, 48000}, {AnalogRate, 44100},
                                                   {AnalogRate, 22050}, {22050, 48000},
                                                   {45454, 44100},      {44191, 48000}};
    for (const auto& [in, out] : rates) {
        std::vector<float> input;
        for (uint32_t i = 0; i < in / 4; ++i) {
            input.push_back(0.5f);
            input.push_back(-0.25f);
        }
        const std::vector<float> output = Convert(in, out, input);
        // Past the filter's delay (well under 10 ms), every frame is the level.
        for (size_t i = out / 100; i < output.size() / 2; ++i) {
            ASSERT_NEAR(output[2 * i], 0.5f, 4e-6) << in << " -> " << out << " frame " << i;
            ASSERT_NEAR(output[2 * i + 1], -0.25f, 4e-6) << in << " -> " << out << " frame " << i;
        }
    }
}

TEST(ResamplerTest, PassBandIsFlat) {
    const std::pair<uint32_t, double> cases[] = {
        {48000, 100}, {48000, 1000}, {48000, 15000}, {48000, 21500}, {44100, 19800}};
    for (const auto& [out, hz] : cases) {
        const std::vector<float> output =
            Convert(AnalogRate, out, Sine(hz, AnalogRate, AnalogRate / 2));
        EXPECT_NEAR(LevelDb(output, 0, out / 20), 0, 0.01) << out << " Hz out, tone " << hz;
        EXPECT_NEAR(LevelDb(output, 1, out / 20), 0, 0.01) << out << " Hz out, tone " << hz;
    }
}

TEST(ResamplerTest, EverythingAboveTheHostNyquistIsRemoved) {
    // Tones from just above half the host rate up to near the input's own limit; none may come
    // back folded into the host's band.
    const std::pair<uint32_t, double> cases[] = {
        {48000, 24200}, {48000, 30000}, {48000, 47000}, {48000, 72000}, {48000, 95000},
        {44100, 22200}, {44100, 26000}, {44100, 60000}, {44191, 22200}, {44191, 30000}};
    for (const auto& [out, hz] : cases) {
        const std::vector<float> output =
            Convert(AnalogRate, out, Sine(hz, AnalogRate, AnalogRate / 2));
        EXPECT_LT(LevelDb(output, 0, out / 20), -75) << out << " Hz out, tone " << hz;
    }
}

TEST(ResamplerTest, OutputKeepsCountWithTheInputAcrossCalls) {
    const std::vector<float> input = Sine(3000, AnalogRate, 20000);
    const std::vector<float> whole = Convert(AnalogRate, 44100, input);
    // ceil(20000 x 44100 / 192000) = ceil(4593.75)
    EXPECT_EQ(whole.size() / 2, 4594u);

    Resampler r;
    ASSERT_TRUE(ConfigureResampler(r, AnalogRate, 44100));
    std::vector<float> pieces;
    size_t at = 0, size = 1;
    while (at < input.size() / 2) {
        const size_t n = std::min(size, input.size() / 2 - at);
        ResampleStereo(r, std::span<const float>(input).subspan(at * 2, n * 2), pieces);
        at += n;
        size = size * 7 % 613 + 1; // uneven pieces, a single frame among them
    }
    ASSERT_EQ(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_EQ(pieces[i], whole[i]) << i;
    }

    // 1 ms of the analog rate is exactly 48 frames at 48 kHz.
    Resampler ms;
    ASSERT_TRUE(ConfigureResampler(ms, AnalogRate, 48000));
    std::vector<float> out;
    EXPECT_EQ(ResampleStereo(ms, std::vector<float>(192 * 2, 0.0f), out), 48u);
    EXPECT_EQ(ResampleStereo(ms, std::vector<float>(192 * 2, 0.0f), out), 48u);
}

// A centred stream puts output n at input position n x in / out itself: a tone comes out as
// the same tone sampled at the output rate, in phase, whatever the ratio.
TEST(ResamplerTest, CentredStreamIsTheToneSampledAtTheOutputRate) {
    struct ToneCase {
        uint32_t In, Out;
        double Hz;
        ResamplerDesign Design;
    };
    constexpr ResamplerDesign Shorter{.AliasFreePassBand = true};
    const ToneCase cases[] = {
        {45454, 44100, 1000, Shorter},  {45454, 44100, 19000, Shorter},
        {44191, 48000, 15000, Shorter}, {18078, 44100, 7000, Shorter},
        {43478, 8000, 3000, Shorter},   {AnalogRate, 48000, 20000, HostResampling},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.In << " -> " << c.Out << ", tone " << c.Hz);
        Resampler r;
        ASSERT_TRUE(ConfigureResampler(r, c.In, c.Out, c.Design));
        CentreResampler(r);
        std::vector<float> output;
        ResampleStereo(r, Sine(c.Hz, c.In, c.In / 4), output);
        const size_t expected = (size_t{c.In / 4 - r.Delay} * c.Out + c.In - 1) / c.In;
        ASSERT_EQ(output.size() / 2, expected);
        // Past the start, where the filter still reaches into the silence before the tone.
        double error = 0;
        size_t n = 0;
        for (size_t i = c.Out / 100; i < expected; ++i, ++n) {
            const double ideal = 0.5 * std::sin(2 * std::numbers::pi * c.Hz * i / c.Out);
            error += (output[2 * i] - ideal) * (output[2 * i] - ideal);
            error += (output[2 * i + 1] + ideal) * (output[2 * i + 1] + ideal);
        }
        const double errorDb = 10 * std::log10(error / (2.0 * n) / (0.5 * 0.5 / 2));
        EXPECT_LT(errorDb, -70);
    }
}

TEST(ResamplerTest, RefusesNoRateButNothing) {
    Resampler r;
    EXPECT_FALSE(ConfigureResampler(r, 0, 48000));
    EXPECT_FALSE(ConfigureResampler(r, AnalogRate, 0));
    std::vector<float> out;
    EXPECT_EQ(ResampleStereo(r, std::vector<float>(8, 0.0f), out), 0u);
}

} // namespace
