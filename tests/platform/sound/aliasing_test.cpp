// What the host hears of a device playing a tone: the tone, the images that belong to the
// device (an unfiltered DAC's mirror images below the host's Nyquist frequency) and its own
// quantisation, and nothing folded back by the conversion to the host's rate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sound/analog_output.h"
#include "platform/sound/resampler.h"
#include "support/spectrum.h"

namespace {

constexpr uint32_t HostRate = 48000;
constexpr size_t SpectrumSize = 32768;

struct ToneCase {
    const char* What;
    bool Card;      // the card's DSP; otherwise the DAC on the first printer port
    int Bits;       // 16 or 8
    double Rate;    // the device's sample rate
    int Period;     // samples after which the tone's samples repeat
    int Cycles;     // cycles of the tone in that period
    double ImageDb; // the device's image of the tone below the host's Nyquist frequency,
                    // relative to the tone (0 when it has none there)
};

void PrintTo(const ToneCase& c, std::ostream* out) {
    *out << c.What;
}

// The right side of the host's sound: the tone at 90% of full scale, for 0.8 s.
std::vector<float> PlayTone(const ToneCase& c) {
    MachineConfig config;
    config.CardPresent = c.Card;
    AnalogOutput analog;
    ResetAnalogOutput(analog, config);
    std::vector<TapEvent> events;
    const uint64_t lengthNs = 800'000'000;
    for (uint64_t k = 0;; ++k) {
        const auto ns = static_cast<uint64_t>(std::llround(static_cast<double>(k) * 1e9 / c.Rate));
        if (ns >= lengthNs) {
            break;
        }
        const double x = 0.9 * std::sin(2 * std::numbers::pi * c.Cycles *
                                        static_cast<double>(k % c.Period) / c.Period);
        if (!c.Card) {
            const auto byte = static_cast<int32_t>(std::lround(127.5 + 127.5 * x));
            events.push_back({ns, TapSource::LptData, 0, 0, byte, 0});
        } else if (c.Bits == 8) {
            const auto byte = static_cast<int32_t>(std::lround(127.5 + 127.5 * x));
            events.push_back({ns, TapSource::DspSample, 0, 2, (byte - 128) * 256, byte});
        } else {
            const auto word = static_cast<int32_t>(std::lround(32767 * x));
            events.push_back({ns, TapSource::DspSample, 0, 2, word, word});
        }
    }
    if (c.Card && c.Bits == 8) {
        events.insert(events.begin(), TapEvent{0, TapSource::DspSpeaker, 0, 2, 1, 0});
    }
    QueueAnalogEvents(analog, events);
    std::vector<float> internal;
    RenderAnalogOutput(analog, lengthNs, internal);
    Resampler resampler;
    EXPECT_TRUE(ConfigureResampler(resampler, AnalogRate, HostRate));
    std::vector<float> host;
    ResampleStereo(resampler, internal, host);
    std::vector<float> right;
    for (size_t i = host.size() - 2 * SpectrumSize + 1; i < host.size(); i += 2) {
        right.push_back(host[i]);
    }
    return right;
}

class AliasingTest : public testing::TestWithParam<ToneCase> {};

TEST_P(AliasingTest, NothingFoldsBackIntoTheBandTheHostPlays) {
    const ToneCase& c = GetParam();
    const std::vector<double> db = SpectrumDb(PlayTone(c), SpectrumSize);
    const double binHz = static_cast<double>(HostRate) / SpectrumSize;
    const double toneHz = c.Rate * c.Cycles / c.Period;
    const double grid = c.Rate / c.Period; // everything the device itself makes lies on it
    auto levelNear = [&](double hz) {
        const auto centre = static_cast<size_t>(std::lround(hz / binHz));
        double level = -400;
        for (size_t k = centre - 3; k <= centre + 3; ++k) {
            level = std::max(level, db[k]);
        }
        return level;
    };
    // The tone, lowered as the device's hold lowers it; a printer-port DAC swings 0..1, not
    // -1..1.
    const double hold =
        std::sin(std::numbers::pi * toneHz / c.Rate) / (std::numbers::pi * toneHz / c.Rate);
    const double tone = levelNear(toneHz);
    EXPECT_NEAR(tone, 20 * std::log10(0.9 * hold * (c.Card ? 1.0 : 0.5)), 0.5) << "the tone itself";
    if (c.ImageDb != 0) {
        EXPECT_NEAR(levelNear(c.Rate - toneHz) - tone, c.ImageDb, 1.0) << "the device's image";
    }
    // Away from the device's own frequencies the spectrum holds nothing but the floor.
    double worst = -400, worstHz = 0;
    for (size_t k = 1; k < db.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        const double off = std::fabs(hz - grid * std::round(hz / grid));
        if (off > 8 * binHz && db[k] - tone > worst) {
            worst = db[k] - tone;
            worstHz = hz;
        }
    }
    EXPECT_LT(worst, -90.0) << "a spur at " << worstHz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AliasingTest,
    testing::Values(
        // "SB 16 ASP Stereo" at its highest rate: 10 kHz, no image below 24 kHz.
        ToneCase{"SB 16 at 45454 Hz", true, 16, 45454, 50, 11, 0},
        // "DAC on LPT" at timer divisor 27: 10 kHz.
        ToneCase{"LPT DAC at 44192 Hz", false, 8, 1193182.0 / 27, 31, 7, 0},
        // An 8-bit card at 22222 Hz: 5 kHz and its image at 17 kHz, which the DAC's hold
        // lowers by sinc(17.2 / 22.2) / sinc(5.0 / 22.2) = -10.7 dB.
        ToneCase{"Sound Blaster at 22222 Hz", true, 8, 1e6 / 45, 40, 9, -10.7}),
    [](const testing::TestParamInfo<ToneCase>& info) {
        std::string name = info.param.What;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

} // namespace
