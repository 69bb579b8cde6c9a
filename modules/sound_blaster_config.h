#pragma once
// What the start-up detection found out about the Sound Blaster card.

#include <cstdint>

struct SoundBlasterConfig {
    uint16_t BasePort = 0x210;
    uint16_t ResetPort = 0x216;
    uint16_t WritePort = 0x21C;
    uint16_t ReadPort = 0x21A;
    uint16_t StatusPort = 0x21E;
    uint16_t MixerAddressPort = 0x214;
    uint16_t MixerDataPort = 0x215;
    bool SbPresent = false;
    bool HasProMixer = false;
    uint8_t DspMajor = 0, DspMinor = 0;
    bool Dsp16Bit = false;
    uint8_t IrqCode = 0; // 2, 3, 5, 7, or 0x6A for line 10
    uint8_t Dma8Channel = 1;
    uint8_t Dma8PagePort = 0x83;
    uint8_t Dma16Index = 1;
    uint8_t Dma16PagePort = 0x8B;
};

extern SoundBlasterConfig SbConfig;
