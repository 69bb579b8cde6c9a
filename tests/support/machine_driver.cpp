/*
 * Drives the emulated card and DMA controller through single port reads and writes, as the
 * program's hardware code does. Every wait is bounded by PollLimit, so an unanswering device
 * returns false instead of hanging. Mixer access writes the register index to base+4 before using
 * base+5. ArmDma runs the mask, mode, address, count, page and unmask sequence on the controller
 * for 8-bit or 16-bit channels. Tap events are read out in chunks until the record is empty.
 */
#include "support/machine_driver.h"

#include "platform/machine/machine.h"

namespace machine_test {

bool DspWrite(uint16_t base, uint8_t value) {
    for (int i = 0; i < PollLimit; ++i) {
        // Bit 7 of the write-status port means busy. The byte goes to the same port once it
        // clears.
        if ((PortIn(base + 0xC) & 0x80) == 0) {
            PortOut(base + 0xC, value);
            return true;
        }
    }
    return false;
}

bool DspRead(uint16_t base, uint8_t& value) {
    for (int i = 0; i < PollLimit; ++i) {
        if ((PortIn(base + 0xE) & 0x80) != 0) {
            value = PortIn(base + 0xA);
            return true;
        }
    }
    return false;
}

bool DspReset(uint16_t base, int* polls) {
    PortOut(base + 6, 1);
    // These reads have no use except as a delay between raising and lowering the reset line.
    for (int i = 0; i < 11; ++i) {
        PortIn(base + 6);
    }
    PortOut(base + 6, 0);
    int statusReads = 0;
    // A byte other than 0xAA is consumed and the next one awaited. A status poll that times out
    // ends the reset with false.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool ready = false;
        for (int i = 0; i < PollLimit && !ready; ++i) {
            ++statusReads;
            ready = (PortIn(base + 0xE) & 0x80) != 0;
        }
        if (!ready) {
            break;
        }
        if (PortIn(base + 0xA) == 0xAA) {
            // The count covers every status read across all attempts. It is written only on
            // success.
            if (polls != nullptr) {
                *polls = statusReads;
            }
            return true;
        }
    }
    return false;
}

bool DspCommand(uint16_t base, const std::vector<uint8_t>& bytes) {
    for (const uint8_t b : bytes) {
        if (!DspWrite(base, b)) {
            return false;
        }
    }
    return true;
}

uint8_t ReadMixer(uint16_t base, uint8_t reg) {
    PortOut(base + 4, reg);
    return PortIn(base + 5);
}

void WriteMixer(uint16_t base, uint8_t reg, uint8_t value) {
    PortOut(base + 4, reg);
    PortOut(base + 5, value);
}

void ArmDma(uint8_t channel, uint32_t address, uint32_t count, uint8_t mode) {
    // The controller is given one less than the transfer count. For example, 4096 transfers are
    // programmed as 0x0FFF.
    const uint32_t last = count - 1;
    if (channel < 4) {
        constexpr uint8_t PagePorts[4] = {0x87, 0x83, 0x81, 0x82};
        // Mask the channel, clear the byte flip-flop so the low byte comes first, set the mode,
        // load address and count as low then high bytes, set the page, then unmask.
        PortOut(0x0A, channel | 4);
        PortOut(0x0C, 0);
        PortOut(0x0B, mode | channel);
        PortOut(channel * 2, address & 0xFF);
        PortOut(channel * 2, (address >> 8) & 0xFF);
        PortOut(channel * 2 + 1, last & 0xFF);
        PortOut(channel * 2 + 1, (last >> 8) & 0xFF);
        PortOut(PagePorts[channel], (address >> 16) & 0xFF);
        PortOut(0x0A, channel);
        return;
    }
    constexpr uint8_t PagePorts[4] = {0x8F, 0x8B, 0x89, 0x8A};
    const uint8_t index = channel - 4;
    // The second controller counts in words. The address is halved, and its bit 16 moves into bit
    // 15 of the word address. The page port therefore gets the page with bit 0 cleared. For
    // example, 0x12344 gives word address 0x91A2 and page 0x00.
    const uint32_t words = address / 2;
    PortOut(0xD4, index | 4);
    PortOut(0xD8, 0);
    PortOut(0xD6, mode | index);
    // Channel index n has its address port at 0xC0 + 4n and its count port two higher. Channel 5
    // uses 0xC4 and 0xC6.
    PortOut(0xC0 + 4 * index, words & 0xFF);
    PortOut(0xC0 + 4 * index, (words >> 8) & 0xFF);
    PortOut(0xC2 + 4 * index, last & 0xFF);
    PortOut(0xC2 + 4 * index, (last >> 8) & 0xFF);
    PortOut(PagePorts[index], (address >> 16) & 0xFE);
    PortOut(0xD4, index);
}

std::vector<TapEvent> TakeTaps() {
    std::vector<TapEvent> all;
    TapEvent chunk[256];
    for (;;) {
        // Reading until a read returns nothing empties the record, however many events it held.
        const size_t n = ReadTaps(chunk, 256);
        if (n == 0) {
            return all;
        }
        all.insert(all.end(), chunk, chunk + n);
    }
}

std::vector<TapEvent> TakeTaps(TapSource source) {
    std::vector<TapEvent> chosen;
    for (const TapEvent& e : TakeTaps()) {
        if (e.Source == source) {
            chosen.push_back(e);
        }
    }
    return chosen;
}

double MachineMicroseconds() {
    // Dividing as a double keeps the fractional part.
    return static_cast<double>(MachineTime()) / 1000.0;
}

} // namespace machine_test
