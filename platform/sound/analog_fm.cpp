/*
 * Models the FM chip's audible output as one AnalogModel. Apply turns tap events into a gain, a
 * phase and a per-sample phase step in a.Fm. Level advances that phase by whole chip samples since
 * PhaseTime, looks it up in a sine table, and scales it by the card mixer's FM and master gains.
 * NextChange reports the next chip-sample boundary, since the level only moves there.
 */
#include "platform/sound/analog_fm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/sound/analog_output.h"

namespace {

__extension__ using Wide = unsigned __int128;

constexpr float FmStepDb = 0.75f;
constexpr uint32_t FmPhaseBits = 20;
constexpr uint32_t FmSineBits = 10; // the chip looks its sine up with the phase's top 10 bits
constexpr uint32_t FmPhaseMask = (1u << FmPhaseBits) - 1;

// The chip's sample number at a time, and the time at which a sample number starts.
uint64_t FmSampleAt(uint64_t ticks) {
    return static_cast<uint64_t>(Wide{ticks} * FmClockHz /
                                 (Wide{FmClocksPerSample} * AnalogTicksPerSecond));
}

uint64_t FmSampleStart(uint64_t sample) {
    const Wide span = Wide{FmClocksPerSample} * AnalogTicksPerSecond;
    // Rounded up: the first whole tick at which the sample has begun.
    return static_cast<uint64_t>((Wide{sample} * span + FmClockHz - 1) / FmClockHz);
}

const std::array<float, 1u << FmSineBits>& FmSine() {
    static const auto table = [] {
        std::array<float, 1u << FmSineBits> sine{};
        for (size_t i = 0; i < sine.size(); ++i) {
            sine[i] = static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) /
                                                  static_cast<double>(sine.size())));
        }
        return sine;
    }();
    return table;
}

void PowerOn(AnalogOutput& a) {
    a.Fm = AnalogFm{};
}

bool Apply(AnalogOutput& a, const TapEvent& e, uint64_t time) {
    if (e.Source == TapSource::FmLevel && e.Channel == 0) {
        // Channel 0's first operator, the one that sounds.
        a.Fm.Gain = std::pow(10.0f, -FmStepDb * static_cast<float>(e.Value & 63) / 20);
        return true;
    }
    if (e.Source == TapSource::FmFrequency) {
        // Level advances the phase from here, counting from PhaseTime.
        a.Fm.Phase = static_cast<uint32_t>(e.Value) & FmPhaseMask;
        a.Fm.Step = static_cast<uint32_t>(e.Extra);
        a.Fm.PhaseTime = time;
        return true;
    }
    // Level reads a.Card.Mixer, so mixer writes change this output too.
    return e.Source == TapSource::MixerWrite; // the card's FM and master volumes
}

StereoLevel Level(const AnalogOutput& a, uint64_t t) {
    const AnalogFm& fm = a.Fm;
    const uint64_t samples = fm.Step == 0 ? 0 : FmSampleAt(t) - FmSampleAt(fm.PhaseTime);
    // Unsigned wrap-around is harmless because of the 20-bit mask. The top 10 bits index the
    // table, so phase 0x40000 gives entry 256, which is sin(pi/2) = 1.
    const auto phase = static_cast<uint32_t>((fm.Phase + fm.Step * samples) & FmPhaseMask);
    const float level = FmSine()[phase >> (FmPhaseBits - FmSineBits)] * fm.Gain;
    const CardMixerGains& m = a.Card.Mixer;
    return {level * m.Fm[0] * m.Master[0], level * m.Fm[1] * m.Master[1]};
}

uint64_t NextChange(const AnalogOutput& a, uint64_t t) {
    if (a.Fm.Step == 0) {
        return AnalogNever;
    }
    // The max with t+1 keeps the caller moving forward even if rounding puts the boundary at or
    // before t.
    return std::max(FmSampleStart(FmSampleAt(t) + 1), t + 1);
}

} // namespace

const AnalogModel AnalogFmModel{PowerOn, Apply, Level, NextChange, nullptr, nullptr};
