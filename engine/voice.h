#pragma once
// The state of one of the four voices. Voice v plays cell v of every row; voices 0 and 3 are
// mixed to the left, 1 and 2 to the right.

#include <array>
#include <cstdint>

constexpr int VoiceCount = 4;
constexpr uint8_t NoSample = 0xFF;
constexpr uint16_t StartPeriod = 800;

struct Voice {
    uint16_t Step = 0; // 8.8 fixed point: bytes advanced per output sample
    uint8_t SampleIndex = NoSample;
    uint16_t Period = StartPeriod; // Amiga period units
    uint8_t Command = 0;
    uint8_t Param = 0;
    uint16_t LoopStart = 0; // bytes
    uint16_t LoopEnd = 0;   // bytes, exclusive; 0 = no loop
    uint16_t PlayEnd = 0;   // where playing stops, or returns to LoopStart when looping
    uint8_t Volume = 0;     // 0..64 as the mixer applies it
    uint8_t PosFraction = 0;
    uint16_t Position = 0; // byte offset of the playing position
    // The sample's bytes, changed in place by the invert loop; null = silent.
    int8_t* SampleData = nullptr;
    // Bytes that exist at SampleData; every offset used to read or change the sample is kept
    // below it (see TakeSample).
    uint16_t SampleSize = 0;
    uint16_t PortaTarget = 0; // 0 = no slide
    uint8_t PortaRising = 0;
    uint8_t Finetune = 0; // 0..15, the row of PeriodTable (8..15 are -8..-1)
    uint8_t VibratoPos = 0;
    uint8_t VibratoCmd = 0; // speed high nibble, depth low nibble
    uint8_t TremoloPos = 0;
    uint8_t TremoloCmd = 0;
    uint8_t WaveControl = 0;
    uint8_t GlissFunk = 0; // glissando low nibble, invert-loop speed high nibble
    uint8_t BaseVolume = 0;
    uint8_t OffsetMemory = 0;
    uint8_t LoopCount = 0;
    uint16_t LoopRow = 0;
    uint8_t FunkAccumulator = 0;
    uint16_t InvertPos = 0;
    uint8_t PortaSpeed = 0;
};

extern std::array<Voice, VoiceCount> Voices;
