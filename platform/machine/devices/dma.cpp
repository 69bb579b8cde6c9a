// The 8237 pair. Registers are reached byte by byte through each controller's flip-flop; a
// channel reaching terminal count reloads itself in auto-initialise mode and masks itself
// otherwise, as the chip does.

#include "platform/machine/devices/dma.h"

#include <array>

#include "platform/machine/private/machine_state.h"

namespace machine::dma {

namespace {

struct Channel {
    uint16_t BaseAddress = 0, Address = 0;
    uint16_t BaseCount = 0, Count = 0; // transfers minus one
    uint8_t Mode = 0;
    bool Masked = true;
};

struct Controller {
    std::array<Channel, 4> Channels;
    bool HighByteNext = false; // the byte pointer flip-flop
    uint8_t Status = 0;        // bits 0..3: terminal count reached since the last read
    uint8_t Command = 0;
};

std::array<Controller, 2> Controllers;
std::array<uint8_t, 16> Pages; // ports 0x80..0x8F

// The page register port of each channel.
constexpr std::array<uint8_t, 8> PagePorts = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};

constexpr uint8_t ModeAutoInit = 0x10;
constexpr uint8_t ModeDecrement = 0x20;
constexpr uint8_t TransferWrite = 1; // device to memory
constexpr uint8_t TransferRead = 2;  // memory to device
constexpr uint8_t CascadeMode = 3;
constexpr uint8_t CommandDisable = 0x04;

// Writes or reads one byte of a 16-bit register through the flip-flop.
void WriteHalf(Controller& c, uint16_t& base, uint16_t& current, uint8_t value) {
    if (!c.HighByteNext) {
        base = static_cast<uint16_t>((base & 0xFF00) | value);
    } else {
        base = static_cast<uint16_t>((base & 0x00FF) | (value << 8));
    }
    current = base;
    c.HighByteNext = !c.HighByteNext;
}

uint8_t ReadHalf(Controller& c, uint16_t value) {
    const bool high = c.HighByteNext;
    c.HighByteNext = !c.HighByteNext;
    return static_cast<uint8_t>(high ? value >> 8 : value);
}

void WriteRegister(Controller& c, int reg, uint8_t value) {
    if (reg < 8) {
        Channel& ch = c.Channels[reg >> 1];
        if ((reg & 1) == 0) {
            WriteHalf(c, ch.BaseAddress, ch.Address, value);
        } else {
            WriteHalf(c, ch.BaseCount, ch.Count, value);
        }
        return;
    }
    switch (reg) {
    case 0x8:
        c.Command = value;
        break;
    case 0xA:
        c.Channels[value & 3].Masked = (value & 4) != 0;
        break;
    case 0xB:
        c.Channels[value & 3].Mode = value & 0xFC;
        break;
    case 0xC:
        c.HighByteNext = false;
        break;
    case 0xD: // master clear
        for (Channel& ch : c.Channels) {
            ch.Masked = true;
        }
        c.HighByteNext = false;
        c.Status = 0;
        c.Command = 0;
        break;
    case 0xE:
        for (Channel& ch : c.Channels) {
            ch.Masked = false;
        }
        break;
    case 0xF:
        for (int i = 0; i < 4; ++i) {
            c.Channels[i].Masked = (value & (1 << i)) != 0;
        }
        break;
    default: // 0x9, software requests: no device here answers them
        break;
    }
}

uint8_t ReadRegister(Controller& c, int reg) {
    if (reg < 8) {
        const Channel& ch = c.Channels[reg >> 1];
        return ReadHalf(c, (reg & 1) == 0 ? ch.Address : ch.Count);
    }
    if (reg == 0x8) {
        const uint8_t status = c.Status;
        c.Status = 0;
        return status;
    }
    if (reg == 0xD) {
        return 0; // temporary register
    }
    return 0xFF;
}

uint32_t LinearAddress(uint8_t channel, const Channel& ch) {
    const uint32_t page = Pages[PagePorts[channel] - 0x80];
    if (channel < 4) {
        return (page << 16) | ch.Address;
    }
    // Word channels: the address register counts words within a 128 KiB page, so page bit 0
    // is not used.
    return ((page & 0xFE) << 16) | (uint32_t{ch.Address} << 1);
}

bool Runs(const Controller& c, const Channel& ch) {
    return !ch.Masked && (c.Command & CommandDisable) == 0 && (ch.Mode >> 6) != CascadeMode;
}

// One transfer cycle; returns whether the channel ran.
bool Cycle(uint8_t channel, bool toDevice, uint16_t& value) {
    Controller& c = Controllers[channel >> 2];
    Channel& ch = c.Channels[channel & 3];
    if (!Runs(c, ch)) {
        return false;
    }
    const uint8_t type = (ch.Mode >> 2) & 3;
    const uint32_t address = LinearAddress(channel, ch);
    const bool wide = channel >= 4;
    if (toDevice) {
        if (type == TransferRead) {
            value = ReadMemory(address);
            if (wide) {
                value = static_cast<uint16_t>(value | (ReadMemory(address + 1) << 8));
            }
        } else {
            value = wide ? 0xFFFF : 0xFF;
        }
    } else if (type == TransferWrite) {
        WriteMemory(address, static_cast<uint8_t>(value));
        if (wide) {
            WriteMemory(address + 1, static_cast<uint8_t>(value >> 8));
        }
    }
    ch.Address =
        static_cast<uint16_t>((ch.Mode & ModeDecrement) != 0 ? ch.Address - 1 : ch.Address + 1);
    if (ch.Count-- == 0) { // from 0 to 0xFFFF: terminal count
        c.Status |= static_cast<uint8_t>(1 << (channel & 3));
        if ((ch.Mode & ModeAutoInit) != 0) {
            ch.Address = ch.BaseAddress;
            ch.Count = ch.BaseCount;
        } else {
            ch.Masked = true;
        }
    }
    return true;
}

} // namespace

void PowerOn() {
    Controllers = {};
    Pages = {};
    // Channel 4 joins the first controller to the second; the BIOS sets it to cascade.
    Controllers[1].Channels[0].Mode = 0xC0;
    Controllers[1].Channels[0].Masked = false;
}

bool Claims(uint16_t port) {
    return port <= 0x0F || (port >= 0x80 && port <= 0x8F) || (port >= 0xC0 && port <= 0xDF);
}

void Write(uint16_t port, uint8_t value) {
    if (port <= 0x0F) {
        WriteRegister(Controllers[0], port, value);
    } else if (port <= 0x8F) {
        Pages[port - 0x80] = value;
    } else {
        // The second controller decodes address bits 1..4; bit 0 is not connected.
        WriteRegister(Controllers[1], (port - 0xC0) >> 1, value);
    }
}

uint8_t Read(uint16_t port) {
    if (port <= 0x0F) {
        return ReadRegister(Controllers[0], port);
    }
    if (port <= 0x8F) {
        return Pages[port - 0x80];
    }
    return ReadRegister(Controllers[1], (port - 0xC0) >> 1);
}

bool TransferToDevice(uint8_t channel, uint16_t& value) {
    return Cycle(channel, true, value);
}

bool Ready(uint8_t channel) {
    return Runs(Controllers[channel >> 2], Controllers[channel >> 2].Channels[channel & 3]);
}

bool TransferFromDevice(uint8_t channel, uint16_t value) {
    return Cycle(channel, false, value);
}

} // namespace machine::dma
