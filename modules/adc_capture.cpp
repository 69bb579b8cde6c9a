#include "modules/adc_capture.h"

#include "engine/sound_blaster_io.h"
#include "modules/sound_blaster_config.h"
#include "platform/machine/machine.h"

AdcCaptureState AdcCapture;

namespace {

// DSP commands.
constexpr uint8_t SetTimeConstant = 0x40;
constexpr uint8_t SetSampleRate = 0x42; // 4.x: the input rate itself
constexpr uint8_t SingleInput8 = 0x24;  // 8-bit single-cycle input, length
constexpr uint8_t SetBlockSize = 0x48;  // length of the high-speed transfers
constexpr uint8_t HighSpeedInput8 = 0x99;
constexpr uint8_t AutoInitInput8 = 0xCE; // 4.x: 8-bit auto-initialised input, mode, length
constexpr uint8_t StereoUnsigned = 0x20; // 4.x mode byte
constexpr uint8_t SpeakerOff = 0xD3;
constexpr uint8_t SpeakerOn = 0xD1;

// The Pro mixer's input selection: line in.
constexpr uint8_t InputControl = 0x0C;
constexpr uint8_t LineInSource = 6;

// Single transfers, address increment, device to memory.
constexpr uint8_t SingleWrite = 0x44;

constexpr uint16_t MonoBlockBytes = AdcBlockFrames;
constexpr uint16_t StereoBlockBytes = 2 * AdcBlockFrames;

InterruptHandler SavedCardVector = nullptr;

uint8_t CardVector() {
    return uint8_t(SbConfig.IrqCode + 8);
}

void WriteLength(uint16_t count) {
    const auto last = uint16_t(count - 1); // the DSP takes a count minus one
    DspWrite(uint8_t(last & 0xFF));
    DspWrite(uint8_t(last >> 8));
}

// One block from the start of the input buffer.
void ProgramInputDma(uint16_t bytes) {
    ProgramDma8(AdcInputBufferAddress, bytes, SingleWrite);
}

void StartPlainBlock() {
    ProgramInputDma(MonoBlockBytes);
    DspWrite(SingleInput8);
    WriteLength(MonoBlockBytes);
}

void SendProBlockCommands() {
    DspWrite(SetBlockSize);
    WriteLength(StereoBlockBytes);
    DspWrite(HighSpeedInput8);
}

void Start16BitBlock() {
    ProgramInputDma(StereoBlockBytes);
    DspWrite(AutoInitInput8);
    DspWrite(StereoUnsigned);
    WriteLength(StereoBlockBytes);
}

// The block just finished is ready; true when the foreground asked for no further one.
bool FinishBlock() {
    PortIn(SbConfig.StatusPort); // acknowledges the card's interrupt
    AdcCapture.AdcBlockReady = 1;
    if (AdcCapture.StopRequest.load() != 0) {
        AdcCapture.StopAck = 1;
        return true;
    }
    return false;
}

void PlainInputHandler() {
    if (!FinishBlock()) {
        StartPlainBlock();
    }
    SendEndOfInterrupt();
}

void ProInputHandler() {
    if (!FinishBlock()) {
        ProgramInputDma(StereoBlockBytes);
        SendProBlockCommands();
    }
    SendEndOfInterrupt();
}

void Dsp16InputHandler() {
    if (!FinishBlock()) {
        DspReset();
        Start16BitBlock();
    }
    SendEndOfInterrupt();
}

} // namespace

void SetInputRate(uint16_t rate) {
    if (SbConfig.Dsp16Bit) {
        DspWrite(SetSampleRate);
        DspWrite(uint8_t(rate >> 8));
        DspWrite(uint8_t(rate & 0xFF));
        return;
    }
    DspWrite(SetTimeConstant);
    if (SbConfig.HasProMixer) {
        // The high-speed form: the high byte of 65536 - 256,000,000 / (2 x rate).
        DspWrite(uint8_t((65536 - 256'000'000 / (2 * uint32_t(rate))) >> 8));
    } else {
        DspWrite(uint8_t(256 - 1'000'000 / uint32_t(rate)));
    }
}

void StartCapture() {
    AdcCapture.AdcInputBuffer.fill(0x80);
    AdcCapture.AdcBlockReady = 0;
    AdcCapture.StopRequest = 0;
    AdcCapture.StopAck = 0;
    MapDmaMemory(AdcInputBufferAddress, AdcCapture.AdcInputBuffer.data(),
                 AdcCapture.AdcInputBuffer.size());
    DisableInterrupts();
    SavedCardVector = GetInterruptVector(CardVector());
    IrqUnmask();
    if (SbConfig.Dsp16Bit) {
        DspReset();
        AdcCapture.AdcStereo = true;
        SetInputRate(AdcInputRate);
        SetInterruptVector(CardVector(), Dsp16InputHandler);
        Start16BitBlock();
    } else if (SbConfig.HasProMixer) {
        DspWrite(SpeakerOff);
        WriteMixerRegister(InputControl, LineInSource);
        AdcCapture.AdcStereo = true;
        SetInputRate(AdcInputRate);
        SetInterruptVector(CardVector(), ProInputHandler);
        ProgramInputDma(StereoBlockBytes);
        MixerSetStereo();
        SendProBlockCommands();
    } else {
        DspWrite(SpeakerOff);
        AdcCapture.AdcStereo = false;
        SetInputRate(AdcInputRate);
        SetInterruptVector(CardVector(), PlainInputHandler);
        StartPlainBlock();
    }
    AdcCapture.Running = true;
    EnableInterrupts();
}

void StopCapture() {
    AdcCapture.StopAck = 0;
    AdcCapture.StopRequest = 1;
    // Quirk: bounded, so a card that stopped interrupting cannot hang the program.
    HaltUntil([] { return AdcCapture.StopAck.load() != 0; }, AdcStopWaitMicroseconds);
    DisableInterrupts();
    IrqMask();
    SetInterruptVector(CardVector(), SavedCardVector);
    AdcCapture.Running = false;
    // Quirk: the output control is put back only on the card whose start saved it; a 16-bit
    // card's start never did, and restoring would write whatever playback last kept.
    if (SbConfig.Dsp16Bit) {
        DspReset();
    } else if (SbConfig.HasProMixer) {
        MixerRestore();
    }
    DspWrite(SpeakerOn);
    EnableInterrupts();
    MapDmaMemory(AdcInputBufferAddress, nullptr, 0);
}
