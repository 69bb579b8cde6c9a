// Rebuilding the machine's outputs as sound. Every device's output is a level that holds
// between events (or, for the speaker's pulses and a running FM operator, between edges the
// device itself makes), so each sample is the exact average of the summed levels over its
// period: a level held for part of a sample counts for that part, and no edge is moved to a
// sample boundary.

#include "platform/analog_output.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

__extension__ using Wide = unsigned __int128;

constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();
constexpr uint64_t TicksPerSecond = AnalogTicksPerNs * 1'000'000'000;
constexpr uint64_t PlugSwitchTicks = PlugSwitchNs * AnalogTicksPerNs;
// The longest period channel 0 can have (a count of 65536): anything longer between two counts
// is a pause, not a sample period.
constexpr uint32_t LongestTimerCount = 65536;
// Below this the speaker's square wave is far above hearing; its mean stands for it.
constexpr uint32_t ShortestHeardSquare = 16;
constexpr float DacStep = 1.0f / 256;
constexpr float DspFullScale = 32768;
constexpr float FmStepDb = 0.75f;
constexpr uint32_t FmPhaseBits = 20;
constexpr uint32_t FmSineBits = 10; // the chip looks its sine up with the phase's top 10 bits
constexpr uint32_t FmPhaseMask = (1u << FmPhaseBits) - 1;

constexpr uint8_t Left = 0, Right = 1, Both = 2;

struct Stereo {
    float Left = 0, Right = 0;
};

uint64_t Ticks(const TapEvent& e) {
    return e.Time * AnalogTicksPerNs;
}

// Time from `since` to `now`; none when an event recorded a little behind another comes later.
uint64_t Elapsed(uint64_t now, uint64_t since) {
    return now > since ? now - since : 0;
}

// Whole timer clocks in a span of ticks, and the first tick at which `clocks` have passed.
uint64_t TimerClocksIn(uint64_t ticks) {
    return static_cast<uint64_t>(Wide{ticks} * TimerClockHz / TicksPerSecond);
}

uint64_t TicksForTimerClocks(uint64_t clocks) {
    return static_cast<uint64_t>((Wide{clocks} * TicksPerSecond + TimerClockHz - 1) / TimerClockHz);
}

// The FM chip's sample number at a time, and the time at which a sample number starts.
uint64_t FmSampleAt(uint64_t ticks) {
    return static_cast<uint64_t>(Wide{ticks} * FmClockHz /
                                 (Wide{FmClocksPerSample} * TicksPerSecond));
}

uint64_t FmSampleStart(uint64_t sample) {
    const Wide span = Wide{FmClocksPerSample} * TicksPerSecond;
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

// The timer's mode as it behaves: modes 6 and 7 are 2 and 3.
uint8_t TimerMode(int32_t mode) {
    return static_cast<uint8_t>(mode >= 6 ? mode - 4 : mode);
}

void ApplySpeakerCount(AnalogSpeaker& speaker, uint64_t time, uint32_t count, uint8_t mode) {
    const uint64_t period = time - speaker.CountTime;
    const bool periodic = speaker.Loaded && speaker.Mode == 0 && mode == 0 &&
                          time > speaker.CountTime &&
                          period <= TicksForTimerClocks(LongestTimerCount);
    speaker.HeldDuty = periodic;
    if (periodic) {
        const double periodClocks = static_cast<double>(period) * TimerClockHz / TicksPerSecond;
        const double on = (periodClocks - count) / periodClocks;
        speaker.Duty = static_cast<float>(std::clamp(on, 0.0, 1.0));
    }
    speaker.Loaded = true;
    speaker.Mode = mode;
    speaker.Count = count == 0 ? LongestTimerCount : count; // a count of 0 means 65536
    speaker.CountTime = time;
}

void ApplyStereoInOne(AnalogPrinterPort& port, uint64_t time, uint8_t side, uint8_t value) {
    port.StereoInOne = true;
    port.LastLatch = time;
    port.Latches[side & 1] = value;
}

void ApplyEvent(AnalogOutput& a, const TapEvent& e) {
    const uint64_t time = Ticks(e);
    switch (e.Source) {
    case TapSource::DspSample: {
        const float level = static_cast<float>(e.Value) / DspFullScale;
        if (e.Channel == Both) {
            a.DspHeld = {level, level};
        } else {
            a.DspHeld[e.Channel & 1] = level;
        }
        a.SbPlusDac = false; // the card plays as a card again
        return;
    }
    case TapSource::DspDirect: {
        const float level = static_cast<float>(e.Value) / DspFullScale;
        a.DspHeld = {level, level};
        a.SbPlusDac = true;
        a.LastDirect = time;
        return;
    }
    case TapSource::DspSpeaker:
        a.DspSpeakerOn = e.Value != 0;
        return;
    case TapSource::DspReset:
        a.DspHeld = {};
        return;
    case TapSource::LptData: {
        AnalogPrinterPort& port = a.Printer[e.Unit & 1];
        port.Data = static_cast<uint8_t>(e.Value);
        if (port.StereoInOne && Elapsed(time, port.LastLatch) > PlugSwitchTicks) {
            port.StereoInOne = false;
        }
        if ((e.Unit & 1) == 1 && a.SbPlusDac && Elapsed(time, a.LastDirect) > PlugSwitchTicks) {
            a.SbPlusDac = false;
        }
        return;
    }
    case TapSource::StereoInOne:
        return ApplyStereoInOne(a.Printer[e.Unit & 1], time, e.Channel,
                                static_cast<uint8_t>(e.Value));
    case TapSource::SpeakerCount:
        return ApplySpeakerCount(a.Speaker, time, static_cast<uint32_t>(e.Value),
                                 TimerMode(e.Extra));
    case TapSource::SpeakerControl:
        a.Speaker.Gate = (e.Value & 1) != 0;
        a.Speaker.Data = (e.Value & 2) != 0;
        return;
    case TapSource::SpeakerMode:
        a.Speaker.Loaded = false;
        a.Speaker.HeldDuty = false;
        a.Speaker.Mode = TimerMode(e.Value);
        a.Speaker.IdleHigh = a.Speaker.Mode != 0;
        return;
    case TapSource::FmLevel:
        if (e.Channel == 0) { // channel 0's first operator, the one that sounds
            a.Fm.Gain = std::pow(10.0f, -FmStepDb * static_cast<float>(e.Value & 63) / 20);
        }
        return;
    case TapSource::FmFrequency:
        a.Fm.Phase = static_cast<uint32_t>(e.Value) & FmPhaseMask;
        a.Fm.Step = static_cast<uint32_t>(e.Extra);
        a.Fm.PhaseTime = time;
        return;
    case TapSource::MixerWrite:
        return ApplyMixerWrite(a.Mixer, a.Card, e.Channel, static_cast<uint8_t>(e.Value));
    case TapSource::MachineReset:
        return; // handled where events are queued
    }
}

// The speaker's level at time t (0 off, 1 on) and the next time it changes by itself.
float SpeakerLevel(const AnalogSpeaker& s, uint64_t t) {
    if (!s.Data) {
        return 0;
    }
    if (!s.Loaded) {
        return s.IdleHigh ? 1.0f : 0.0f; // no count yet
    }
    if (s.Mode == 0) {
        if (s.HeldDuty) {
            return s.Duty;
        }
        return t - s.CountTime < TicksForTimerClocks(s.Count) ? 0.0f : 1.0f;
    }
    if (s.Mode == 3 && s.Gate) {
        const uint32_t high = (s.Count + 1) / 2; // an odd count is high one clock longer
        if (s.Count < ShortestHeardSquare) {
            return static_cast<float>(high) / static_cast<float>(s.Count);
        }
        return TimerClocksIn(t - s.CountTime) % s.Count < high ? 1.0f : 0.0f;
    }
    return 1;
}

uint64_t SpeakerChange(const AnalogSpeaker& s, uint64_t t) {
    if (!s.Data || !s.Loaded) {
        return Never;
    }
    uint64_t edge = Never;
    if (s.Mode == 0 && !s.HeldDuty) {
        const uint64_t end = s.CountTime + TicksForTimerClocks(s.Count);
        edge = t < end ? end : Never;
    } else if (s.Mode == 3 && s.Gate && s.Count >= ShortestHeardSquare) {
        const uint64_t clocks = TimerClocksIn(t - s.CountTime);
        const uint64_t into = clocks % s.Count;
        const uint32_t high = (s.Count + 1) / 2;
        const uint64_t next = clocks - into + (into < high ? high : s.Count);
        edge = s.CountTime + TicksForTimerClocks(next);
    }
    return edge == Never ? Never : std::max(edge, t + 1);
}

float FmLevel(const AnalogFm& fm, uint64_t t) {
    const uint64_t samples = fm.Step == 0 ? 0 : FmSampleAt(t) - FmSampleAt(fm.PhaseTime);
    const auto phase = static_cast<uint32_t>((fm.Phase + fm.Step * samples) & FmPhaseMask);
    return FmSine()[phase >> (FmPhaseBits - FmSineBits)] * fm.Gain;
}

uint64_t FmChange(const AnalogFm& fm, uint64_t t) {
    if (fm.Step == 0) {
        return Never;
    }
    return std::max(FmSampleStart(FmSampleAt(t) + 1), t + 1);
}

// The card's output per side, before its output filter.
Stereo CardLevel(const AnalogOutput& a) {
    const bool muted = a.Card != CardGeneration::Sb16 && !a.DspSpeakerOn;
    if (muted) {
        return {};
    }
    const CardMixerGains& m = a.Mixer;
    const float left = a.DspHeld[0] * m.Voice[0] * m.Master[0];
    if (a.SbPlusDac) {
        return {left, 0}; // wired to the left speaker only
    }
    return {left, a.DspHeld[1] * m.Voice[1] * m.Master[1]};
}

// Everything else: FM, speaker and the printer ports.
Stereo OtherLevel(const AnalogOutput& a, uint64_t t) {
    const float fm = FmLevel(a.Fm, t);
    const float speaker = SpeakerLevel(a.Speaker, t);
    Stereo level{fm * a.Mixer.Fm[0] * a.Mixer.Master[0] + speaker,
                 fm * a.Mixer.Fm[1] * a.Mixer.Master[1] + speaker};
    const bool onePort = a.PrinterPresent[0] != a.PrinterPresent[1];
    for (size_t unit = 0; unit < a.Printer.size(); ++unit) {
        if (!a.PrinterPresent[unit]) {
            continue; // nothing to plug a device into
        }
        const AnalogPrinterPort& port = a.Printer[unit];
        const float dac = port.Data * DacStep;
        if (port.StereoInOne) {
            level.Left += port.Latches[0] * DacStep;
            level.Right += port.Latches[1] * DacStep;
        } else if (onePort) {
            level.Left += a.SbPlusDac ? 0 : dac; // with the card on the left, the DAC is right
            level.Right += dac;
        } else if (unit == 0) {
            level.Right += dac;
        } else if (!a.SbPlusDac) {
            level.Left += dac;
        }
    }
    return level;
}

// One output frame from the mean levels of a sample: the card's through its output filter.
void PushFrame(AnalogOutput& a, Stereo card, Stereo other, std::vector<float>& frames) {
    if (a.Card == CardGeneration::SbPro) {
        // On a Pro the filter runs all the time, so switching it keeps its state continuous.
        const float left = FilterLowPass(a.OutputFilter, 0, card.Left);
        const float right = FilterLowPass(a.OutputFilter, 1, card.Right);
        if (a.Mixer.OutputFilter) {
            card = {left, right};
        }
    }
    frames.push_back(card.Left + other.Left);
    frames.push_back(card.Right + other.Right);
}

void PowerOnDevices(AnalogOutput& a) {
    a.DspHeld = {};
    a.DspSpeakerOn = false;
    a.Mixer = PowerOnMixerGains(a.Card);
    a.SbPlusDac = false;
    a.LastDirect = 0;
    a.Printer = {};
    a.Speaker = AnalogSpeaker{};
    a.Fm = AnalogFm{};
}

} // namespace

void ResetAnalogOutput(AnalogOutput& analog, const MachineConfig& config) {
    analog.Card = GenerationOf(config);
    for (size_t unit = 0; unit < analog.PrinterPresent.size(); ++unit) {
        analog.PrinterPresent[unit] = config.PrinterPorts[unit] != 0;
    }
    analog.Position = 0;
    analog.Pending.clear();
    PowerOnDevices(analog);
    ConfigureLowPass(analog.OutputFilter, ProFilterHz, AnalogRate);
}

void QueueAnalogEvents(AnalogOutput& analog, std::span<const TapEvent> events) {
    std::vector<TapEvent>& pending = analog.Pending;
    size_t sorted = pending.size();
    auto orderNew = [&pending, &sorted] {
        auto byTime = [](const TapEvent& x, const TapEvent& y) { return x.Time < y.Time; };
        const auto middle = pending.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::stable_sort(middle, pending.end(), byTime);
        std::inplace_merge(pending.begin(), middle, pending.end(), byTime);
        sorted = pending.size();
    };
    for (const TapEvent& e : events) {
        if (e.Source == TapSource::MachineReset) {
            // What happened before the reset is wiped out by it.
            pending.clear();
            sorted = 0;
            PowerOnDevices(analog);
            analog.Position = 0;
            continue;
        }
        pending.push_back(e);
    }
    orderNew();
}

void SkipAnalogOutput(AnalogOutput& analog, uint64_t ns) {
    const uint64_t until = ns * AnalogTicksPerNs;
    size_t next = 0;
    while (next < analog.Pending.size() && Ticks(analog.Pending[next]) <= until) {
        ApplyEvent(analog, analog.Pending[next++]);
    }
    analog.Pending.erase(analog.Pending.begin(),
                         analog.Pending.begin() + static_cast<std::ptrdiff_t>(next));
    analog.Position = std::max(analog.Position, until);
    const Stereo card = CardLevel(analog);
    PrimeLowPass(analog.OutputFilter, 0, card.Left);
    PrimeLowPass(analog.OutputFilter, 1, card.Right);
}

std::array<float, 2> AnalogOutputLevel(const AnalogOutput& analog) {
    const Stereo card = CardLevel(analog);
    const Stereo other = OtherLevel(analog, analog.Position);
    return {card.Left + other.Left, card.Right + other.Right};
}

size_t RenderAnalogOutput(AnalogOutput& analog, uint64_t ns, std::vector<float>& frames) {
    const uint64_t until = ns * AnalogTicksPerNs;
    if (until <= analog.Position) {
        return 0;
    }
    const uint64_t count = (until - analog.Position) / AnalogTicksPerSample;
    const std::vector<TapEvent>& pending = analog.Pending;
    size_t next = 0;
    auto applyDue = [&](uint64_t t) {
        while (next < pending.size() && Ticks(pending[next]) <= t) {
            ApplyEvent(analog, pending[next++]);
        }
    };
    // The first time after t at which a level may change: an event or an edge of its own.
    auto nextChange = [&](uint64_t t) {
        const uint64_t event = next < pending.size() ? Ticks(pending[next]) : Never;
        return std::min({event, SpeakerChange(analog.Speaker, t), FmChange(analog.Fm, t)});
    };
    for (uint64_t i = 0; i < count;) {
        const uint64_t start = analog.Position;
        applyDue(start);
        const uint64_t change = nextChange(start);
        if (change - start >= AnalogTicksPerSample) {
            // Nothing changes for a run of whole samples: they all hold the levels of now.
            const uint64_t run = std::min((change - start) / AnalogTicksPerSample, count - i);
            const Stereo card = CardLevel(analog);
            const Stereo other = OtherLevel(analog, start);
            for (uint64_t k = 0; k < run; ++k) {
                PushFrame(analog, card, other, frames);
            }
            analog.Position += run * AnalogTicksPerSample;
            i += run;
            continue;
        }
        // Levels change within this sample: each counts for the part of it that it holds.
        const uint64_t end = start + AnalogTicksPerSample;
        double card[2] = {0, 0}, other[2] = {0, 0};
        for (uint64_t t = start; t < end;) {
            applyDue(t);
            const uint64_t stop = std::min(end, nextChange(t));
            const auto span = static_cast<double>(stop - t);
            const Stereo c = CardLevel(analog);
            const Stereo o = OtherLevel(analog, t);
            card[0] += c.Left * span;
            card[1] += c.Right * span;
            other[0] += o.Left * span;
            other[1] += o.Right * span;
            t = stop;
        }
        constexpr auto Period = static_cast<double>(AnalogTicksPerSample);
        PushFrame(
            analog, {static_cast<float>(card[0] / Period), static_cast<float>(card[1] / Period)},
            {static_cast<float>(other[0] / Period), static_cast<float>(other[1] / Period)}, frames);
        analog.Position = end;
        ++i;
    }
    analog.Pending.erase(analog.Pending.begin(),
                         analog.Pending.begin() + static_cast<std::ptrdiff_t>(next));
    return static_cast<size_t>(count);
}
