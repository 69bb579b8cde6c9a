#pragma once
// The display's copy of the newest sound: once per frame the foreground takes the block the
// sound interrupt mixed last into the CaptureBuffer, and every visualisation reads it from
// there. The buffer also carries the scopes' erase lists from one frame to the next.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/player_state.h"
#include "engine/sound_block.h"

constexpr int CaptureChannels = 4;
constexpr int SmallScopeColumns = 144;
constexpr int BigScopeColumns = 255;

// 9022 bytes: the sample area, then the erase lists of the small scopes and of the big one.
struct CaptureBufferBlock {
    // MaxBlockLength groups of channels 1, 2, 3, 4 (the mixer's voices 0..3): products of
    // sample byte and volume, -8192..8128, or converted input in ADC mode, -8128..8128.
    std::array<int16_t, MaxBlockLength * CaptureChannels> Samples;
    // Screen byte offset of the dot drawn last by each small-scope column, at column x 4 +
    // channel - 1.
    std::array<uint16_t, SmallScopeColumns * CaptureChannels> EraseList;
    // The same for each column of the big scope.
    std::array<uint16_t, BigScopeColumns> BigEraseList;
};
static_assert(sizeof(CaptureBufferBlock) == 9022);
static_assert(offsetof(CaptureBufferBlock, EraseList) == 7360);
static_assert(offsetof(CaptureBufferBlock, BigEraseList) == 8512);

extern CaptureBufferBlock CaptureBuffer;

// The block the sample area holds: how many groups are meaningful and how the scopes step
// through them, taken together with the samples so the two always agree.
struct CaptureShapeState {
    uint16_t Groups = FirstBlockLength;
    DisplayStepping Stepping = ComputeDisplayStepping(FirstBlockLength);
};

extern CaptureShapeState CaptureShape;

// Every byte of the buffer 0xFF, as it starts: the first erase of every scope column then uses
// the offset 0xFFFF, below the last line of the virtual screen, where clearing a bit shows
// nothing.
void InitCaptureBuffer();

// Value of channel 1..4 in a group of the sample area.
inline int16_t CapturedValue(uint16_t group, uint8_t channel) {
    return CaptureBuffer.Samples[group * CaptureChannels + channel - 1];
}

// The first step of every frame. While a song plays: waits for the sound interrupt to finish
// the next block (pumping, at most BlockWaitMicroseconds) and copies it; true when a block came.
// In ADC mode: waits the same way for the card's next input block and converts it; true when
// one came. Otherwise the sample area is cleared and the frame waits for the display's retrace
// instead; false. In both of these FrameTicks is then one block's worth.
bool CaptureFrame();

// Copies the mix buffer and the block's shape, holding the emulated CPU so that no block end
// is half-way through its mixing meanwhile.
void CopyNewestBlock();

// ADC mode's input block into the sample area: each unsigned input byte b becomes
// (b - 127) x 64, and 255 becomes 8128. Mono input gives one byte per group for all four
// channels; stereo two, the first for channels 1 and 4, the second for channels 2 and 3.
void ConvertAdcBlock(const uint8_t* input, uint16_t groups, bool stereo);
