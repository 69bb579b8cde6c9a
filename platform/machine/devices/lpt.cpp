// Standard (output-only) parallel ports. The data latch drives the pins until the next write,
// which is all a resistor-ladder DAC needs. The control register's strobe and auto-feed bits
// drive inverted pins; the Stereo-In-One takes the data byte into its left converter when the
// strobe pin rises (bit 0 written 1 then 0) and into its right one when auto-feed rises
// (bit 1 written 1 then 0).

#include "platform/machine/devices/lpt.h"

#include <array>

#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine::lpt {

namespace {

struct PrinterPort {
    uint16_t Base = 0; // 0: no port
    // Quirk: the pins start at 0x80, as the BIOS's start-up writes a test byte to each port to
    // find it and the one it leaves here is a DAC's middle, so a converter plugged in rests at
    // silence until a program plays.
    uint8_t Data = PrinterDataAtStart;
    uint8_t Control = 0x0C; // as the BIOS leaves it: printer initialised and selected
};

std::array<PrinterPort, 2> Ports;

// The port whose three registers include `port`, or -1.
int Find(uint16_t port) {
    for (int i = 0; i < 2; ++i) {
        if (Ports[i].Base != 0 && port >= Ports[i].Base && port - Ports[i].Base < 3) {
            return i;
        }
    }
    return -1;
}

} // namespace

void PowerOn() {
    for (int i = 0; i < 2; ++i) {
        Ports[i] = PrinterPort{.Base = Config.PrinterPorts[i]};
    }
}

bool Claims(uint16_t port) {
    return Find(port) >= 0;
}

void Write(uint16_t port, uint8_t value) {
    const int unit = Find(port);
    PrinterPort& p = Ports[unit];
    const auto index = static_cast<uint8_t>(unit);
    if (port == p.Base) {
        p.Data = value;
        RecordTap(TapSource::LptData, index, 0, value, 0);
    } else if (port == p.Base + 2) {
        const auto cleared = static_cast<uint8_t>(p.Control & ~value);
        p.Control = value;
        if ((cleared & 1) != 0) {
            RecordTap(TapSource::StereoInOne, index, 0, p.Data, 0);
        }
        if ((cleared & 2) != 0) {
            RecordTap(TapSource::StereoInOne, index, 1, p.Data, 0);
        }
    }
}

uint8_t Read(uint16_t port) {
    const PrinterPort& p = Ports[Find(port)];
    if (port == p.Base) {
        return p.Data;
    }
    if (port == p.Base + 1) {
        return 0xDF; // no printer: not busy, acknowledge high, no error
    }
    return static_cast<uint8_t>((p.Control & 0x1F) | 0xE0);
}

} // namespace machine::lpt
