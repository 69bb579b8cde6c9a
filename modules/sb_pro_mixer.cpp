#include "modules/sb_pro_mixer.h"

#include <array>

#include "engine/sound_blaster_io.h"
#include "modules/sound_blaster_config.h"

MixerSettingsRecord MixerSettings;

namespace {

using Level = uint8_t MixerSettingsRecord::*;

// A stereo volume register: the left level in the high nibble, the right in the low one.
struct StereoRegister {
    uint8_t Number;
    Level Left, Right;
};

constexpr std::array<StereoRegister, 3> StereoRegisters = {{
    {0x22, &MixerSettingsRecord::MainLeft, &MixerSettingsRecord::MainRight},
    {0x04, &MixerSettingsRecord::VoiceLeft, &MixerSettingsRecord::VoiceRight},
    {0x2E, &MixerSettingsRecord::LineLeft, &MixerSettingsRecord::LineRight},
}};

constexpr uint8_t MicrophoneRegister = 0x0A; // level in bits 0..2
constexpr uint8_t InputRegister = 0x0C;      // 0 records the microphone, 6 line in
constexpr uint8_t InputStep = 6;

// A nibble as a level: its top, so the chip's full 15 shows as 63.
uint8_t NibbleLevel(int nibble) {
    return static_cast<uint8_t>((nibble + 1) * 4 - 1);
}

uint8_t StereoValue(uint8_t left, uint8_t right) {
    return static_cast<uint8_t>((left & 0xFC) * 4 + right / 4);
}

} // namespace

void ReadMixer() {
    if (!SbConfig.HasProMixer) {
        return;
    }
    for (const StereoRegister& reg : StereoRegisters) {
        const uint8_t value = ReadMixerRegister(reg.Number);
        MixerSettings.*reg.Left = NibbleLevel(value >> 4);
        MixerSettings.*reg.Right = NibbleLevel(value & 0x0F);
    }
    MixerSettings.MicLevel =
        static_cast<uint8_t>((ReadMixerRegister(MicrophoneRegister) & 7) * 8 + 7);
    // Another program may have set other bits of the input register; the result is then no
    // input of the two, and the dialog marks none.
    MixerSettings.InputSource =
        static_cast<uint8_t>(ReadMixerRegister(InputRegister) / InputStep + MicrophoneInput);
}

void WriteMixer() {
    if (!SbConfig.HasProMixer) {
        return;
    }
    for (const StereoRegister& reg : StereoRegisters) {
        WriteMixerRegister(reg.Number,
                           StereoValue(MixerSettings.*reg.Left, MixerSettings.*reg.Right));
    }
    WriteMixerRegister(MicrophoneRegister, MixerSettings.MicLevel / 8);
    // An input register the dialog could not read as one of its inputs is left as it was until
    // the user picks one.
    const uint8_t source = MixerSettings.InputSource;
    if (source == MicrophoneInput || source == LineInput) {
        WriteMixerRegister(InputRegister,
                           static_cast<uint8_t>((source - MicrophoneInput) * InputStep));
    }
}
