#pragma once
// The card's mixer as its output stage hears it: the master, voice (DSP) and FM volumes of each
// side as linear gains, and the Sound Blaster Pro's output filter switch. The analog stage
// follows the mixer through the register writes the machine records, so it never has to read
// the chip from the sound thread.
//
// Volume scales. The Pro's controls have 3-bit levels (0..7), about 4 dB apart, 7 being full
// volume. The SB 16's have 5-bit levels (0..31), 2 dB apart, 31 being full volume; it keeps
// the Pro's registers as views of its own (a Pro level n there is 2n + 1 of its own). Cards
// without a mixer play at full volume.

#include <array>
#include <cstdint>

#include "platform/machine/machine_control.h"

struct CardMixerGains {
    std::array<float, 2> Master{1.0f, 1.0f}; // left, right
    std::array<float, 2> Voice{1.0f, 1.0f};
    std::array<float, 2> Fm{1.0f, 1.0f};
    // The Pro's low-pass on the DSP's output (register 0x0E bit 5 clear). Other cards have no
    // switchable filter.
    bool OutputFilter = false;
};

// The gains of a card's mixer when the machine starts (the levels its set-up program leaves:
// full; machine/devices/sb_mixer.cpp) and after a mixer reset (register 0: the chip's reset
// levels).
CardMixerGains PowerOnMixerGains(CardGeneration card);
CardMixerGains ResetMixerGains(CardGeneration card);

// A mixer register written: `readBack` is what the register reads back after the write.
void ApplyMixerWrite(CardMixerGains& gains, CardGeneration card, uint8_t reg, uint8_t readBack);

// Linear gain of one volume level: Pro 3-bit levels and SB 16 5-bit levels.
float ProVolumeGain(uint8_t level);
float Sb16VolumeGain(uint8_t level);
