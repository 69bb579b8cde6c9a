#include "engine/sound_blaster_io.h"

#include "engine/player_state.h"
#include "modules/sound_blaster_config.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint8_t Busy = 0x80;          // bit 7 of the write and read status
constexpr int ResetPulseReads = 11;     // port reads that keep the reset line high long enough
constexpr uint8_t OutputControl = 0x0E; // mixer register: bit 1 stereo, bit 5 filter off
constexpr uint8_t StereoFilterOff = 0x22;
constexpr uint8_t StereoFilterOn = 0x02;
constexpr uint8_t FilterOffBit = 0x20;

constexpr uint16_t FirstPicCommand = 0x20, FirstPicMask = 0x21;
constexpr uint16_t SecondPicCommand = 0xA0, SecondPicMask = 0xA1;
constexpr uint8_t EndOfInterrupt = 0x20;
constexpr uint8_t Line10Code = 0x6A; // IrqCode of line 10: its vector is 0x72
constexpr uint8_t CascadeBit =
    0x04; // line 2 of the first controller; line 10 is bit 2 of the second

void SelectMixerRegister(uint8_t reg) {
    PortOut(SbConfig.MixerAddressPort, reg);
}

void SetMaskBits(uint16_t port, uint8_t bits) {
    PortOut(port, uint8_t(PortIn(port) | bits));
}

void ClearMaskBits(uint16_t port, uint8_t bits) {
    PortOut(port, uint8_t(PortIn(port) & ~bits));
}

} // namespace

void ProgramDma8(uint32_t address, uint16_t bytes, uint8_t mode) {
    constexpr uint16_t Dma8Mask = 0x0A, Dma8Mode = 0x0B, Dma8FlipFlop = 0x0C;
    constexpr uint8_t MaskOn = 0x04;
    const uint8_t channel = SbConfig.Dma8Channel;
    const auto last = uint16_t(bytes - 1);
    PortOut(Dma8Mask, uint8_t(channel | MaskOn));
    PortOut(Dma8FlipFlop, 0);
    PortOut(Dma8Mode, uint8_t(channel | mode));
    PortOut(uint16_t(channel * 2), uint8_t(address & 0xFF));
    PortOut(uint16_t(channel * 2), uint8_t((address >> 8) & 0xFF));
    PortOut(uint16_t(channel * 2 + 1), uint8_t(last & 0xFF));
    PortOut(uint16_t(channel * 2 + 1), uint8_t(last >> 8));
    PortOut(SbConfig.Dma8PagePort, uint8_t((address >> 16) & 0x0F));
    PortOut(Dma8Mask, channel);
}

bool DspWrite(uint8_t value) {
    for (int poll = 0; poll < DspPollLimit; ++poll) {
        if ((PortIn(SbConfig.WritePort) & Busy) == 0) {
            PortOut(SbConfig.WritePort, value);
            return true;
        }
    }
    return false;
}

bool DspRead(uint8_t& value) {
    for (int poll = 0; poll < DspPollLimit; ++poll) {
        if ((PortIn(SbConfig.StatusPort) & Busy) != 0) {
            value = PortIn(SbConfig.ReadPort);
            return true;
        }
    }
    return false;
}

bool DspReset() {
    PortOut(SbConfig.ResetPort, 1);
    for (int i = 0; i < ResetPulseReads; ++i) {
        PortIn(SbConfig.ResetPort);
    }
    PortOut(SbConfig.ResetPort, 0);
    for (int i = 0; i < DspResetReads; ++i) {
        uint8_t byte = 0;
        if (!DspRead(byte)) {
            return false; // no byte at all: nothing more will come
        }
        if (byte == DspReadyByte) {
            return true;
        }
    }
    return false;
}

void IrqUnmask() {
    const uint8_t code = SbConfig.IrqCode;
    DisableInterrupts();
    if (code >= 2 && code <= 7) {
        ClearMaskBits(FirstPicMask, uint8_t(1 << code));
    } else if (code == Line10Code) {
        ClearMaskBits(SecondPicMask, CascadeBit);
        ClearMaskBits(FirstPicMask, CascadeBit);
    }
    EnableInterrupts();
}

void IrqMask() {
    const uint8_t code = SbConfig.IrqCode;
    DisableInterrupts();
    if (code >= 2 && code <= 7) {
        SetMaskBits(FirstPicMask, uint8_t(1 << code));
    } else if (code == Line10Code) {
        // Quirk: the cascade stays open, as other devices on the second controller need it.
        SetMaskBits(SecondPicMask, CascadeBit);
    }
    EnableInterrupts();
}

bool RequestDmaStop() {
    Player.StopAck = 0;
    Player.StopRequest = 1;
    // The handler acknowledges at the card's next interrupt, at most one block away; halting
    // lets the machine run up to it without this thread holding the CPU.
    return HaltUntil([] { return Player.StopAck.load() != 0; }, DmaStopWaitMicroseconds);
}

uint8_t ReadMixerRegister(uint8_t reg) {
    SelectMixerRegister(reg);
    return PortIn(SbConfig.MixerDataPort);
}

void WriteMixerRegister(uint8_t reg, uint8_t value) {
    SelectMixerRegister(reg);
    PortOut(SbConfig.MixerDataPort, value);
}

void MixerSetStereo() {
    SelectMixerRegister(OutputControl);
    PortIn(SbConfig.MixerAddressPort); // a bus cycle for the mixer to switch registers
    Player.SavedOutputControl = PortIn(SbConfig.MixerDataPort);
    SelectMixerRegister(OutputControl);
    PortOut(SbConfig.MixerDataPort, Player.OutFilter.load() ? StereoFilterOn : StereoFilterOff);
}

void MixerRestore() {
    WriteMixerRegister(OutputControl, Player.SavedOutputControl);
}

void MixerToggleFilter() {
    const uint8_t control = ReadMixerRegister(OutputControl);
    WriteMixerRegister(OutputControl, uint8_t(control ^ FilterOffBit));
}

void SendEndOfInterrupt() {
    if (SbConfig.IrqCode == Line10Code) {
        PortOut(SecondPicCommand, EndOfInterrupt);
    }
    PortOut(FirstPicCommand, EndOfInterrupt);
}
