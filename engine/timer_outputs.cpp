#include "engine/timer_outputs.h"

#include <algorithm>

#include "engine/block_end.h"
#include "engine/sound_blaster_io.h"
#include "engine/sound_block.h"
#include "platform/dos/bios_data_area.h"

uint16_t LptPortA = 0x378;
uint16_t LptPortB = 0x278;
InterruptHandler SavedTimerVector = nullptr;

namespace {

constexpr uint8_t TimerVector = 8;
constexpr uint16_t TimerControl = 0x43, TimerChannel0 = 0x40, TimerChannel2 = 0x42;
constexpr uint16_t SpeakerPort = 0x61; // bit 0: channel 2 gate, bit 1: speaker data
constexpr uint8_t SpeakerBits = 0x03;
constexpr uint8_t Channel0SquareWave = 0x36; // channel 0, low then high byte, mode 3
constexpr uint8_t Channel2OneShot = 0x90;    // channel 2, low byte only, mode 0
constexpr uint8_t Channel2SquareWave = 0xB6; // channel 2, low then high byte, mode 3
constexpr uint8_t LatchChannel0 = 0x00;
constexpr uint16_t FirstPicCommand = 0x20;
constexpr uint8_t EndOfInterrupt = 0x20;

constexpr uint16_t FmAddressPort = 0x388, FmDataPort = 0x389;
constexpr int FmAddressSettleReads = 4; // the OPL2 needs 3.3 us after an address write
constexpr int FmDataSettleReads = 23;   // and 23 us after a data write

// The operator keeps sounding at the level its sine has reached when its frequency is set to
// 0. Key-on at block 3, frequency number 0x28F runs the sine at about 160 Hz, so 2386 counts of
// the timer (1 ms in the mode-3 counting the BIOS leaves channel 0 in) bring it near its top.
constexpr uint16_t FmSineCounts = 2386;
// Latched readings of channel 0 the wait allows (three port accesses each, about 12 ms).
// Quirk: the wait is bounded, so a timer that does not count lets the set-up go on with the sine
// wherever it stands.
constexpr int FmSineReadings = 4096;

constexpr int8_t AdlibSlew = 7; // level steps per frame: a hard jump takes 9 frames
constexpr uint8_t AdlibStartLevel = 8;

// Adds 23863 per block end: at 50 block ends a second the 16-bit sum carries 18.206 times a
// second, the BIOS's tick rate.
constexpr uint16_t ChainStep = 23863;

// The FM chip's current attenuation. Handler and, with the CPU held, the set-up.
uint8_t AdlibLevel = AdlibStartLevel;

// The frame at the play position, which then moves on by a frame.
// Quirk: after an overrun or once the song has ended the position runs on past the play half,
// and at the end of the output area it goes back to its start so that it never leaves the
// sound block.
template <uint16_t Bytes> const uint8_t* TakeFrame() {
    if (SoundBlock.PlayPosition > OutputAreaBytes - Bytes) {
        SoundBlock.PlayPosition = 0;
    }
    const uint8_t* frame = SoundBlock.OutputArea + SoundBlock.PlayPosition;
    SoundBlock.PlayPosition = uint16_t(SoundBlock.PlayPosition + Bytes);
    return frame;
}

// The common tail of the per-sample handlers: the block end once the play half is sent.
void CountFrame() {
    if (--Player.SamplesLeft != 0) {
        PortOut(FirstPicCommand, EndOfInterrupt);
        return;
    }
    BlockEnd();
}

// Stereo frames hold the right byte first, then the left.
constexpr int RightByte = 0, LeftByte = 1;

void LptDacInterrupt() {
    const uint8_t* frame = TakeFrame<1>();
    PortOut(LptPortA, frame[0]);
    PortOut(LptPortB, frame[0]);
    CountFrame();
}

void StereoLptDacInterrupt() {
    const uint8_t* frame = TakeFrame<2>();
    PortOut(LptPortA, frame[RightByte]);
    PortOut(LptPortB, frame[LeftByte]);
    CountFrame();
}

// The device latches the data byte for the left side when the strobe line is pulsed (control
// bit 0) and for the right side on the auto-feed line (bit 1); data is left at 0xFF between
// frames.
void StereoInOneInterrupt() {
    const uint8_t* frame = TakeFrame<2>();
    const uint16_t data = LptPortA, control = uint16_t(LptPortA + 2);
    PortOut(data, frame[LeftByte]);
    PortOut(control, 0xFE);
    PortOut(control, 0xFF);
    PortOut(data, frame[RightByte]);
    PortOut(control, 0xFD);
    PortOut(data, 0xFF);
    CountFrame();
}

// Each count written to channel 2 starts one low pulse of that many timer clocks.
void SpeakerInterrupt() {
    const uint8_t* frame = TakeFrame<1>();
    PortOut(TimerChannel2, SpeakerTable[frame[0]]);
    CountFrame();
}

// Quirk: the level moves towards the sample's at most AdlibSlew steps per frame, as the chip's
// envelope clicks on larger jumps.
// The register selected last by the set-up is the operator's level.
void AdlibInterrupt() {
    const uint8_t* frame = TakeFrame<1>();
    const int difference = int(AdlibLevelTable[frame[0]]) - int(AdlibLevel);
    AdlibLevel = uint8_t(AdlibLevel + std::clamp<int>(difference, -AdlibSlew, AdlibSlew));
    PortOut(FmDataPort, AdlibLevel);
    CountFrame();
}

// The left side through the DSP's direct output, the right one through the parallel ports.
void SbLptDacInterrupt() {
    const uint8_t* frame = TakeFrame<2>();
    DspWrite(0x10);
    DspWrite(frame[LeftByte]);
    PortOut(LptPortA, frame[RightByte]);
    PortOut(LptPortB, frame[RightByte]);
    CountFrame();
}

InterruptHandler HandlerOf(PlayDevice device) {
    switch (device) {
    case DeviceLptDac:
        return LptDacInterrupt;
    case DeviceLptStereoDac:
        return StereoLptDacInterrupt;
    case DeviceStereoInOne:
        return StereoInOneInterrupt;
    case DevicePcSpeaker:
        return SpeakerInterrupt;
    case DeviceAdlib:
        return AdlibInterrupt;
    case DeviceSbPlusLptDac:
        return SbLptDacInterrupt;
    default:
        return nullptr;
    }
}

uint16_t ReadChannel0() {
    PortOut(TimerControl, LatchChannel0);
    const uint8_t low = PortIn(TimerChannel0);
    const uint8_t high = PortIn(TimerChannel0);
    return uint16_t(low | (high << 8));
}

} // namespace

void ReadPrinterPorts() {
    if (const uint16_t first = BiosPrinterPort(0); first != 0) {
        LptPortA = first;
    }
    if (const uint16_t second = BiosPrinterPort(1); second != 0) {
        LptPortB = second;
    }
}

void StartTimerDevice(PlayDevice device) {
    const InterruptHandler handler = HandlerOf(device);
    if (handler == nullptr) {
        return;
    }
    SetInterruptVector(TimerVector, handler);
    if (device == DevicePcSpeaker) {
        SpeakerOn();
    } else if (device == DeviceAdlib) {
        SilenceFm();
        SetUpFm();
    }
}

void StopTimerDevice() {
    SetTimerDivisor(0);
    if (SavedTimerVector != nullptr) {
        SetInterruptVector(TimerVector, SavedTimerVector);
    }
}

void SetTimerDivisor(uint16_t divisor) {
    DisableInterrupts();
    PortOut(TimerControl, Channel0SquareWave);
    PortOut(TimerChannel0, uint8_t(divisor & 0xFF));
    PortOut(TimerChannel0, uint8_t(divisor >> 8));
    EnableInterrupts();
}

void SpeakerOn() {
    DisableInterrupts();
    PortOut(TimerControl, Channel2OneShot);
    PortOut(SpeakerPort, uint8_t(PortIn(SpeakerPort) | SpeakerBits));
    EnableInterrupts();
}

void SpeakerOff() {
    DisableInterrupts();
    PortOut(SpeakerPort, uint8_t(PortIn(SpeakerPort) & ~SpeakerBits));
    PortOut(TimerControl, Channel2SquareWave);
    EnableInterrupts();
}

void FmWrite(uint8_t reg, uint8_t value) {
    PortOut(FmAddressPort, reg);
    for (int i = 0; i < FmAddressSettleReads; ++i) {
        PortIn(FmAddressPort);
    }
    PortOut(FmDataPort, value);
    for (int i = 0; i < FmDataSettleReads; ++i) {
        PortIn(FmAddressPort);
    }
}

void SilenceFm() {
    FmWrite(0x01, 0x20); // waveform select enabled
    FmWrite(0x08, 0x00);
    FmWrite(0xBD, 0x00); // melodic mode, no rhythm
    // Both operators of the nine channels: offsets 0..2, 8..10, 16..18, and 3 more for the
    // second operator.
    for (const uint8_t offset : {18, 17, 16, 10, 9, 8, 2, 1, 0}) {
        FmWrite(uint8_t(0x40 + offset), 0x3F);
        FmWrite(uint8_t(0x43 + offset), 0x3F);
    }
}

void SetUpFm() {
    FmWrite(0x20, 0x21); // sustained, multiple 1
    FmWrite(0x60, 0xF0); // fastest attack, no decay
    FmWrite(0x80, 0xF0);
    FmWrite(0xC0, 0x01); // the two operators added, not modulated
    FmWrite(0xE0, 0x00); // sine
    FmWrite(0x43, 0x3F); // second operator silent
    FmWrite(0xB0, 0x00);
    FmWrite(0xA0, 0x00);
    FmWrite(0xA0, 0x8F);
    FmWrite(0xB0, 0x2E); // key on, block 3, frequency number 0x28F

    DisableInterrupts();
    const uint16_t first = ReadChannel0();
    for (int reading = 0; reading < FmSineReadings; ++reading) {
        // Counted modulo 65536: the count wraps at the end of each half period.
        if (uint16_t(first - ReadChannel0()) >= FmSineCounts) {
            break;
        }
    }
    FmWrite(0xB0, 0x20); // still keyed on, frequency 0: the sine stops where it is
    FmWrite(0xA0, 0x00);
    EnableInterrupts();

    FmWrite(0x40, 0x00); // first operator at full level; the handlers write this register
    AdlibLevel = AdlibStartLevel;
}

void ChainTimer() {
    const uint16_t before = Player.ChainAccumulator;
    Player.ChainAccumulator = uint16_t(before + ChainStep);
    if (Player.ChainAccumulator >= before || SavedTimerVector == nullptr) {
        return;
    }
    // As the timer's own interrupt would call it: with interrupts disabled for its run, and
    // back on afterwards, as the block end had them.
    DisableInterrupts();
    SavedTimerVector();
    EnableInterrupts();
}

// Quirk: nothing is set, as a user program cannot set the system clock on Linux, and it needs
// no setting: the machine's BIOS tick count is kept by the chaining above, and the host's clock
// never stopped.
void ResyncClock() {}
