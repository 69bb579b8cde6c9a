#pragma once
// The global record of the player: song position, mixer and output fields. Fields that the
// foreground reads while the sound interrupt runs (or that it waits on) are atomics of the
// stated width; the others are changed only by the interrupt, or by the foreground while it
// holds the emulated CPU.

#include <array>
#include <atomic>
#include <cstdint>

enum PlayDevice : uint8_t {
    DeviceSoundBlaster = 0,
    DeviceSoundBlaster2 = 1,
    DeviceSoundBlasterPro = 2,
    DeviceSb16Mono = 3,
    DeviceSb16Stereo = 4,
    DeviceLptDac = 5,
    DeviceLptStereoDac = 6,
    DeviceStereoInOne = 7,
    DevicePcSpeaker = 8,
    DeviceAdlib = 9,
    DeviceSbPlusLptDac = 10,
};
constexpr int PlayDeviceCount = 11;

constexpr uint16_t DefaultMixRate = 18000;
constexpr uint16_t FirstBlockLength = 32; // before the first rate is set
constexpr int MaxBlockLength = 920;       // frames the buffers hold
constexpr int TicksPerSecond = 50;

struct PlayerState {
    // Song position (the sequencer's).
    uint8_t Playing = 0;
    uint8_t Speed = 6;
    uint8_t TickCountdown = 6;
    std::atomic<uint8_t> SongEnded{1}; // written by the interrupt, read by the main loop
    uint8_t LoopSong = 0;
    uint8_t AllowBackwardJumps = 0;
    uint8_t OrderPos = 0;
    // Byte offset of the next row in the pattern store: pattern x 1024 + row x 16.
    // Quirk: 32 bits, wide enough for every pattern the loader keeps, so patterns 64 and above
    // play as written instead of wrapping onto the first 64.
    uint32_t RowAddress = 0;
    uint8_t PatternDelay = 0;
    uint8_t JumpPending = 0;
    std::atomic<uint32_t> TickCounter{0}; // written by the interrupt, shown by the main loop
    std::array<std::atomic<uint8_t>, 4> VoiceEnabled{1, 1, 1, 1}; // written by the main loop

    // Mixer.
    uint16_t BlockLength = FirstBlockLength;
    uint8_t StereoOutput = 0;
    uint8_t WideOutput = 0;
    std::atomic<uint8_t> StereoMixing{0}; // option, written by the main loop
    std::atomic<uint8_t> BlockParity{0};  // written by the interrupt, waited on by the main loop

    // Output side.
    std::atomic<uint8_t> Device{DevicePcSpeaker};
    std::atomic<uint16_t> MixRate{DefaultMixRate};
    uint8_t DmaDriven = 0;
    uint32_t StepConstant = 0;
    uint16_t SamplesLeft = 0;
    uint16_t TimeConstant = 0;
    uint16_t TimeConstant16 = 0;    // last T16, devices 1..4 with a 16-bit DSP or device 1
    uint16_t TimeConstant16Pro = 0; // last T16P, device 2 without a 16-bit DSP
    uint16_t TimerDivisor = 0;
    std::atomic<uint8_t> DspReprogram{0};
    std::atomic<uint8_t> StopRequest{0};
    std::atomic<uint8_t> StopAck{0};
    uint8_t RateLive = 0;
    std::atomic<uint8_t> BlockReady{1};
    std::atomic<uint8_t> FrameTicks{0}; // raised by the interrupt, cleared by the main loop
    uint16_t ChainAccumulator = 0;
    std::atomic<uint8_t> OutFilter{0};
    std::atomic<uint8_t> FilterToggleRequest{0};
    uint8_t SavedOutputControl = 0;
};

extern PlayerState Player;

// Tick at which each order position starts, and at [song length] the song's total, negated
// when the song ends in a backward jump. Written by the timing scan, read by the sequencer.
constexpr int PositionTicksEntries = 129;
extern std::array<int32_t, PositionTicksEntries> PositionTicks;
