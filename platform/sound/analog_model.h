#pragma once
// What every analog model of an emulated output provides to the analog stage
// (analog_output.h). A model turns the events of its device, taken from the machine's record
// (machine_taps.h), into the level the device puts out, which holds between events and, for a
// device that makes edges of its own (the speaker's pulses, a running FM operator), between
// those edges. The stage sums the models' levels into one stereo signal at AnalogRate.
//
// Every level is what the device puts out, including its resting level (a DAC at byte 0x80 is
// 0.5); the output coupling (audio_filters.h) removes the steady part before the host plays it.

#include <cstdint>
#include <limits>

#include "platform/machine/machine.h"
#include "platform/machine/machine_taps.h"

struct AnalogOutput;

constexpr uint32_t AnalogRate = 192000;
// Emulated time is kept in thirds of a nanosecond here, so that AnalogRate's sample period is a
// whole number of them ("ticks").
constexpr uint64_t AnalogTicksPerNs = 3;
constexpr uint64_t AnalogTicksPerSecond = AnalogTicksPerNs * 1'000'000'000;
constexpr uint64_t AnalogTicksPerSample = AnalogTicksPerSecond / AnalogRate;
// A level that never changes by itself.
constexpr uint64_t AnalogNever = std::numeric_limits<uint64_t>::max();

// How long a printer port must be written without the device that used it before the wiring
// counts as changed (the Stereo-In-One unplugged, LPT2's DAC back on the left speaker).
constexpr uint64_t PlugSwitchNs = 5'000'000;
constexpr uint64_t PlugSwitchTicks = PlugSwitchNs * AnalogTicksPerNs;
// One step of an 8-bit converter on a printer port, whose output runs from 0 towards 1.
constexpr float PrinterDacStep = 1.0f / 256;

struct StereoLevel {
    float Left = 0, Right = 0;
};

// A table of routines, one per model. Each works on its own part of the stage's record and may
// read the others' parts (the FM output goes through the card's mixer, for example).
struct AnalogModel {
    // The device's power-on state. The stage has set the machine's facts (its card generation
    // and printer ports) before.
    void (*PowerOn)(AnalogOutput& analog);
    // One recorded event at its time in ticks; a model ignores the events of other devices
    // unless they change how its own device is wired. True when the model's level may have
    // changed by it (also through another model's state that it reads): only then is the
    // level asked for again.
    bool (*Apply)(AnalogOutput& analog, const TapEvent& event, uint64_t ticks);
    // The level at a time in ticks, 0..1 for a unipolar device, -1..1 for the card.
    StereoLevel (*Level)(const AnalogOutput& analog, uint64_t ticks);
    // The first time after `ticks` at which the level changes without an event; null for a
    // device whose level changes only at events.
    uint64_t (*NextChange)(const AnalogOutput& analog, uint64_t ticks);
    // What stands between the device and the speakers (the Pro's output filter), given the mean
    // level over one output sample, once per sample; null for a device heard as it is.
    StereoLevel (*Filter)(AnalogOutput& analog, StereoLevel mean);
    // That filter as if its input had rested at `level` for ever (joining a running machine).
    void (*SettleFilter)(AnalogOutput& analog, StereoLevel level);
};
