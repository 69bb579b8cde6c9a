#pragma once
// The analog side of the emulated machine: what a listener hears from the devices the program
// drives, rebuilt from the machine's record of every value each output received
// (machine_taps.h) and summed into one stereo signal at AnalogRate.
//
// Each device is heard the way it makes sound, and nothing is added:
// - The card's DSP holds each sample on its converter until the next one of the same side, at
//   whatever rate the program set; it is scaled by the mixer's voice and master volumes and, on
//   a Sound Blaster Pro, passes its output filter (a low-pass at ProFilterHz) while that is
//   switched on. Before the 4.x DSP, the speaker switch (commands 0xD1/0xD3) mutes it.
// - A parallel-port DAC holds the byte on the data pins until the next write: 8-bit steps of
//   1/256 from 0 (byte 0) towards 1.
// - The PC speaker is driven by timer channel 2 in one-shot mode: a count written at each
//   sample period keeps the speaker off for that many timer clocks, then on. Its level over a
//   sample period is the part of the period it is on (the pulse-width duty), the period being
//   the time between two count writes, that is channel 0's period; with the period not yet
//   known (the first count) the pulse itself is heard. Port 0x61's data bit switches it; in
//   square-wave mode it plays the square wave. Off is 0, on is 1.
// - The FM chip's channel 0 first operator: a sine at its phase (frozen when its frequency is
//   0), 10 bits of phase as the chip's sine table has, scaled by its total level in steps of
//   0.75 dB. Through the card's FM and master volumes when the card has a mixer.
// Every level is what the device puts out, including its resting level (a DAC at byte 0x80 is
// 0.5); the output coupling (audio_filters.h) removes the steady part before the host plays it.
//
// What is plugged in where (one model that plays every output of the program):
// - LPT1 (printer port 0) carries a plain DAC heard on the right, LPT2 (port 1) one heard on
//   the left. "DAC on LPT" writes both, so it sounds in the middle; the stereo DAC writes the
//   right side to the first port and the left side to the second. A machine with one printer
//   port has one DAC, heard on both sides.
// - A port whose strobe lines latch bytes (Stereo-In-One) has that device on it instead: its
//   left and right converters are heard on their sides and its data pins are not. It counts as
//   unplugged again when data is written to the port for PlugSwitchNs without a latch.
// - The card's output is heard on both sides (mono) or per side (stereo). Direct output
//   (command 0x10) is the "SB + DAC on LPT" set-up, where the card drives the left speaker and
//   a DAC on the printer port the right one: from the first direct byte the card is heard on
//   the left only and LPT2's DAC is not heard, until the card plays by DMA again or LPT2 is
//   written for PlugSwitchNs without a direct byte.
//
// Threads: a record is used by one thread at a time (the machine thread, or a test).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/analog_mixer.h"
#include "platform/audio_filters.h"
#include "platform/machine_control.h"
#include "platform/machine_taps.h"

constexpr uint32_t AnalogRate = 192000;
// Emulated time is kept in thirds of a nanosecond here, so that AnalogRate's sample period is a
// whole number of them.
constexpr uint64_t AnalogTicksPerNs = 3;
constexpr uint64_t AnalogTicksPerSample = AnalogTicksPerNs * 1'000'000'000 / AnalogRate;
constexpr double ProFilterHz = 3200.0;
constexpr uint64_t PlugSwitchNs = 5'000'000;

struct AnalogPrinterPort {
    uint8_t Data = PrinterDataAtStart;
    bool StereoInOne = false;
    std::array<uint8_t, 2> Latches{PrinterDataAtStart, PrinterDataAtStart}; // left, right
    uint64_t LastLatch = 0;           // ticks
};

struct AnalogSpeaker {
    bool Gate = false, Data = false; // port 0x61 bits 0 and 1
    bool Loaded = false;             // a count was written since the mode was set
    bool IdleHigh = true; // the output before the first count: high after power-on and in
                          // modes other than 0
    uint8_t Mode = 0;
    uint32_t Count = 0;     // timer clocks
    uint64_t CountTime = 0; // ticks of the last count write
    bool HeldDuty = false;  // the duty of this period is known
    float Duty = 0;
};

struct AnalogFm {
    float Gain = 1;     // from the operator's total level
    uint32_t Phase = 0; // 20 bits, at PhaseTime
    uint32_t Step = 0;  // per chip sample
    uint64_t PhaseTime = 0;
};

struct AnalogOutput {
    CardGeneration Card = CardGeneration::Sb16;
    std::array<bool, 2> PrinterPresent{true, true};
    // Emulated time of the start of the next sample to render, in ticks.
    uint64_t Position = 0;
    // Events not yet applied, in time order.
    std::vector<TapEvent> Pending;

    // The card.
    std::array<float, 2> DspHeld{}; // -1..1 per side
    bool DspSpeakerOn = false;
    CardMixerGains Mixer;
    LowPassFilter OutputFilter;
    bool SbPlusDac = false;
    uint64_t LastDirect = 0; // ticks

    std::array<AnalogPrinterPort, 2> Printer;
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
// there: for joining a machine that has already run. The output filter is left settled at the
// card's level.
void SkipAnalogOutput(AnalogOutput& analog, uint64_t ns);

// The output's level at the current position (left, right), as it would sound after resting
// there: where the sound paths after the analog stage start from when they join it.
std::array<float, 2> AnalogOutputLevel(const AnalogOutput& analog);

// Appends the stereo frames (left, right) from the current position up to emulated time `ns`
// (whole samples; the rest waits for the next call). Events queued later than `ns` wait;
// events queued with a time already rendered take effect at the current position. Returns the
// number of frames appended.
size_t RenderAnalogOutput(AnalogOutput& analog, uint64_t ns, std::vector<float>& frames);
