#include "platform/sound/analog_speaker.h"

#include <algorithm>

#include "platform/sound/analog_output.h"

namespace {

__extension__ using Wide = unsigned __int128;

// The longest period channel 0 can have (a count of 65536): anything longer between two counts
// is a pause, not a sample period.
constexpr uint32_t LongestTimerCount = 65536;
// Below this the speaker's square wave is far above hearing; its mean stands for it.
constexpr uint32_t ShortestHeardSquare = 16;

// Whole timer clocks in a span of ticks, and the first tick at which `clocks` have passed.
uint64_t TimerClocksIn(uint64_t ticks) {
    return static_cast<uint64_t>(Wide{ticks} * TimerClockHz / AnalogTicksPerSecond);
}

uint64_t TicksForTimerClocks(uint64_t clocks) {
    return static_cast<uint64_t>((Wide{clocks} * AnalogTicksPerSecond + TimerClockHz - 1) /
                                 TimerClockHz);
}

// The timer's mode as it behaves: modes 6 and 7 are 2 and 3.
uint8_t TimerMode(int32_t mode) {
    return static_cast<uint8_t>(mode >= 6 ? mode - 4 : mode);
}

void ApplyCount(AnalogSpeaker& speaker, uint64_t time, uint32_t count, uint8_t mode) {
    const uint64_t period = time - speaker.CountTime;
    const bool periodic = speaker.Loaded && speaker.Mode == 0 && mode == 0 &&
                          time > speaker.CountTime &&
                          period <= TicksForTimerClocks(LongestTimerCount);
    speaker.HeldDuty = periodic;
    if (periodic) {
        const double periodClocks =
            static_cast<double>(period) * TimerClockHz / AnalogTicksPerSecond;
        const double on = (periodClocks - count) / periodClocks;
        speaker.Duty = static_cast<float>(std::clamp(on, 0.0, 1.0));
    }
    speaker.Loaded = true;
    speaker.Mode = mode;
    speaker.Count = count == 0 ? LongestTimerCount : count; // a count of 0 means 65536
    speaker.CountTime = time;
}

void PowerOn(AnalogOutput& a) {
    a.Speaker = AnalogSpeaker{};
}

bool Apply(AnalogOutput& a, const TapEvent& e, uint64_t time) {
    AnalogSpeaker& speaker = a.Speaker;
    switch (e.Source) {
    case TapSource::SpeakerCount:
        ApplyCount(speaker, time, static_cast<uint32_t>(e.Value), TimerMode(e.Extra));
        return true;
    case TapSource::SpeakerControl:
        speaker.Gate = (e.Value & 1) != 0;
        speaker.Data = (e.Value & 2) != 0;
        return true;
    case TapSource::SpeakerMode:
        speaker.Loaded = false;
        speaker.HeldDuty = false;
        speaker.Mode = TimerMode(e.Value);
        // Quirk: a control word alone is heard, as until a count is loaded the timer's output is
        // low in mode 0 and high in the other modes.
        speaker.IdleHigh = speaker.Mode != 0;
        return true;
    default:
        return false;
    }
}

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

StereoLevel Level(const AnalogOutput& a, uint64_t t) {
    const float level = SpeakerLevel(a.Speaker, t);
    return {level, level};
}

uint64_t NextChange(const AnalogOutput& a, uint64_t t) {
    const AnalogSpeaker& s = a.Speaker;
    if (!s.Data || !s.Loaded) {
        return AnalogNever;
    }
    uint64_t edge = AnalogNever;
    if (s.Mode == 0 && !s.HeldDuty) {
        const uint64_t end = s.CountTime + TicksForTimerClocks(s.Count);
        edge = t < end ? end : AnalogNever;
    } else if (s.Mode == 3 && s.Gate && s.Count >= ShortestHeardSquare) {
        const uint64_t clocks = TimerClocksIn(t - s.CountTime);
        const uint64_t into = clocks % s.Count;
        const uint32_t high = (s.Count + 1) / 2;
        const uint64_t next = clocks - into + (into < high ? high : s.Count);
        edge = s.CountTime + TicksForTimerClocks(next);
    }
    return edge == AnalogNever ? AnalogNever : std::max(edge, t + 1);
}

} // namespace

const AnalogModel AnalogSpeakerModel{PowerOn, Apply, Level, NextChange, nullptr, nullptr};
