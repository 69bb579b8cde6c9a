#include "engine/dma_outputs.h"

#include "engine/block_end.h"
#include "engine/sound_blaster_io.h"
#include "engine/sound_block.h"
#include "modules/sound_blaster_config.h"

InterruptHandler SavedCardVector = nullptr;

namespace {

// DSP commands.
constexpr uint8_t SetTimeConstant = 0x40;
constexpr uint8_t SpeakerOn = 0xD1;
constexpr uint8_t SingleCycle8 = 0x14;     // 8-bit single-cycle output, length
constexpr uint8_t SetBlockSize = 0x48;     // length of the high-speed transfers
constexpr uint8_t HighSpeedSingle8 = 0x91; // high-speed 8-bit single-cycle output
constexpr uint8_t AutoInit8 = 0xC6;        // 4.x: 8-bit auto-initialised output
constexpr uint8_t AutoInit16 = 0xB6;       // 4.x: 16-bit auto-initialised output
constexpr uint8_t MonoUnsigned = 0x00, StereoUnsigned = 0x20; // 4.x mode bytes
constexpr uint8_t MonoSigned = 0x10, StereoSigned = 0x30;

// DMA controllers. The first moves bytes on channels 0..3, the second words on 4..7.
constexpr uint16_t Dma8Mask = 0x0A;
constexpr uint16_t Dma16Mask = 0xD4, Dma16Mode = 0xD6, Dma16FlipFlop = 0xD8;
constexpr uint8_t MaskOn = 0x04;
// Single transfers, address increment, auto-initialise, memory to device.
constexpr uint8_t AutoInitRead = 0x58;

constexpr uint8_t VectorOf(uint8_t irqCode) {
    return uint8_t(irqCode + 8);
}

void WriteLength(uint16_t count) {
    const uint16_t last = uint16_t(count - 1); // the DSP takes a count minus one
    DspWrite(uint8_t(last & 0xFF));
    DspWrite(uint8_t(last >> 8));
}

void SendTimeConstant() {
    DspWrite(SetTimeConstant);
    DspWrite(uint8_t(Player.TimeConstant));
}

// Both output halves from their start, over and over.
void ArmDma8(uint16_t bytes) {
    ProgramDma8(SoundBlock.OutputAreaAddress, bytes, AutoInitRead);
}

// The word channels count words within a 128 KiB page, so the address register takes half the
// byte address and the page register the bits above, bit 16 cleared.
void ArmDma16(uint16_t words) {
    const uint8_t index = SbConfig.Dma16Index;
    const uint32_t address = SoundBlock.OutputAreaAddress;
    const uint32_t wordAddress = address / 2;
    const uint16_t last = uint16_t(words - 1);
    PortOut(Dma16Mask, uint8_t(index | MaskOn));
    PortOut(Dma16FlipFlop, 0);
    PortOut(Dma16Mode, uint8_t(index | AutoInitRead));
    PortOut(uint16_t(0xC0 + 4 * index), uint8_t(wordAddress & 0xFF));
    PortOut(uint16_t(0xC0 + 4 * index), uint8_t((wordAddress >> 8) & 0xFF));
    PortOut(uint16_t(0xC2 + 4 * index), uint8_t(last & 0xFF));
    PortOut(uint16_t(0xC2 + 4 * index), uint8_t(last >> 8));
    PortOut(SbConfig.Dma16PagePort, uint8_t((address >> 16) & 0xFE));
    PortOut(Dma16Mask, index);
}

void MaskDma8() {
    PortOut(Dma8Mask, uint8_t(SbConfig.Dma8Channel | MaskOn));
}

void MaskDma16() {
    PortOut(Dma16Mask, uint8_t(SbConfig.Dma16Index | MaskOn));
}

// How a handler stops at a stop request.
struct StopStyle {
    bool ResetDsp;     // the DSP runs an auto-initialised transfer that has to end
    bool ClearRequest; // Quirk: device 0's handler leaves it set; the next start clears it
    bool Wide;         // the 16-bit channel is in use
};

// Answers the stop request instead of going on: the foreground waits for StopAck.
void StopAtHandler(const StopStyle& style) {
    SendEndOfInterrupt();
    if (style.ResetDsp) {
        DspReset();
    }
    if (style.ClearRequest) {
        Player.StopRequest = 0;
    }
    Player.StopAck = 1;
    if (style.Wide) {
        MaskDma16();
    } else {
        MaskDma8();
    }
}

// The SB Pro mixer dialog's "Out Filter" check box, served here so that the mixer is only
// touched between two blocks.
void ServeFilterToggle() {
    if (Player.FilterToggleRequest.load() != 0) {
        MixerToggleFilter();
        Player.FilterToggleRequest = 0;
    }
}

uint16_t Frames() {
    return Player.BlockLength;
}

// Device 0: every block is a single-cycle transfer of its own.
void SbInterrupt() {
    PortIn(SbConfig.StatusPort);
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = false, .ClearRequest = false, .Wide = false});
    }
    if (Player.DspReprogram.load() != 0) {
        ArmDma8(uint16_t(2 * Frames()));
        SendTimeConstant();
        Player.DspReprogram = 0;
    }
    DspWrite(SingleCycle8);
    WriteLength(Frames());
    BlockEnd();
}

// Device 1 on a DSP before 4.x: a high-speed single-cycle transfer per block.
void Sb2Interrupt() {
    PortIn(SbConfig.StatusPort);
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = false, .ClearRequest = true, .Wide = false});
    }
    if (Player.DspReprogram.load() != 0) {
        ArmDma8(uint16_t(2 * Frames()));
        SendTimeConstant();
        Player.DspReprogram = 0;
        DspWrite(SetBlockSize);
        WriteLength(Frames());
    }
    DspWrite(HighSpeedSingle8);
    BlockEnd();
}

// Device 1 on a 4.x DSP: one auto-initialised transfer, restarted only for a new rate.
void Sb2Dsp16Interrupt() {
    PortIn(SbConfig.StatusPort);
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = true, .ClearRequest = true, .Wide = false});
    }
    if (Player.DspReprogram.load() != 0) {
        DspReset();
        SendTimeConstant();
        DspWrite(AutoInit8);
        DspWrite(MonoUnsigned);
        WriteLength(Frames());
        Player.DspReprogram = 0;
        ArmDma8(uint16_t(2 * Frames()));
    }
    BlockEnd();
}

// Device 2 on a DSP before 4.x: stereo through the mixer, a high-speed transfer per block of
// twice the frames.
void SbProInterrupt() {
    PortIn(SbConfig.StatusPort);
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = false, .ClearRequest = true, .Wide = false});
    }
    ServeFilterToggle();
    if (Player.DspReprogram.load() != 0) {
        ArmDma8(uint16_t(4 * Frames()));
        SendTimeConstant();
        Player.DspReprogram = 0;
        DspWrite(SetBlockSize);
        WriteLength(uint16_t(2 * Frames()));
    }
    DspWrite(HighSpeedSingle8);
    BlockEnd();
}

// Device 2 on a 4.x DSP: an auto-initialised stereo transfer.
void SbProDsp16Interrupt() {
    PortIn(SbConfig.StatusPort);
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = true, .ClearRequest = true, .Wide = false});
    }
    ServeFilterToggle();
    if (Player.DspReprogram.load() != 0) {
        DspReset();
        ArmDma8(uint16_t(4 * Frames()));
        SendTimeConstant();
        DspWrite(AutoInit8);
        DspWrite(StereoUnsigned);
        WriteLength(uint16_t(2 * Frames()));
        Player.DspReprogram = 0;
    }
    BlockEnd();
}

// Devices 3 and 4 acknowledge the 16-bit interrupt, at the port after the status port.
void Sb16MonoInterrupt() {
    PortIn(uint16_t(SbConfig.StatusPort + 1));
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = false, .ClearRequest = true, .Wide = true});
    }
    ServeFilterToggle();
    if (Player.DspReprogram.load() != 0) {
        DspReset();
        ArmDma16(uint16_t(2 * Frames()));
        SendTimeConstant();
        DspWrite(AutoInit16);
        DspWrite(MonoSigned);
        WriteLength(Frames());
        Player.DspReprogram = 0;
    }
    BlockEnd();
}

void Sb16StereoInterrupt() {
    PortIn(uint16_t(SbConfig.StatusPort + 1));
    if (Player.StopRequest.load() != 0) {
        return StopAtHandler({.ResetDsp = true, .ClearRequest = true, .Wide = true});
    }
    ServeFilterToggle();
    if (Player.DspReprogram.load() != 0) {
        DspReset();
        ArmDma16(uint16_t(4 * Frames()));
        SendTimeConstant();
        DspWrite(AutoInit16);
        DspWrite(StereoSigned);
        WriteLength(uint16_t(2 * Frames()));
        Player.DspReprogram = 0;
    }
    BlockEnd();
}

void InstallHandler(InterruptHandler handler) {
    SetInterruptVector(VectorOf(SbConfig.IrqCode), handler);
    IrqUnmask();
}

} // namespace

void StartDmaDevice(PlayDevice device) {
    if (SbConfig.IrqCode == 0) {
        return;
    }
    const uint16_t n = Frames();
    const bool dsp16 = SbConfig.Dsp16Bit;
    switch (device) {
    case DeviceSoundBlaster:
        InstallHandler(SbInterrupt);
        ArmDma8(uint16_t(2 * n));
        DspWrite(SingleCycle8);
        WriteLength(n);
        break;
    case DeviceSoundBlaster2:
        if (dsp16) {
            InstallHandler(Sb2Dsp16Interrupt);
            DspReset();
            DspWrite(AutoInit8);
            DspWrite(MonoUnsigned);
            WriteLength(n);
            ArmDma8(uint16_t(2 * n));
        } else {
            InstallHandler(Sb2Interrupt);
            DspWrite(SetBlockSize);
            WriteLength(n);
            ArmDma8(uint16_t(2 * n));
            DspWrite(HighSpeedSingle8);
        }
        break;
    case DeviceSoundBlasterPro:
        if (dsp16) {
            InstallHandler(SbProDsp16Interrupt);
            DspReset();
            DspWrite(AutoInit8);
            DspWrite(StereoUnsigned);
            WriteLength(uint16_t(2 * n));
            ArmDma8(uint16_t(4 * n));
        } else {
            InstallHandler(SbProInterrupt);
            MixerSetStereo();
            DspWrite(SetBlockSize);
            WriteLength(uint16_t(2 * n));
            ArmDma8(uint16_t(4 * n));
            DspWrite(HighSpeedSingle8);
        }
        break;
    case DeviceSb16Mono:
        DspReset();
        InstallHandler(Sb16MonoInterrupt);
        ArmDma16(uint16_t(2 * n));
        DspWrite(AutoInit16);
        DspWrite(MonoSigned);
        WriteLength(n);
        break;
    case DeviceSb16Stereo:
        DspReset();
        InstallHandler(Sb16StereoInterrupt);
        ArmDma16(uint16_t(4 * n));
        DspWrite(AutoInit16);
        DspWrite(StereoSigned);
        WriteLength(uint16_t(2 * n));
        break;
    default:
        break;
    }
}

void StopDmaDevice(bool restoreMixer) {
    if (SbConfig.IrqCode == 0) {
        return; // nothing was started
    }
    if (!RequestDmaStop()) {
        // Quirk: the handler never came, so the card is silenced from here instead of waiting on.
        // Which channel the device used is no longer known when a switch has already changed
        // Device, so both are masked.
        Player.StopRequest = 0;
        DisableInterrupts();
        MaskDma8();
        MaskDma16();
        EnableInterrupts();
        DspReset();
        DspWrite(SpeakerOn); // the reset switched it off, which the older DSPs heed
    }
    DisableInterrupts();
    IrqMask();
    if (SbConfig.IrqCode != 0) {
        SetInterruptVector(VectorOf(SbConfig.IrqCode), SavedCardVector);
    }
    if (restoreMixer) {
        MixerRestore();
    }
    EnableInterrupts();
}
