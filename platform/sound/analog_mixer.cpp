// Decoding the mixer's volume registers into gains, per card generation.

#include "platform/sound/analog_mixer.h"

#include <cmath>

namespace {

constexpr float ProStepDb = 4.0f;
constexpr float Sb16StepDb = 2.0f;
constexpr uint8_t ProTop = 7;
constexpr uint8_t Sb16Top = 31;
// Both chips come out of reset with master, voice and FM part way down: the Pro at 4 of 7, the
// SB 16 at 24 of 31 (the emulated mixer's reset values, machine/devices/sb_mixer.cpp).
constexpr uint8_t ProResetLevel = 4;
constexpr uint8_t Sb16ResetLevel = 24;
constexpr uint8_t OutputControl = 0x0E;
constexpr uint8_t FilterOffBit = 0x20;

float DecibelsToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// The Pro register that holds a pair of levels, or null.
std::array<float, 2>* ProPair(CardMixerGains& gains, uint8_t reg) {
    switch (reg) {
    case 0x22:
        return &gains.Master;
    case 0x04:
        return &gains.Voice;
    case 0x26:
        return &gains.Fm;
    default:
        return nullptr;
    }
}

// The SB 16's own registers 0x30..0x35: master, voice and FM, left then right.
std::array<float, 2>* Sb16Pair(CardMixerGains& gains, uint8_t reg) {
    switch (reg & 0xFE) {
    case 0x30:
        return &gains.Master;
    case 0x32:
        return &gains.Voice;
    case 0x34:
        return &gains.Fm;
    default:
        return nullptr;
    }
}

void ApplyPro(CardMixerGains& gains, uint8_t reg, uint8_t value) {
    if (std::array<float, 2>* pair = ProPair(gains, reg)) {
        // Levels in bits 7..5 (left) and 3..1 (right); bits 4 and 0 read back as 1.
        (*pair)[0] = ProVolumeGain(value >> 5);
        (*pair)[1] = ProVolumeGain((value >> 1) & 7);
    } else if (reg == OutputControl) {
        gains.OutputFilter = (value & FilterOffBit) == 0;
    }
}

void ApplySb16(CardMixerGains& gains, uint8_t reg, uint8_t value) {
    if (std::array<float, 2>* pair = ProPair(gains, reg)) {
        // The Pro view: a nibble per side, each the top of a 5-bit level whose low bit is set.
        (*pair)[0] = Sb16VolumeGain(static_cast<uint8_t>(((value >> 4) << 1) | 1));
        (*pair)[1] = Sb16VolumeGain(static_cast<uint8_t>(((value & 0x0F) << 1) | 1));
    } else if (std::array<float, 2>* own = Sb16Pair(gains, reg)) {
        (*own)[reg & 1] = Sb16VolumeGain(value >> 3);
    }
}

} // namespace

float ProVolumeGain(uint8_t level) {
    return DecibelsToGain(-ProStepDb * static_cast<float>(ProTop - (level & 7)));
}

float Sb16VolumeGain(uint8_t level) {
    return DecibelsToGain(-Sb16StepDb * static_cast<float>(Sb16Top - (level & 31)));
}

CardMixerGains PowerOnMixerGains(CardGeneration card) {
    CardMixerGains gains; // master, voice and FM at full
    gains.OutputFilter = card == CardGeneration::SbPro;
    return gains;
}

CardMixerGains ResetMixerGains(CardGeneration card) {
    CardMixerGains gains;
    if (card == CardGeneration::SbPro) {
        const float g = ProVolumeGain(ProResetLevel);
        gains.Master = gains.Voice = gains.Fm = {g, g};
        gains.OutputFilter = true;
    } else if (card == CardGeneration::Sb16) {
        const float g = Sb16VolumeGain(Sb16ResetLevel);
        gains.Master = gains.Voice = gains.Fm = {g, g};
    }
    return gains;
}

void ApplyMixerWrite(CardMixerGains& gains, CardGeneration card, uint8_t reg, uint8_t readBack) {
    if (reg == 0x00) {
        gains = ResetMixerGains(card);
    } else if (card == CardGeneration::SbPro) {
        ApplyPro(gains, reg, readBack);
    } else if (card == CardGeneration::Sb16) {
        ApplySb16(gains, reg, readBack);
    }
}
