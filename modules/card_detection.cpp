#include "modules/card_detection.h"

#include <array>
#include <atomic>
#include <string>

#include "engine/sound_blaster_io.h"
#include "modules/sound_blaster_config.h"
#include "platform/dos/video_memory.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint16_t LastBasePort = 0x260; // the scan stops before 0x270
constexpr uint16_t PortStep = 0x10;
constexpr int ReadyPolls = 100;
constexpr uint8_t StatusReady = 0x80;

constexpr uint8_t MasterVolume = 0x22;
constexpr uint8_t MixerProbeValue = 0xF2; // the Pro reads it back as 0xF3, the SB 16 as 0xF2

constexpr uint16_t FirstPicCommand = 0x20, FirstPicMask = 0x21;
constexpr uint16_t SecondPicCommand = 0xA0, SecondPicMask = 0xA1;
constexpr uint8_t EndOfInterrupt = 0x20;
constexpr uint8_t Line10Code = 0x6A;
constexpr uint8_t OpenLines2357 = 0x53; // AND into the first mask: lines 2, 3, 5, 7 unmasked
constexpr uint8_t OpenLine10 = 0xFB;    // AND into the second mask: line 10 unmasked

constexpr uint8_t ProbeTimeConstant = 0xCE; // 1000000 / (256 - 206) = 20000 samples a second

// The value the probe handlers report; read afresh on every pass of the waits.
std::atomic<uint8_t> InterruptedCode{0};
std::atomic<uint8_t> TransferDone{0};

void AcknowledgeAt(uint8_t irqCode) {
    if (irqCode == Line10Code) {
        PortOut(SecondPicCommand, EndOfInterrupt);
    }
    PortOut(FirstPicCommand, EndOfInterrupt);
    PortIn(SbConfig.StatusPort);
}

// One per candidate line: reports its own code.
template <uint8_t Code> void LineProbeInterrupt() {
    InterruptedCode = Code;
    AcknowledgeAt(Code);
}

struct ProbedLine {
    uint8_t Code;
    InterruptHandler Handler;
};

constexpr std::array<ProbedLine, 5> ProbedLines = {{
    {2, LineProbeInterrupt<2>},
    {3, LineProbeInterrupt<3>},
    {5, LineProbeInterrupt<5>},
    {7, LineProbeInterrupt<7>},
    {Line10Code, LineProbeInterrupt<Line10Code>},
}};

constexpr uint8_t VectorOf(uint8_t irqCode) {
    return uint8_t(irqCode + 8);
}

void DmaProbeInterrupt() {
    TransferDone = 1;
    AcknowledgeAt(SbConfig.IrqCode);
}

void MovePorts(uint16_t step) {
    SbConfig.BasePort += step;
    SbConfig.ResetPort += step;
    SbConfig.WritePort += step;
    SbConfig.ReadPort += step;
    SbConfig.StatusPort += step;
    SbConfig.MixerAddressPort += step;
    SbConfig.MixerDataPort += step;
}

// Each base from 0x210 to 0x260 gets a reset pulse held for up to a timer tick; a DSP there
// answers the ready byte within the polls that follow.
bool FindBasePort() {
    uint8_t last = 0;
    while (last != DspReadyByte && SbConfig.BasePort < LastBasePort + PortStep) {
        PortOut(SbConfig.ResetPort, 1);
        HaltUntilInterrupt();
        PortOut(SbConfig.ResetPort, 0);
        for (int poll = 0; poll < ReadyPolls && last != DspReadyByte; ++poll) {
            if ((PortIn(SbConfig.StatusPort) & StatusReady) != 0) {
                last = PortIn(SbConfig.ReadPort);
            }
        }
        if (last != DspReadyByte) {
            MovePorts(PortStep);
        }
    }
    return last == DspReadyByte;
}

bool ProMixerAnswers() {
    const uint8_t saved = ReadMixerRegister(MasterVolume);
    WriteMixerRegister(MasterVolume, MixerProbeValue);
    const uint8_t read = ReadMixerRegister(MasterVolume);
    WriteMixerRegister(MasterVolume, saved);
    return read == 0xF2 || read == 0xF3;
}

// Lets the DSP play one sample of silence with every candidate line open, and sees which
// handler it calls. False when none is called within IrqProbeHalts halts: the card sits on a
// line the program cannot use, or does not interrupt at all.
bool FindInterruptLine() {
    const uint8_t firstMask = PortIn(FirstPicMask);
    const uint8_t secondMask = PortIn(SecondPicMask);
    std::array<InterruptHandler, ProbedLines.size()> saved{};
    for (size_t i = 0; i < ProbedLines.size(); ++i) {
        saved[i] = GetInterruptVector(VectorOf(ProbedLines[i].Code));
        SetInterruptVector(VectorOf(ProbedLines[i].Code), ProbedLines[i].Handler);
    }

    InterruptedCode = 0;
    DspWrite(0x40);
    DspWrite(ProbeTimeConstant);
    PortOut(FirstPicMask, uint8_t(firstMask & OpenLines2357));
    PortOut(SecondPicMask, uint8_t(secondMask & OpenLine10));
    DspWrite(0x80); // silence, one sample, then the interrupt
    DspWrite(0x00);
    DspWrite(0x00);
    for (int halt = 0; halt < IrqProbeHalts && InterruptedCode.load() == 0; ++halt) {
        HaltUntilInterrupt();
    }

    for (size_t i = 0; i < ProbedLines.size(); ++i) {
        SetInterruptVector(VectorOf(ProbedLines[i].Code), saved[i]);
    }
    PortOut(FirstPicMask, firstMask);
    PortOut(SecondPicMask, secondMask);
    SbConfig.IrqCode = InterruptedCode.load();
    return SbConfig.IrqCode != 0;
}

bool ReadDspVersion() {
    return DspWrite(0xE1) && DspRead(SbConfig.DspMajor) && DspRead(SbConfig.DspMinor);
}

void WaitForTransfer() {
    for (int halt = 0; halt < DmaProbeHalts && TransferDone.load() == 0; ++halt) {
        HaltUntilInterrupt();
    }
}

constexpr uint8_t Dma8PagePortOf(uint8_t channel) {
    return channel == 0 ? 0x87 : channel == 1 ? 0x83 : 0x82;
}

constexpr uint8_t Dma16PagePortOf(uint8_t index) {
    return index == 1 ? 0x8B : index == 2 ? 0x89 : 0x8A;
}

// The DSP is given a one-byte transfer once and waits for its DMA channel; each candidate
// channel is opened in turn until the transfer's interrupt comes.
bool FindDma8Channel() {
    const InterruptHandler saved = GetInterruptVector(VectorOf(SbConfig.IrqCode));
    SetInterruptVector(VectorOf(SbConfig.IrqCode), DmaProbeInterrupt);
    IrqUnmask();

    SbConfig.Dma8Channel = 0;
    DspWrite(0x40);
    DspWrite(ProbeTimeConstant);
    DspWrite(0x14); // 8-bit single-cycle output, length 1
    DspWrite(0x00);
    DspWrite(0x00);

    TransferDone = 0;
    for (const uint8_t channel : {0, 1, 3}) {
        if (TransferDone.load() != 0) {
            break;
        }
        SbConfig.Dma8Channel = channel;
        TransferDone = 0;
        PortOut(0x0A, uint8_t(channel | 4));    // mask
        PortOut(0x0C, 0);                       // byte pointer flip-flop
        PortOut(0x0B, uint8_t(channel | 0x48)); // single, increment, memory to device
        PortOut(uint16_t(channel * 2 + 1), 1);
        PortOut(uint16_t(channel * 2 + 1), 0);
        PortOut(0x0A, channel); // unmask
        WaitForTransfer();
        PortOut(0x0A, uint8_t(channel | 4));
    }

    IrqMask();
    SetInterruptVector(VectorOf(SbConfig.IrqCode), saved);
    if (TransferDone.load() == 0) {
        return false;
    }
    SbConfig.Dma8PagePort = Dma8PagePortOf(SbConfig.Dma8Channel);
    return true;
}

// The same with a one-sample 16-bit transfer, whose interrupt is acknowledged at the port
// after the status port.
void FindDma16Channel() {
    const InterruptHandler saved = GetInterruptVector(VectorOf(SbConfig.IrqCode));
    SbConfig.StatusPort += 1;
    SetInterruptVector(VectorOf(SbConfig.IrqCode), DmaProbeInterrupt);
    IrqUnmask();

    DspWrite(0x42); // rate 44100, high byte first
    DspWrite(0xAC);
    DspWrite(0x44);
    DspWrite(0xB6); // 16-bit output, mode 0, one sample
    DspWrite(0x00);
    DspWrite(0x00);
    DspWrite(0x00);

    TransferDone = 0;
    for (const uint8_t index : {1, 2, 3}) {
        if (TransferDone.load() != 0) {
            break;
        }
        SbConfig.Dma16Index = index;
        PortOut(0xD4, uint8_t(index | 4));
        PortOut(0xD8, 0);
        PortOut(0xD6, uint8_t(index | 0x48));
        PortOut(uint16_t(0xC0 + 4 * index), 0);
        PortOut(uint16_t(0xC0 + 4 * index), 0);
        PortOut(0xD4, index);
        WaitForTransfer();
        PortOut(0xD4, uint8_t(index | 4));
    }

    IrqMask();
    SetInterruptVector(VectorOf(SbConfig.IrqCode), saved);
    SbConfig.StatusPort -= 1;
    if (TransferDone.load() == 0) {
        SbConfig.Dsp16Bit = false; // used as an 8-bit card
    }
    SbConfig.Dma16PagePort = Dma16PagePortOf(SbConfig.Dma16Index);
    if (SbConfig.Dsp16Bit) {
        DspReset(); // ends the auto-initialised transfer of the probe
    }
}

} // namespace

DetectionResult DetectSoundBlaster() {
    SbConfig = SoundBlasterConfig{};

    if (!FindBasePort()) {
        return DetectionResult::NoCard;
    }

    SbConfig.HasProMixer = ProMixerAnswers();

    if (!FindInterruptLine()) {
        DspReset(); // the DSP may still hold its request
        return DetectionResult::NoCard;
    }

    if (!ReadDspVersion()) {
        SbConfig.DspMajor = SbConfig.DspMinor = 0;
        return DetectionResult::NoCard;
    }
    SbConfig.Dsp16Bit = SbConfig.DspMajor >= 4;

    DspWrite(0xD1); // speaker on

    SbConfig.Dma8Channel = 1;
    SbConfig.Dma8PagePort = 0x83;
    if (SbConfig.HasProMixer && !FindDma8Channel()) {
        WriteTextScreen(std::string(Dma8NotDetectedMessage) + "\n");
        return DetectionResult::No8BitDma;
    }

    SbConfig.Dma16Index = 1;
    SbConfig.Dma16PagePort = 0x8B;
    if (SbConfig.Dsp16Bit) {
        FindDma16Channel();
    }

    SbConfig.SbPresent = true;
    return DetectionResult::CardFound;
}
