#pragma once
// The sound block: one 14720-byte allocation that holds the output area the devices play
// (two halves, double-buffered) and the mix buffer of per-voice products that the display's
// scopes read. Also the output form of each play device, which fixes the frame size.

#include <array>
#include <cstdint>

#include "engine/player_state.h"

constexpr int SoundBlockBytes = 14720;
constexpr int OutputAreaBytes = 7360;
constexpr int MixBufferBytes = SoundBlockBytes - OutputAreaBytes;
constexpr int MixGroupWords = 4; // voices 0..3 of one output sample
constexpr int MixGroupBytes = MixGroupWords * 2;
static_assert(MaxBlockLength * MixGroupBytes == MixBufferBytes);

// Where the engine places the sound block in the emulated machine's memory. The DMA
// controller reads the output area at its linear address, and it cannot cross a 64 KiB page.
constexpr uint32_t DefaultSoundBlockAddress = 0x2C000;

constexpr uint8_t Silence8Bit = 0x80;
constexpr uint8_t Silence16Bit = 0;

// How a device takes its frames.
struct OutputForm {
    uint8_t Stereo = 0; // two channels per frame
    uint8_t Wide = 0;   // signed 16-bit samples; otherwise unsigned bytes
    uint8_t Dma = 0;    // fed by the Sound Blaster's DMA, one interrupt per block
};

// Indexed by PlayDevice.
constexpr std::array<OutputForm, PlayDeviceCount> DeviceForms = {{
    {0, 0, 1}, // Sound Blaster
    {0, 0, 1}, // Sound Blaster 2.0
    {1, 0, 1}, // Sound Blaster Pro
    {0, 1, 1}, // SB 16 ASP Mono
    {1, 1, 1}, // SB 16 ASP Stereo
    {0, 0, 0}, // DAC on LPT
    {1, 0, 0}, // Stereo DAC on LPT
    {1, 0, 0}, // Stereo-In-One
    {0, 0, 0}, // PC Speaker
    {0, 0, 0}, // Adlib
    {1, 0, 0}, // SB + DAC on LPT
}};

// The form of a device value.
// Quirk: values beyond the table are treated as the last device rather than read past it.
const OutputForm& DeviceForm(uint8_t device);
// Bytes per frame: 1, 2 or 4.
uint16_t FrameBytes(uint8_t device);
// The byte that fills the sound block while the device plays nothing.
uint8_t SilenceByte(uint8_t device);

// What the voice scopes need to walk one block of the mix buffer, recomputed with the rate.
// The two steps are packed as (v AND 255) + (v >> 8) x 2048, so the low byte is the fraction
// of a group and the high byte the whole groups per pixel in bytes (eight per group).
struct DisplayStepping {
    uint16_t MixBytesInUse = 0;       // BlockLength x 8
    uint16_t TriggerSearchLength = 0; // groups, BlockLength / 4
    uint16_t SmallScopeStep = 0;      // for traces 180 pixels wide
    uint16_t BigScopeStep = 0;        // for traces 255 pixels wide
};

DisplayStepping ComputeDisplayStepping(uint16_t blockLength);

// Offsets are byte offsets within the output area. Written by the block end and by the
// foreground only while it holds the emulated CPU.
struct SoundBlockState {
    uint32_t Address = DefaultSoundBlockAddress; // linear address of the whole block
    uint32_t OutputAreaAddress = DefaultSoundBlockAddress;
    bool OutputAreaFirst = true;
    // 7360 bytes. 16-bit frames are stored as host-order words, as the DMA reads them.
    uint8_t* OutputArea = nullptr;
    int16_t* MixBuffer = nullptr; // MaxBlockLength groups of MixGroupWords products
    uint16_t Half1 = 0;
    uint16_t Half2 = 0;        // BlockLength x frame size, from the rate set last
    uint16_t WriteHalf = 0;    // the half CombineVoices wrote last
    uint16_t PlayHalf = 0;     // the half the timer-driven devices play
    uint16_t PlayPosition = 0; // next frame a timer-driven device sends
    // The shape of the block the block end in progress mixes and combines, taken when it
    // starts mixing, so a rate change meanwhile (an overrun) applies from the next block end.
    uint16_t MixFrames = FirstBlockLength;
    uint16_t MixHalf2 = 0;
    DisplayStepping Display;
};

extern SoundBlockState SoundBlock;

// Places the sound block at a linear address: the output area comes first unless its 7360
// bytes would then cross a 64 KiB boundary, in which case the mix buffer comes first.
void PlaceSoundBlock(uint32_t linearAddress);

// Fills all 14720 bytes, output area and mix buffer, with one byte value.
void FillSoundBlock(uint8_t value);

// Write half and play half (and the play position) back to half 1.
void ResetOutputHalves();

// Takes the current BlockLength and half 2 as the shape of the block about to be mixed.
void LatchBlockShape();

// BlockParity flips between 0 and 1 at the start of every block's mixing.
void ChangeBlockParity();
