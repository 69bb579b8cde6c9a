#pragma once
// SbConfig in tests as the start-up detection leaves it for a card whose mixer chip answered or
// not; the mixer's levels back at their start.

#include <cstdint>

#include "modules/sb_pro_mixer.h"
#include "modules/sound_blaster_config.h"

inline void UseDetectedCard(uint16_t base, bool proMixer) {
    SbConfig = SoundBlasterConfig{};
    SbConfig.BasePort = base;
    SbConfig.MixerAddressPort = static_cast<uint16_t>(base + 4);
    SbConfig.MixerDataPort = static_cast<uint16_t>(base + 5);
    SbConfig.SbPresent = true;
    SbConfig.HasProMixer = proMixer;
    MixerSettings = MixerSettingsRecord{};
}
