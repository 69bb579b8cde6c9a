#pragma once
// The card's DSP as heard: it holds each sample on its converter until the next one of the same
// side, at whatever rate the program set; the samples are scaled by the mixer's voice and master
// volumes and, on a Sound Blaster Pro, pass its output filter (a low-pass at ProFilterHz) while
// that is switched on. Before the 4.x DSP, the speaker switch (commands 0xD1/0xD3) mutes it.
//
// The card's output is heard on both sides (mono) or per side (stereo). Direct output (command
// 0x10) is the "SB + DAC on LPT" set-up, where the card drives the left speaker and a DAC on
// the printer port the right one: from the first direct byte the card is heard on the left only
// (and LPT2's DAC is not heard, analog_printer_dac.h), until the card plays by DMA again or
// LPT2 is written for PlugSwitchNs without a direct byte.

#include <array>
#include <cstdint>

#include "platform/sound/analog_mixer.h"
#include "platform/sound/analog_model.h"
#include "platform/sound/audio_filters.h"

constexpr double ProFilterHz = 3200.0;

// The Pro's output filter, its corner set for AnalogRate, at rest.
LowPassFilter ProOutputFilter();

struct AnalogCard {
    std::array<float, 2> DspHeld{}; // -1..1 per side
    bool DspSpeakerOn = false;
    CardMixerGains Mixer;
    LowPassFilter OutputFilter = ProOutputFilter();
    bool SbPlusDac = false;  // wired to the left speaker only, by direct output
    uint64_t LastDirect = 0; // ticks
};

extern const AnalogModel AnalogCardModel;
