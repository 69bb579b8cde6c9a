// The 8259 pair in the AT's fully nested mode: input 0 has the highest priority, a line in
// service holds back itself and every line below it until its end-of-interrupt, and the second
// controller's lines sit at the place of input 2 of the first.

#include "platform/machine/devices/pic.h"

#include <array>

namespace machine::pic {

namespace {

struct Controller {
    uint8_t Requests = 0;  // IRR
    uint8_t InService = 0; // ISR
    uint8_t Mask = 0xFF;   // IMR
    uint8_t VectorBase = 0;
    bool ReadInService = false; // what the command port reads, chosen by OCW3
    // Initialisation: 0 while operating, else the number of the ICW the data port expects.
    uint8_t InitStep = 0;
    bool NeedsIcw4 = false;
    bool Single = false;
};

std::array<Controller, 2> Controllers;

constexpr uint8_t CascadeInput = 2;

uint8_t Bit(int line) {
    return static_cast<uint8_t>(1u << line);
}

// The line of `requests` that may interrupt now, or -1.
int Highest(uint8_t requests, uint8_t inService) {
    for (int line = 0; line < 8; ++line) {
        if ((inService & Bit(line)) != 0) {
            return -1;
        }
        if ((requests & Bit(line)) != 0) {
            return line;
        }
    }
    return -1;
}

int SecondCandidate() {
    const Controller& c = Controllers[1];
    return Highest(c.Requests & ~c.Mask, c.InService);
}

int FirstCandidate() {
    const Controller& c = Controllers[0];
    uint8_t requests = c.Requests & ~c.Mask;
    if ((c.Mask & Bit(CascadeInput)) == 0 && SecondCandidate() >= 0) {
        requests |= Bit(CascadeInput);
    }
    return Highest(requests, c.InService);
}

// Clears the highest-priority line in service (non-specific end-of-interrupt).
void EndHighest(Controller& c) {
    for (int line = 0; line < 8; ++line) {
        if ((c.InService & Bit(line)) != 0) {
            c.InService &= static_cast<uint8_t>(~Bit(line));
            return;
        }
    }
}

void WriteCommand(Controller& c, uint8_t value) {
    if ((value & 0x10) != 0) { // ICW1: start initialisation
        c.InitStep = 2;
        c.NeedsIcw4 = (value & 0x01) != 0;
        c.Single = (value & 0x02) != 0;
        c.Mask = 0;
        c.InService = 0;
        c.ReadInService = false;
        return;
    }
    if ((value & 0x08) != 0) { // OCW3
        if ((value & 0x02) != 0) {
            c.ReadInService = (value & 0x01) != 0;
        }
        return;
    }
    // OCW2. Rotation is not emulated: the rotating forms end an interrupt like the plain ones.
    switch (value >> 5) {
    case 1: // non-specific EOI
    case 5: // rotate on non-specific EOI
        EndHighest(c);
        break;
    case 3: // specific EOI
    case 7: // rotate on specific EOI
        c.InService &= static_cast<uint8_t>(~Bit(value & 7));
        break;
    default:
        break;
    }
}

void WriteData(Controller& c, uint8_t value) {
    switch (c.InitStep) {
    case 2:
        c.VectorBase = value & 0xF8;
        c.InitStep = c.Single ? (c.NeedsIcw4 ? 4 : 0) : 3;
        return;
    case 3:
        c.InitStep = c.NeedsIcw4 ? 4 : 0;
        return;
    case 4:
        c.InitStep = 0;
        return;
    default:
        c.Mask = value;
        return;
    }
}

} // namespace

void PowerOn() {
    // As the BIOS leaves them: vectors 8 and 0x70; the timer, keyboard, cascade and the
    // coprocessor's line open on the first controller, line 9 (the ISA bus's line 2), 12
    // (mouse), 13 (coprocessor) and 14 (disk) on the second.
    Controllers[0] = Controller{.Mask = 0xB8, .VectorBase = 0x08};
    Controllers[1] = Controller{.Mask = 0x8D, .VectorBase = 0x70};
}

bool Claims(uint16_t port) {
    return port == 0x20 || port == 0x21 || port == 0xA0 || port == 0xA1;
}

void Write(uint16_t port, uint8_t value) {
    Controller& c = Controllers[port >= 0xA0 ? 1 : 0];
    if ((port & 1) == 0) {
        WriteCommand(c, value);
    } else {
        WriteData(c, value);
    }
}

uint8_t Read(uint16_t port) {
    const Controller& c = Controllers[port >= 0xA0 ? 1 : 0];
    if ((port & 1) != 0) {
        return c.Mask;
    }
    return c.ReadInService ? c.InService : c.Requests;
}

void Raise(uint8_t line) {
    if (line == CascadeInput) {
        line = 9;
    }
    Controllers[line >> 3].Requests |= Bit(line & 7);
}

void Lower(uint8_t line) {
    if (line == CascadeInput) {
        line = 9;
    }
    Controllers[line >> 3].Requests &= static_cast<uint8_t>(~Bit(line & 7));
}

int Acknowledge() {
    const int first = FirstCandidate();
    if (first < 0) {
        return -1;
    }
    Controller& master = Controllers[0];
    master.InService |= Bit(first);
    if (first != CascadeInput) {
        master.Requests &= static_cast<uint8_t>(~Bit(first));
        return master.VectorBase + first;
    }
    Controller& second = Controllers[1];
    const int line = SecondCandidate();
    second.Requests &= static_cast<uint8_t>(~Bit(line));
    second.InService |= Bit(line);
    return second.VectorBase + line;
}

uint8_t InService(int controller) {
    return Controllers[controller & 1].InService;
}

} // namespace machine::pic
