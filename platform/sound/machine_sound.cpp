#include "platform/sound/machine_sound.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/machine/cpu_lock.h"
#include "platform/machine/machine_control.h"

namespace {

constexpr size_t TapChunk = 4096;

// The longest span of emulated time rendered in one go. A step can be long (the machine catching
// up with a handler that was held up in real time runs on by all that time at once); played in
// slices, it needs no larger buffers than an ordinary step, so they do not grow with the longest
// hold-up the host ever caused.
constexpr uint64_t RenderSliceNs = 5'000'000;

MachineConfig CurrentConfig() {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    return CurrentMachineConfig();
}

// Moves everything recorded so far into the analog stage; true when the machine was reset
// meanwhile.
bool TakeRecordedEvents(MachineSound& sound) {
    bool wasReset = false;
    sound.Taps.resize(TapChunk);
    for (;;) {
        const size_t count = ReadTaps(sound.Taps.data(), sound.Taps.size());
        if (count == 0) {
            return wasReset;
        }
        const auto taken = std::span<const TapEvent>(sound.Taps.data(), count);
        const bool reset = std::any_of(taken.begin(), taken.end(), [](const TapEvent& e) {
            return e.Source == TapSource::MachineReset;
        });
        if (reset) {
            // Powered on again, perhaps as another machine.
            const MachineConfig config = CurrentConfig();
            ResetAnalogOutput(sound.Analog, config);
            wasReset = true;
        }
        QueueAnalogEvents(sound.Analog, taken);
    }
}

// The mixer's volumes and output control as the chip holds them now, whatever the record still
// has of how they got there.
void ReadMixerNow(AnalogOutput& analog) {
    constexpr std::array<uint8_t, 10> Registers = {0x22, 0x04, 0x26, 0x0E, 0x30,
                                                   0x31, 0x32, 0x33, 0x34, 0x35};
    if (analog.Generation != CardGeneration::SbPro && analog.Generation != CardGeneration::Sb16) {
        return;
    }
    for (const uint8_t reg : Registers) {
        if (analog.Generation == CardGeneration::Sb16 || reg < 0x30) {
            ApplyMixerWrite(analog.Card.Mixer, analog.Generation, reg, PeekMixerRegister(reg));
        }
    }
}

// Renders up to `ns` and writes it to the sink; the frames written.
size_t PlaySlice(MachineSound& sound, uint64_t ns, AudioSink& sink) {
    sound.Internal.clear();
    RenderAnalogOutput(sound.Analog, ns, sound.Internal);
    sound.Host.clear();
    const size_t frames = ResampleStereo(sound.Resample, sound.Internal, sound.Host);
    CoupleOutput(sound.Coupling, sound.Host.data(), frames);
    for (float& sample : sound.Host) {
        sample *= AmplifierGain;
    }
    WriteAudioSink(sink, sound.Host);
    return frames;
}

} // namespace

bool BeginMachineSound(MachineSound& sound, uint32_t sinkRate) {
    if (!ConfigureResampler(sound.Resample, AnalogRate, sinkRate)) {
        return false;
    }
    ConfigureOutputCoupling(sound.Coupling, sinkRate);
    // The machine stands still while the record is taken up to its present.
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    ResetAnalogOutput(sound.Analog, CurrentConfig());
    TakeRecordedEvents(sound);
    SkipAnalogOutput(sound.Analog, MachineTime());
    ReadMixerNow(sound.Analog);
    SkipAnalogOutput(sound.Analog, MachineTime()); // settled at the volumes read
    // The outputs may rest at a level (a DAC's byte, the speaker's mean): the paths after the
    // analog stage start settled there, so joining makes no click.
    const std::array<float, 2> level = AnalogOutputLevel(sound.Analog);
    PrimeResampler(sound.Resample, level[0], level[1]);
    ChargeOutputCoupling(sound.Coupling, level[0], level[1]);
    return true;
}

size_t PlayMachineSound(MachineSound& sound, uint64_t ns, AudioSink& sink) {
    if (TakeRecordedEvents(sound)) {
        // Emulated time started again from 0: a time from before the reset is not one to
        // render up to.
        ns = std::min(ns, MachineTime());
    }
    size_t frames = 0;
    for (;;) {
        const uint64_t sliceEnd =
            std::min(ns, sound.Analog.Position / AnalogTicksPerNs + RenderSliceNs);
        frames += PlaySlice(sound, sliceEnd, sink);
        if (sliceEnd == ns) {
            return frames;
        }
    }
}
