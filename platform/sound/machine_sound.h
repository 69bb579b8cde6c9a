#pragma once
// platform/sound: the emulated outputs made audible: analog models, filters, resampler, thread.
//
// The sound path from the emulated machine to a host sink: the record of what the outputs
// received (machine_taps.h), the analog stage (analog_output.h) at AnalogRate, the rate
// conversion to the sink's rate, the amplifier's coupling, the sink. The machine thread runs
// it after every step; a test can run it by hand after stepping the machine itself.
//
// Threads: the record's reader. Only one MachineSound may read the record at a time.

#include <cstdint>
#include <vector>

#include "platform/host/audio_sink.h"
#include "platform/machine/machine_taps.h"
#include "platform/sound/analog_output.h"
#include "platform/sound/audio_filters.h"
#include "platform/sound/resampler.h"

// The amplifier's gain. Half: the largest step an output makes (the FM operator or a DAC
// jumping across its whole range, the speaker switching on at the start of a device) then stays
// clear of the host's full scale, with the ripple of its band-limited edge, and no device, start,
// stop or switch clips; the devices keep their loudness relative to each other.
constexpr float AmplifierGain = 0.5f;

struct MachineSound {
    AnalogOutput Analog;
    Resampler Resample;
    OutputCoupling Coupling;
    std::vector<TapEvent> Taps;
    std::vector<float> Internal; // at AnalogRate
    std::vector<float> Host;     // at the sink's rate
};

// Joins the machine as it is now: its card, the state its outputs were left in by everything
// recorded so far, and its current emulated time, from which the sound starts. False when the
// sink's rate cannot be converted to.
bool BeginMachineSound(MachineSound& sound, uint32_t sinkRate);

// Takes what the machine has recorded, renders the sound up to emulated time `ns` and writes
// it to the sink. `ns` must not be later than the machine has run to. Returns the frames
// written.
size_t PlayMachineSound(MachineSound& sound, uint64_t ns, AudioSink& sink);
