// The Pro mixer keeps 3-bit levels in bits 7..5 and 3..1 of its volume registers and reads the
// unused bits 4 and 0 as 1, so 0xF2 written to the master volume reads back as 0xF3. The SB 16
// keeps 5-bit levels in registers 0x30..0x3A and maps the Pro's registers onto them, reading a
// written 0xF2 back as 0xF2. Both keep the Pro's input register 0x0C and output control 0x0E
// (bit 1 stereo, bit 5 output filter off); the SB 16 has no output filter to switch.

#include "platform/machine/devices/sb_mixer.h"

#include <array>
#include <mutex>

#include "platform/machine/devices/dsp.h"
#include "platform/machine/private/cpu.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine::mixer {

namespace {

// Offsets from the card's base port.
constexpr uint16_t AddressPort = 0x4, DataPort = 0x5;

std::array<uint8_t, 256> Registers;
uint8_t Selected = 0;

// Pro volume registers: voice, master, FM, CD, line.
bool IsProVolume(uint8_t reg) {
    return reg == 0x04 || reg == 0x22 || reg == 0x26 || reg == 0x28 || reg == 0x2E;
}

// The SB 16's left-side register of each Pro volume register; the right side follows it.
uint8_t Sb16Pair(uint8_t reg) {
    switch (reg) {
    case 0x22:
        return 0x30; // master
    case 0x04:
        return 0x32; // voice
    case 0x26:
        return 0x34; // FM
    case 0x28:
        return 0x36; // CD
    default:
        return 0x38; // line
    }
}

constexpr uint8_t InputMask = 0x2E;  // 0x0C: source (bits 1, 2), filter (3), filter off (5)
constexpr uint8_t OutputMask = 0x22; // 0x0E: stereo (1), output filter off (5)

// Bits an SB 16 keeps of its own registers 0x30..0x47.
uint8_t Sb16Mask(uint8_t reg) {
    if (reg <= 0x3A) {
        return 0xF8; // 5-bit levels
    }
    switch (reg) {
    case 0x3B:
        return 0xC0; // PC speaker
    case 0x3C:
        return 0x1F; // output switches
    case 0x3D:
    case 0x3E:
        return 0x7F; // input switches
    case 0x43:
        return 0x01; // automatic gain control
    default:
        return reg <= 0x42 ? 0xC0 : 0xF0; // gains; treble and bass
    }
}

bool IsSb16Own(uint8_t reg) {
    return reg >= 0x30 && reg <= 0x47;
}

void ResetRegisters() {
    Registers.fill(0);
    if (Generation() == CardGeneration::SbPro) {
        // Master, voice and FM at 4 of 7; CD and line off.
        Registers[0x22] = Registers[0x04] = Registers[0x26] = 0x88;
    } else {
        // Master, voice and FM at 24 of 31; the rest off, all outputs and inputs switched on.
        for (uint8_t reg = 0x30; reg <= 0x35; ++reg) {
            Registers[reg] = 0xC0;
        }
        Registers[0x3C] = 0x1F;
        Registers[0x3D] = 0x15;
        Registers[0x3E] = 0x0B;
        for (uint8_t reg = 0x44; reg <= 0x47; ++reg) {
            Registers[reg] = 0x80;
        }
    }
}

void WritePro(uint8_t reg, uint8_t value) {
    if (IsProVolume(reg)) {
        Registers[reg] = value & 0xEE;
    } else if (reg == 0x0A) {
        Registers[reg] = value & 0x07;
    } else if (reg == 0x0C) {
        Registers[reg] = value & InputMask;
    } else if (reg == 0x0E) {
        Registers[reg] = value & OutputMask;
    }
}

void WriteSb16(uint8_t reg, uint8_t value) {
    if (IsProVolume(reg)) {
        // A 4-bit Pro level becomes the top of a 5-bit one, with the next bit set (x 2 + 1).
        const uint8_t left = Sb16Pair(reg);
        Registers[left] = static_cast<uint8_t>((value & 0xF0) | 0x08);
        Registers[left + 1] = static_cast<uint8_t>(((value & 0x0F) << 4) | 0x08);
    } else if (reg == 0x0A) {
        Registers[0x3A] = static_cast<uint8_t>((value & 0x07) << 5);
    } else if (reg == 0x0C) {
        Registers[reg] = value & InputMask;
    } else if (reg == 0x0E) {
        Registers[reg] = value & OutputMask;
    } else if (IsSb16Own(reg)) {
        Registers[reg] = value & Sb16Mask(reg);
    }
}

uint8_t ReadPro(uint8_t reg) {
    if (IsProVolume(reg)) {
        return Registers[reg] | 0x11;
    }
    if (reg == 0x0A || reg == 0x0C || reg == 0x0E) {
        return Registers[reg];
    }
    return 0xFF;
}

// The configuration registers of an SB 16 show the card's jumpers.
uint8_t Sb16InterruptSetting() {
    switch (Config.CardIrq) {
    case 2:
        return 0x01;
    case 5:
        return 0x02;
    case 7:
        return 0x04;
    case 10:
        return 0x08;
    default:
        return 0x00;
    }
}

uint8_t ReadSb16(uint8_t reg) {
    if (IsProVolume(reg)) {
        const uint8_t left = Sb16Pair(reg);
        return static_cast<uint8_t>((Registers[left] & 0xF0) | (Registers[left + 1] >> 4));
    }
    switch (reg) {
    case 0x0A:
        return Registers[0x3A] >> 5;
    case 0x0C:
    case 0x0E:
        return Registers[reg];
    case 0x80:
        return Sb16InterruptSetting();
    case 0x81: {
        uint8_t channels = static_cast<uint8_t>(1u << Config.CardDma8);
        if (Config.CardDma16 != NoDmaChannel) {
            channels |= static_cast<uint8_t>(1u << Config.CardDma16);
        }
        return channels;
    }
    case 0x82:
        return dsp::PendingInterrupts();
    default:
        return IsSb16Own(reg) ? Registers[reg] : 0xFF;
    }
}

} // namespace

void PowerOn() {
    Selected = 0;
    ResetRegisters();
    // Quirk: master, voice and FM start at full rather than at the chip's reset levels, as a
    // DOS machine with a card runs the card's set-up program from its start-up files, and that
    // leaves the volumes up (at the reset levels the card would play 24 to 28 dB below the
    // printer-port and speaker outputs). A write to register 0 still gives the reset levels.
    if (Generation() == CardGeneration::SbPro) {
        Registers[0x22] = Registers[0x04] = Registers[0x26] = 0xEE;
    } else {
        for (uint8_t reg = 0x30; reg <= 0x35; ++reg) {
            Registers[reg] = 0xF8;
        }
    }
}

bool RecordsLineIn() {
    constexpr uint8_t SourceBits = 0x06;
    constexpr uint8_t LineSource = 0x06;
    if (Generation() != CardGeneration::SbPro) {
        return true;
    }
    return (Registers[0x0C] & SourceBits) == LineSource;
}

bool Claims(uint16_t port) {
    return Config.CardPresent && Generation() >= CardGeneration::SbPro &&
           (port == Config.CardPort + AddressPort || port == Config.CardPort + DataPort);
}

void Write(uint16_t port, uint8_t value) {
    if (port == Config.CardPort + AddressPort) {
        Selected = value;
        return;
    }
    if (Selected == 0x00) {
        ResetRegisters();
    } else if (Generation() == CardGeneration::SbPro) {
        WritePro(Selected, value);
    } else {
        WriteSb16(Selected, value);
    }
    RecordTap(TapSource::MixerWrite, 0, Selected, ReadRegister(Selected), value);
}

uint8_t Read(uint16_t port) {
    return port == Config.CardPort + AddressPort ? Selected : ReadRegister(Selected);
}

uint8_t ReadRegister(uint8_t reg) {
    switch (Generation()) {
    case CardGeneration::SbPro:
        return ReadPro(reg);
    case CardGeneration::Sb16:
        return ReadSb16(reg);
    default:
        return 0xFF;
    }
}

bool StereoOutput() {
    return (Registers[0x0E] & 0x02) != 0;
}

} // namespace machine::mixer

uint8_t PeekMixerRegister(uint8_t reg) {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    machine::EnsurePowered();
    return machine::mixer::ReadRegister(reg);
}
