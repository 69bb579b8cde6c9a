#include "visual/capture.h"

#include <cstring>

#include "app/block_wait.h"
#include "modules/adc_capture.h"
#include "platform/host/display.h"
#include "platform/machine/machine.h"

namespace {

// Every byte 0xFF.
constexpr CaptureBufferBlock FilledCaptureBuffer() {
    CaptureBufferBlock buffer{};
    buffer.Samples.fill(-1);
    buffer.EraseList.fill(0xFFFF);
    buffer.BigEraseList.fill(0xFFFF);
    return buffer;
}

constexpr uint8_t IdleFrameTicks = 4; // one block's worth of quarter blocks

bool InputBlockReady() {
    return AdcCapture.AdcBlockReady.load() != 0;
}

void ClearSampleArea() {
    CaptureBuffer.Samples.fill(0);
    CaptureShape.Groups = Player.BlockLength;
    CaptureShape.Stepping = SoundBlock.Display;
}

} // namespace

CaptureBufferBlock CaptureBuffer = FilledCaptureBuffer();
CaptureShapeState CaptureShape;

void InitCaptureBuffer() {
    CaptureBuffer = FilledCaptureBuffer();
}

void CopyNewestBlock() {
    // The parity changes when a block end starts mixing; with the CPU held, that block end
    // has finished and the next one cannot start before the copy is complete.
    DisableInterrupts();
    std::memcpy(CaptureBuffer.Samples.data(), SoundBlock.MixBuffer, MixBufferBytes);
    CaptureShape.Groups = Player.BlockLength;
    CaptureShape.Stepping = SoundBlock.Display;
    EnableInterrupts();
}

bool CaptureFrame() {
    if (Player.Playing) {
        const uint8_t parity = Player.BlockParity.load();
        if (WaitForBlockParityChange(parity) == parity) {
            return false;
        }
        CopyNewestBlock();
        return true;
    }
    if (AdcCapture.Running.load()) {
        const bool arrived = WaitForSoundBlock(InputBlockReady);
        if (arrived) {
            // The card records the next block into the same place: the CPU is held so that no
            // byte of it lands while this one is read.
            DisableInterrupts();
            AdcCapture.AdcBlockReady = 0;
            ConvertAdcBlock(AdcCapture.AdcInputBuffer.data(), AdcBlockFrames, AdcCapture.AdcStereo);
            EnableInterrupts();
        }
        Player.FrameTicks = IdleFrameTicks;
        return arrived;
    }
    // Nothing plays, so no block paces the frame: the display's retrace does, which keeps the
    // idle loop from spinning.
    WaitRetrace();
    ClearSampleArea();
    Player.FrameTicks = IdleFrameTicks;
    return false;
}

void ConvertAdcBlock(const uint8_t* input, uint16_t groups, bool stereo) {
    constexpr int InputScale = 64;
    // Rebased so that 0x80 (silence) is +1: -127..+127, with the one byte that would read
    // -128 taken as +127.
    auto value = [](uint8_t b) {
        const auto rebased = static_cast<int8_t>(b + 0x81);
        return static_cast<int16_t>((rebased == -128 ? 127 : rebased) * InputScale);
    };
    for (uint16_t group = 0; group < groups; ++group) {
        int16_t* out = &CaptureBuffer.Samples[group * CaptureChannels];
        const int16_t left = value(input[stereo ? 2 * group : group]);
        const int16_t right = stereo ? value(input[2 * group + 1]) : left;
        out[0] = left;
        out[1] = right;
        out[2] = right;
        out[3] = left;
    }
    CaptureShape.Groups = groups;
    CaptureShape.Stepping = ComputeDisplayStepping(groups);
}
