#pragma once
// What the emulated machine's sound outputs receive, in order, with the emulated time of each
// event: the record the analog stage turns into sound and that tests read.
//
// Threads: the machine appends under its CPU lock (on whichever thread runs it); one consumer
// at a time reads with ReadTaps, on any thread and without the lock: the record is a
// single-producer, single-consumer ring. When it is full, new events are dropped and counted
// (DroppedTaps), so a consumer that falls behind loses the newest events, never corrupts the
// record. ConfigureMachine and ResetMachine empty it and then append a MachineReset event; do
// not read while they run.

#include <cstddef>
#include <cstdint>

#include "platform/machine/machine.h"

enum class TapSource : uint8_t {
    // One sample the DSP plays, after DMA, in the order it plays them. Channel 0 left, 1 right,
    // 2 both (mono). Value: the level, -32768..32767 (8-bit samples scaled by 256). Extra: the
    // sample as it came from memory (byte or word).
    DspSample,
    // A direct-output byte (DSP command 0x10). Channel 2, Value and Extra as DspSample.
    DspDirect,
    // The DSP's speaker switch (commands 0xD1, 0xD3, and reset): Value 1 on, 0 off. Sound
    // Blasters before the 4.x DSP mute their output while it is off; the 4.x ignores it.
    DspSpeaker,
    // The DSP was reset; what that does to the converter is in analog_card.cpp.
    DspReset,
    // A byte written to a parallel port's data register. Unit: printer port 0 (LPT1) or 1.
    // Value: the byte; it stays on the pins until the next write.
    LptData,
    // The Stereo-In-One device's latches: a 1-to-0 change of control-register bit 0 (strobe
    // pin rising) takes the data byte for the left side, of bit 1 for the right side. Unit:
    // printer port; Channel 0 left, 1 right; Value: the byte latched.
    StereoInOne,
    // A count loaded into timer channel 2, which drives the speaker: Value the count in timer
    // clocks (1..65536), Extra the channel's mode. In mode 0 (one-shot) the output is low from
    // this moment for Value clocks and high after it; in mode 3 it is a square wave of period
    // Value. The speaker follows the output while port 0x61 has bits 0 and 1 set.
    SpeakerCount,
    // Port 0x61 bits 0 (channel 2 gate) and 1 (speaker data) changed: Value holds both bits.
    SpeakerControl,
    // Timer channel 2 was given a mode (control word), Value the mode: until a count is loaded
    // its output is low in mode 0 and high in the other modes.
    SpeakerMode,
    // An OPL2 total-level register written (0x40..0x55). Channel: register - 0x40 (the operator
    // slot); Value: the attenuation, 0..63 in 0.75 dB steps; Extra: the byte written.
    FmLevel,
    // FM channel 0's first operator changed frequency, key or multiplier. Value: its phase at
    // this time, 20 bits (a full turn is 1 << 20); Extra: the phase step per chip sample
    // (FmSampleHz). With a step of 0 the operator holds its sine at that phase.
    FmFrequency,
    // A mixer register written. Channel: the register; Value: what it reads back now; Extra:
    // the byte written.
    MixerWrite,
    // The machine was configured or reset; every output is back at its power-on state.
    MachineReset,
};

struct TapEvent {
    uint64_t Time = 0; // emulated nanoseconds since power-on
    TapSource Source = TapSource::MachineReset;
    uint8_t Unit = 0;
    uint8_t Channel = 0;
    int32_t Value = 0;
    int32_t Extra = 0;
};

constexpr size_t TapCapacity = size_t{1} << 16;
// The byte on each printer port's data pins when the machine starts (machine/devices/lpt.cpp), and
// where the Stereo-In-One's converters start: the middle, silence.
constexpr uint8_t PrinterDataAtStart = 0x80;
// The OPL2 runs from 3.579545 MHz and makes one sample every 72 clocks (about 49716 Hz).
constexpr uint32_t FmClockHz = 3579545;
constexpr uint32_t FmClocksPerSample = 72;

// Moves up to `capacity` of the oldest events into out; returns how many.
size_t ReadTaps(TapEvent* out, size_t capacity);
// Events lost because the record was full, since power-on.
uint64_t DroppedTaps();

// A mixer register as the card's mixer would read it now (0xFF without a mixer), without the
// cost of a port access. Takes the CPU lock.
uint8_t PeekMixerRegister(uint8_t reg);
