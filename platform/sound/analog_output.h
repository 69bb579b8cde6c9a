#pragma once
// The analog side of the emulated machine: what a listener hears from the devices the program
// drives, rebuilt from the machine's record of every value each output received
// (machine_taps.h) and summed into one stereo signal at AnalogRate.
//
// Each device is heard the way it makes sound, and nothing is added; one analog model per
// device (analog_model.h) says how: the card's DSP through its mixer and filter
// (analog_card.h), the printer-port DACs (analog_printer_dac.h), the Stereo-In-One
// (analog_stereo_in_one.h), the PC speaker (analog_speaker.h) and the FM chip (analog_fm.h).
// Every change of a level is a band-limited step at the exact time it happens
// (band_limited_step.h), so no edge is moved to a sample boundary and nothing the host cannot
// play folds back into what it plays. The steps reach BlepHalfWidth samples to each side of
// their time, so the sound comes out that many samples (31 us) after the events that make it.
//
// Threads: a record is used by one thread at a time (the machine thread, or a test).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/machine/machine_control.h"
#include "platform/machine/machine_taps.h"
#include "platform/sound/analog_card.h"
#include "platform/sound/analog_fm.h"
#include "platform/sound/analog_model.h"
#include "platform/sound/analog_printer_dac.h"
#include "platform/sound/analog_speaker.h"
#include "platform/sound/analog_stereo_in_one.h"
#include "platform/sound/band_limited_step.h"

constexpr size_t AnalogModelCount = 5;
// The sum is built in rings of its own for each model with a filter (the card's) and one ring
// for all the others, which are heard as they are.
constexpr size_t AnalogRingCount = 2;
// Output samples in the making: those a step made now can still reach, behind and ahead.
constexpr size_t AnalogRingSamples = 16;
static_assert(AnalogRingSamples >= BlepTaps + 1);

struct AnalogOutput {
    // The machine's facts: its card and which printer ports it has.
    CardGeneration Generation = CardGeneration::Sb16;
    std::array<bool, 2> PrinterPresent{true, true};
    // Emulated time of the next sample to take, in ticks.
    uint64_t Position = 0;
    // Events not yet applied, in time order.
    std::vector<TapEvent> Pending;

    // The band-limited sum: each model's level now, each ring's (the sum of its models'), and
    // each ring's samples being built, by their number modulo AnalogRingSamples. Samples up to
    // Taken - 1 hold their plain level and every step made so far; the oldest BlepHalfWidth of
    // them are finished when the next is taken, and the oldest of those goes out.
    std::array<StereoLevel, AnalogModelCount> Current{};
    std::array<StereoLevel, AnalogRingCount> RingLevel{};
    std::array<std::array<StereoLevel, AnalogRingSamples>, AnalogRingCount> Ring{};
    uint64_t Taken = 0;
    // The latest time a change was applied at, in ticks: a change recorded behind it happens
    // there.
    uint64_t LastChange = 0;
    // The models' levels may differ from Current without a change having been made (a machine
    // reset): the next rendering compares them first.
    bool LevelsStale = false;

    // Each model's own state.
    AnalogCard Card;
    AnalogPrinterDacs PrinterDacs;
    std::array<AnalogStereoInOne, 2> StereoInOne; // per printer port
    AnalogSpeaker Speaker;
    AnalogFm Fm;
};

// Power-on state of every output, for a machine so configured (its card and printer ports); the
// next sample starts at emulated time 0.
void ResetAnalogOutput(AnalogOutput& analog, const MachineConfig& config);

// Takes recorded events, in the order the record holds them (times may run back a little
// where a device event was recorded behind a handler's port accesses). A MachineReset event
// puts every output back to power-on and restarts emulated time at 0 while the rendered sound
// runs on; events before it take effect at once.
void QueueAnalogEvents(AnalogOutput& analog, std::span<const TapEvent> events);

// Applies every queued event up to emulated time `ns` without making sound and continues from
// there: for joining a machine that has already run. The devices' filters are left settled at
// their levels.
void SkipAnalogOutput(AnalogOutput& analog, uint64_t ns);

// The output's level at the current position (left, right), as it would sound after resting
// there: where the sound paths after the analog stage start from when they join it.
std::array<float, 2> AnalogOutputLevel(const AnalogOutput& analog);

// Appends the stereo frames (left, right) from the current position up to emulated time `ns`
// (whole samples; the rest waits for the next call). Events queued later than `ns` wait;
// events queued with a time already rendered take effect at the current position. Returns the
// number of frames appended.
size_t RenderAnalogOutput(AnalogOutput& analog, uint64_t ns, std::vector<float>& frames);
