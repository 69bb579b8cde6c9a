#pragma once
// The levels of the Sound Blaster Pro mixer chip that the mixer dialog shows, and their
// transfer to and from the chip. The chip keeps a level in four bits (a nibble per side of a
// stereo register); the dialog shows 0..63, so a level read from the chip shows as 3, 7, ... 63.

#include <cstdint>

// Which input the card records from.
constexpr uint8_t MicrophoneInput = 1;
constexpr uint8_t LineInput = 2;

struct MixerSettingsRecord {
    uint8_t MainLeft = 0, MainRight = 0;   // master volume, 0..63
    uint8_t VoiceLeft = 0, VoiceRight = 0; // the DSP's output, 0..63
    uint8_t LineLeft = 0, LineRight = 0;   // line in, 0..63
    uint8_t MicLevel = 0;                  // 0..63
    uint8_t InputSource = 0; // MicrophoneInput or LineInput; 0, none, until read from the chip
};

// Foreground only. Not kept in the configuration file: every run starts from zeros and takes the
// chip's levels when the dialog opens.
extern MixerSettingsRecord MixerSettings;

// The chip's volume and input registers into MixerSettings. Nothing without a Pro mixer.
void ReadMixer();

// MixerSettings into the chip's volume registers, and into its input register while
// InputSource names one of the two inputs. Nothing without a Pro mixer.
void WriteMixer();
