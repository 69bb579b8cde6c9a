// The card's DSP. Commands and their parameters arrive byte by byte at the write port; a
// command the configured DSP generation does not have is ignored (see WriteCommandByte).
// Transfers run on the DSP's sample clock, from the time constant (0x40: a tick every 256 -
// value microseconds) or, on a 4.x DSP, from the rate commands 0x41/0x42 (both set the one
// clock, 5000..45000 Hz). The first tick comes one period after the command that starts a
// transfer, so a single-cycle block restarted from its interrupt plays on without a gap.
//
// At each tick the DSP takes one sample (one frame of a 4.x stereo transfer) from its DMA
// channel. While the channel is masked it waits, and takes the sample at a later tick once the
// channel runs. After the block's last sample it raises its interrupt; auto-initialised
// transfers go on with the next block, single-cycle ones stop.
//
// Stereo: 4.x transfers with the stereo mode bit play left then right. The older 8-bit
// commands play stereo when the mixer's output control (0x0E bit 1) asks for it, starting on
// the side Start chooses. Input frames are always left then right.
//
// The 2.01 and 3.x DSPs take no command while a high-speed transfer runs (their write status
// stays busy); the block's end, or a reset, frees them.

#include "platform/machine/devices/dsp.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/machine/devices/dma.h"
#include "platform/machine/devices/pic.h"
#include "platform/machine/devices/sb_mixer.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine::dsp {

namespace {

enum class ResetState : uint8_t { Running, Held, Starting };
enum class Flow : uint8_t { None, Silence, Output, Input };

constexpr uint8_t Left = 0, Right = 1, Both = 2;

struct Transfer {
    Flow Kind = Flow::None;
    bool Wide = false;   // 16-bit samples on the 16-bit DMA channel
    bool Framed = false; // a 4.x transfer: its mode byte decides stereo and sign
    bool Stereo = false;
    bool Signed = false;
    bool AutoInit = false;
    bool HighSpeed = false;
    bool ExitAfterBlock = false;
    bool Paused = false;
    uint32_t BlockSamples = 0;
    uint32_t SamplesLeft = 0;
    uint8_t NextSide = Left;
    uint64_t Origin = 0;   // when the sample clock started counting for this transfer
    uint64_t NextTick = 1; // number of the next tick since Origin
};

struct DspState {
    ResetState Reset = ResetState::Running;
    uint64_t ReadyAt = 0;
    std::array<uint8_t, 16> ReadBuffer{};
    uint8_t ReadHead = 0, ReadCount = 0;
    uint8_t LastRead = 0;
    uint8_t Command = 0;
    uint8_t ParamsWanted = 0, ParamsHave = 0;
    std::array<uint8_t, 3> Params{};
    // Nanoseconds per sample clock tick, as a fraction. Power-on: 8000 Hz.
    uint64_t PeriodNumerator = 125000, PeriodDenominator = 1;
    uint16_t BlockLength = 0x7FF; // command 0x48: samples per block minus one
    bool SpeakerOn = false;
    bool Irq8 = false, Irq16 = false;
    Transfer Active;
};

DspState Dsp;
DspInputSource InputSource = nullptr;

constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();
// From the end of the reset pulse to the ready byte 0xAA: well inside the 100 polls of the
// status port (about 100 us) that programs allow for it.
constexpr uint64_t ResetDelayNs = 30 * NsPerMicrosecond;
constexpr uint8_t ReadyByte = 0xAA;
constexpr uint32_t LowestRate = 5000, HighestRate = 45000;

// Offsets from the base port.
constexpr uint16_t ResetPort = 0x6;
constexpr uint16_t ReadDataPort = 0xA, WritePort = 0xC, StatusPort = 0xE, Ack16Port = 0xF;

void Push(uint8_t value) {
    if (Dsp.ReadCount < Dsp.ReadBuffer.size()) {
        Dsp.ReadBuffer[(Dsp.ReadHead + Dsp.ReadCount) % Dsp.ReadBuffer.size()] = value;
        ++Dsp.ReadCount;
    }
}

uint8_t Pop() {
    if (Dsp.ReadCount > 0) {
        Dsp.LastRead = Dsp.ReadBuffer[Dsp.ReadHead];
        Dsp.ReadHead = static_cast<uint8_t>((Dsp.ReadHead + 1) % Dsp.ReadBuffer.size());
        --Dsp.ReadCount;
    }
    return Dsp.LastRead; // an empty buffer repeats the last byte
}

// One interrupt source of the card; the card's line is high while either is set.
void SetInterrupt(bool wide, bool on) {
    const bool before = Dsp.Irq8 || Dsp.Irq16;
    (wide ? Dsp.Irq16 : Dsp.Irq8) = on;
    const bool after = Dsp.Irq8 || Dsp.Irq16;
    if (!before && after) {
        pic::Raise(CardPicLine());
    } else if (before && !after) {
        pic::Lower(CardPicLine());
    }
}

void SetSpeaker(bool on) {
    if (Dsp.SpeakerOn != on) {
        Dsp.SpeakerOn = on;
        RecordTap(TapSource::DspSpeaker, 0, Both, on ? 1 : 0, 0);
    }
}

bool HighSpeedLocked() {
    return Generation() != CardGeneration::Sb16 && Dsp.Active.Kind != Flow::None &&
           Dsp.Active.HighSpeed;
}

bool Busy() {
    return Dsp.Reset != ResetState::Running || HighSpeedLocked();
}

uint64_t TickTime(const Transfer& x) {
    return TimeAfterPeriods(x.Origin, x.NextTick, Dsp.PeriodNumerator, Dsp.PeriodDenominator);
}

// A rate change applies from now on.
void SetPeriod(uint64_t numerator, uint64_t denominator) {
    Dsp.PeriodNumerator = numerator;
    Dsp.PeriodDenominator = denominator;
    Dsp.Active.Origin = Now;
    Dsp.Active.NextTick = 1;
}

int32_t Level(uint16_t raw, bool wide, bool isSigned) {
    if (wide) {
        return isSigned ? int32_t{static_cast<int16_t>(raw)} : int32_t{raw} - 32768;
    }
    const auto byte = static_cast<uint8_t>(raw);
    return isSigned ? int32_t{static_cast<int8_t>(byte)} * 256 : (int32_t{byte} - 128) * 256;
}

// The host's sound input (or the WAV file standing in for it) is wired to the card's line
// input; the other inputs of a Pro record silence.
uint8_t ReadInput(uint64_t t, uint8_t side) {
    if (InputSource == nullptr || !mixer::RecordsLineIn()) {
        return 0x80;
    }
    return InputSource(t, side == Both ? Left : side);
}

uint8_t SideOfNextSample(const Transfer& x) {
    if (x.Framed) {
        return x.Stereo ? x.NextSide : Both;
    }
    const bool mixerStereo = Generation() >= CardGeneration::SbPro && mixer::StereoOutput();
    return mixerStereo ? x.NextSide : Both;
}

void Start(Flow kind, bool wide, bool framed, bool autoInit, bool highSpeed, uint32_t samples,
           uint8_t modeByte = 0) {
    Transfer x;
    x.Kind = kind;
    x.Wide = wide;
    x.Framed = framed;
    x.Stereo = framed && (modeByte & 0x20) != 0;
    x.Signed = framed && (modeByte & 0x10) != 0;
    x.AutoInit = autoInit;
    x.HighSpeed = highSpeed;
    x.BlockSamples = samples;
    x.SamplesLeft = samples;
    // Quirk: the 3.x DSP starts an 8-bit stereo output on the right side (the Pro's known order
    // when no priming byte is sent), the 4.x on the left.
    const bool proOrder = kind == Flow::Output && !framed && Generation() == CardGeneration::SbPro;
    x.NextSide = proOrder ? Right : Left;
    x.Origin = Now;
    Dsp.Active = x;
}

void EndOfBlock() {
    Transfer& x = Dsp.Active;
    SetInterrupt(x.Wide, true);
    if (x.AutoInit && !x.ExitAfterBlock) {
        x.SamplesLeft = x.BlockSamples;
    } else {
        x = Transfer{};
    }
}

// Moves one sample between the converter and DMA; false while the channel does not run.
bool MoveSample(uint64_t t) {
    Transfer& x = Dsp.Active;
    const uint8_t channel = x.Wide ? Config.CardDma16 : Config.CardDma8;
    if (channel == NoDmaChannel || !dma::Ready(channel)) {
        return false; // no DMA acknowledge: the converter waits, input is not sampled
    }
    const uint8_t side = SideOfNextSample(x);
    if (x.Kind == Flow::Output) {
        uint16_t raw = 0;
        if (!dma::TransferToDevice(channel, raw)) {
            return false;
        }
        RecordTapAt(t, TapSource::DspSample, 0, side, Level(raw, x.Wide, x.Signed), raw);
    } else {
        uint8_t sample = ReadInput(t, side);
        if (x.Signed) {
            sample ^= 0x80;
        }
        const uint16_t raw = x.Wide ? static_cast<uint16_t>(sample << 8) : sample;
        if (!dma::TransferFromDevice(channel, raw)) {
            return false;
        }
    }
    if (side != Both) {
        x.NextSide ^= 1;
    }
    return true;
}

void Tick(uint64_t t) {
    Transfer& x = Dsp.Active;
    if (x.Kind == Flow::Silence) {
        RecordTapAt(t, TapSource::DspSample, 0, Both, 0, 0x80);
        if (--x.SamplesLeft == 0) {
            EndOfBlock();
        }
        return;
    }
    const int samples = x.Framed && x.Stereo ? 2 : 1;
    for (int i = 0; i < samples && x.Kind != Flow::None; ++i) {
        if (!MoveSample(t)) {
            return;
        }
        if (--x.SamplesLeft == 0) {
            EndOfBlock();
        }
    }
}

// Parameter bytes of a command on the configured DSP; -1 for a command it does not have.
int ParameterCount(uint8_t command) {
    const CardGeneration generation = Generation();
    const bool sb2 = generation >= CardGeneration::Sb2;
    const bool highSpeed = generation >= CardGeneration::SbPro || (sb2 && Config.DspMinor >= 1);
    const bool sb16 = generation == CardGeneration::Sb16;
    switch (command) {
    case 0x10: // direct output
    case 0x40: // time constant
    case 0xE0: // identification: answers the byte inverted
        return 1;
    case 0x14: // 8-bit single-cycle output
    case 0x24: // 8-bit single-cycle input
    case 0x80: // silence
        return 2;
    case 0x20: // direct input
    case 0xD0: // pause 8-bit DMA
    case 0xD1: // speaker on
    case 0xD3: // speaker off
    case 0xD4: // continue 8-bit DMA
    case 0xE1: // version
    case 0xF2: // raise the 8-bit interrupt
        return 0;
    case 0x1C: // 8-bit auto-initialised output
    case 0x2C: // 8-bit auto-initialised input
    case 0xD8: // speaker status
    case 0xDA: // leave 8-bit auto-initialised mode
        return sb2 ? 0 : -1;
    case 0x48: // block size
        return sb2 ? 2 : -1;
    case 0x90: // high-speed auto-initialised output
    case 0x91: // high-speed single-cycle output
    case 0x98: // high-speed auto-initialised input
    case 0x99: // high-speed single-cycle input
        return highSpeed ? 0 : -1;
    case 0x41: // output rate
    case 0x42: // input rate
        return sb16 ? 2 : -1;
    case 0xD5: // pause 16-bit DMA
    case 0xD6: // continue 16-bit DMA
    case 0xD9: // leave 16-bit auto-initialised mode
    case 0xF3: // raise the 16-bit interrupt
        return sb16 ? 0 : -1;
    default:
        break;
    }
    const bool programmable = (command & 0xF0) == 0xB0 || (command & 0xF0) == 0xC0;
    return sb16 && programmable && (command & 1) == 0 ? 3 : -1;
}

uint32_t LengthParameter(int first) {
    return (Dsp.Params[first] | (uint32_t{Dsp.Params[first + 1]} << 8)) + 1;
}

void Pause(bool wide, bool paused) {
    Transfer& x = Dsp.Active;
    if (x.Kind == Flow::None || x.Wide != wide || x.Paused == paused) {
        return;
    }
    x.Paused = paused;
    if (!paused) {
        x.Origin = Now;
        x.NextTick = 1;
    }
}

void ExitAutoInit(bool wide) {
    Transfer& x = Dsp.Active;
    if (x.Kind != Flow::None && x.AutoInit && x.Wide == wide) {
        x.ExitAfterBlock = true;
    }
}

void Execute(uint8_t command) {
    const uint32_t blockSamples = uint32_t{Dsp.BlockLength} + 1;
    switch (command) {
    case 0x10: {
        const uint8_t byte = Dsp.Params[0];
        RecordTap(TapSource::DspDirect, 0, Both, Level(byte, false, false), byte);
        return;
    }
    case 0x14:
        return Start(Flow::Output, false, false, false, false, LengthParameter(0));
    case 0x1C:
        return Start(Flow::Output, false, false, true, false, blockSamples);
    case 0x20:
        return Push(ReadInput(Now, Both));
    case 0x24:
        return Start(Flow::Input, false, false, false, false, LengthParameter(0));
    case 0x2C:
        return Start(Flow::Input, false, false, true, false, blockSamples);
    case 0x40:
        return SetPeriod((256 - uint64_t{Dsp.Params[0]}) * NsPerMicrosecond, 1);
    case 0x41:
    case 0x42: { // high byte first
        const uint32_t rate = (uint32_t{Dsp.Params[0]} << 8) | Dsp.Params[1];
        return SetPeriod(NsPerSecond, std::clamp(rate, LowestRate, HighestRate));
    }
    case 0x48:
        Dsp.BlockLength = static_cast<uint16_t>(Dsp.Params[0] | (Dsp.Params[1] << 8));
        return;
    case 0x80:
        return Start(Flow::Silence, false, false, false, false, LengthParameter(0));
    case 0x90:
        return Start(Flow::Output, false, false, true, true, blockSamples);
    case 0x91:
        return Start(Flow::Output, false, false, false, true, blockSamples);
    case 0x98:
        return Start(Flow::Input, false, false, true, true, blockSamples);
    case 0x99:
        return Start(Flow::Input, false, false, false, true, blockSamples);
    case 0xD0:
        return Pause(false, true);
    case 0xD4:
        return Pause(false, false);
    case 0xD5:
        return Pause(true, true);
    case 0xD6:
        return Pause(true, false);
    case 0xD1:
        return SetSpeaker(true);
    case 0xD3:
        return SetSpeaker(false);
    case 0xD8:
        return Push(Dsp.SpeakerOn ? 0xFF : 0x00);
    case 0xD9:
        return ExitAutoInit(true);
    case 0xDA:
        return ExitAutoInit(false);
    case 0xE0:
        return Push(static_cast<uint8_t>(~Dsp.Params[0]));
    case 0xE1:
        Push(Config.DspMajor);
        Push(Config.DspMinor);
        return;
    case 0xF2:
        return SetInterrupt(false, true);
    case 0xF3:
        return SetInterrupt(true, true);
    default: {
        // 0xBx (16-bit) and 0xCx (8-bit): bit 3 input, bit 2 auto-initialised, bit 1 FIFO
        // (no effect here); then the mode byte and the length in samples.
        const bool input = (command & 0x08) != 0;
        return Start(input ? Flow::Input : Flow::Output, (command & 0xF0) == 0xB0, true,
                     (command & 0x04) != 0, false, LengthParameter(1), Dsp.Params[0]);
    }
    }
}

void WriteCommandByte(uint8_t value) {
    if (Busy()) {
        return;
    }
    if (Dsp.ParamsWanted > 0) {
        Dsp.Params[Dsp.ParamsHave++] = value;
        if (Dsp.ParamsHave == Dsp.ParamsWanted) {
            Dsp.ParamsWanted = 0;
            Execute(Dsp.Command);
        }
        return;
    }
    const int count = ParameterCount(value);
    // Quirk: a command this DSP does not have is dropped, and its parameters are then taken as
    // commands, as the chip does.
    if (count < 0) {
        return;
    }
    Dsp.Command = value;
    Dsp.ParamsHave = 0;
    Dsp.ParamsWanted = static_cast<uint8_t>(count);
    if (count == 0) {
        Execute(value);
    }
}

void WriteReset(uint8_t value) {
    if ((value & 1) != 0) {
        if (Dsp.Reset != ResetState::Held) {
            // Everything stops: transfer, pending bytes and interrupts, the speaker.
            Dsp.Reset = ResetState::Held;
            Dsp.Active = Transfer{};
            Dsp.ReadCount = 0;
            Dsp.ParamsWanted = 0;
            SetInterrupt(false, false);
            SetInterrupt(true, false);
            SetSpeaker(false);
            RecordTap(TapSource::DspReset, 0, Both, 0, 0);
        }
    } else if (Dsp.Reset == ResetState::Held) {
        Dsp.Reset = ResetState::Starting;
        Dsp.ReadyAt = Now + ResetDelayNs;
    }
}

uint8_t StatusByte() {
    return Dsp.ReadCount > 0 ? 0xFF : 0x7F;
}

} // namespace

void PowerOn() {
    Dsp = DspState{};
}

uint64_t NextEventTime() {
    uint64_t next = Dsp.Reset == ResetState::Starting ? Dsp.ReadyAt : Never;
    if (Dsp.Active.Kind != Flow::None && !Dsp.Active.Paused) {
        next = std::min(next, TickTime(Dsp.Active));
    }
    return next;
}

void RunEvent(uint64_t t) {
    if (Dsp.Reset == ResetState::Starting && Dsp.ReadyAt <= t) {
        Dsp.Reset = ResetState::Running;
        Push(ReadyByte);
    }
    Transfer& x = Dsp.Active;
    if (x.Kind != Flow::None && !x.Paused) {
        const uint64_t tick = TickTime(x);
        if (tick <= t) {
            ++x.NextTick;
            Tick(tick);
        }
    }
}

bool Claims(uint16_t port) {
    if (!Config.CardPresent || port < Config.CardPort || port - Config.CardPort > 0xF) {
        return false;
    }
    switch (port - Config.CardPort) {
    case ResetPort:
    case ReadDataPort:
    case WritePort:
    case StatusPort:
        return true;
    case Ack16Port:
        return Generation() == CardGeneration::Sb16;
    default:
        return false;
    }
}

void Write(uint16_t port, uint8_t value) {
    switch (port - Config.CardPort) {
    case ResetPort:
        return WriteReset(value);
    case WritePort:
        return WriteCommandByte(value);
    default:
        return; // the read-only ports ignore writes
    }
}

uint8_t Read(uint16_t port) {
    switch (port - Config.CardPort) {
    case ReadDataPort:
        return Pop();
    case WritePort:
        return Busy() ? 0xFF : 0x7F;
    case StatusPort: // reading it acknowledges the 8-bit interrupt
        SetInterrupt(false, false);
        return StatusByte();
    case Ack16Port:
        SetInterrupt(true, false);
        return StatusByte();
    default:
        return 0xFF;
    }
}

uint8_t PendingInterrupts() {
    return static_cast<uint8_t>((Dsp.Irq8 ? 1 : 0) | (Dsp.Irq16 ? 2 : 0));
}

void SetInputSource(DspInputSource source) {
    InputSource = source;
}

} // namespace machine::dsp
