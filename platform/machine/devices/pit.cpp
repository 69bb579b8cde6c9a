// The 8254 counters, computed from emulated time rather than stepped: a counter remembers when
// its count was loaded, and its count and output at any time follow from the clocks since.
// Binary counting only (the BCD flag is kept in the status but not used). A new count written
// without a control word restarts the counter at once in every mode.

#include "platform/machine/devices/pit.h"

#include <array>
#include <limits>

#include "platform/machine/devices/pic.h"
#include "platform/machine/machine_taps.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine::pit {

namespace {

struct Counter {
    uint8_t Mode = 3;   // 0..5; 6 and 7 are folded onto 2 and 3
    uint8_t Access = 3; // 1 low byte, 2 high byte, 3 low then high
    bool Bcd = false;
    bool Counting = false;   // a count has been loaded since the last control word
    uint32_t Reload = 65536; // 1..65536; a written 0 stands for 65536
    uint64_t Origin = 0;     // when counting (re)started
    uint64_t Frozen = 0;     // clocks counted before the gate last went low (mode 0)
    bool Gate = true;
    uint64_t NextEdge = 1; // channel 0: number of the next rising output edge
    bool WriteHighNext = false;
    uint8_t LowByte = 0;
    bool ReadHighNext = false;
    bool Latched = false;
    uint16_t LatchValue = 0;
    bool LatchHighNext = false;
    bool StatusLatched = false;
    uint8_t Status = 0;
};

std::array<Counter, 3> Counters;
uint8_t PortB = 0; // port 0x61 bits 0..3 as written

constexpr uint64_t Never = std::numeric_limits<uint64_t>::max();
// Port 0x61 bit 4 toggles with every memory refresh request, every 15.085 us.
constexpr uint64_t RefreshPeriodNs = 15085;

uint64_t ClocksCounted(const Counter& c, uint64_t t) {
    if (!c.Counting) {
        return 0;
    }
    if (!c.Gate) {
        return c.Frozen;
    }
    return c.Frozen + PitClocksBetween(c.Origin, t);
}

uint16_t CountAt(const Counter& c, uint64_t t) {
    if (!c.Counting) {
        return static_cast<uint16_t>(c.Reload);
    }
    const uint64_t n = ClocksCounted(c, t);
    const uint64_t reload = c.Reload;
    switch (c.Mode) {
    case 2:
        return static_cast<uint16_t>(reload - n % reload);
    case 3: {
        // Square wave: the count runs down by two per clock through each half of the period,
        // the high half first (one clock longer for an odd count).
        const uint64_t phase = n % reload;
        const uint64_t highHalf = (reload + 1) / 2;
        const uint64_t intoHalf = phase < highHalf ? phase : phase - highHalf;
        return static_cast<uint16_t>(reload - 2 * intoHalf);
    }
    default:
        // Modes 0, 1, 4, 5 count down once through the reload, then wrap on through 0xFFFF.
        return static_cast<uint16_t>(reload - n);
    }
}

bool OutputAt(const Counter& c, uint64_t t) {
    if (!c.Counting) {
        return c.Mode != 0; // after a control word: low in mode 0, high otherwise
    }
    if (c.Mode == 2 || c.Mode == 3) {
        if (!c.Gate) {
            return true;
        }
        if (c.Mode == 2) {
            return true; // low for a single clock per period only
        }
        return ClocksCounted(c, t) % c.Reload < (c.Reload + 1) / 2;
    }
    return ClocksCounted(c, t) >= c.Reload;
}

void Load(int channel, uint32_t value) {
    Counter& c = Counters[channel];
    c.Reload = value == 0 ? 65536 : value;
    c.Counting = true;
    c.Origin = Now;
    c.Frozen = 0;
    c.NextEdge = 1;
    if (channel == 2) {
        // Each count loaded into channel 2 is one pulse (mode 0) or one tone period (mode 3)
        // of the speaker.
        RecordTap(TapSource::SpeakerCount, 0, 0, static_cast<int32_t>(c.Reload), c.Mode);
    }
}

void SetGate(Counter& c, bool gate) {
    if (gate == c.Gate) {
        return;
    }
    if (!gate) {
        c.Frozen = ClocksCounted(c, Now);
    } else {
        c.Origin = Now;
        if (c.Mode != 0 && c.Mode != 4) {
            // Modes 1, 2, 3 and 5 start over from the reload on a rising gate.
            c.Frozen = 0;
            c.NextEdge = 1;
        }
    }
    c.Gate = gate;
}

void LatchCount(Counter& c) {
    if (!c.Latched) {
        c.Latched = true;
        c.LatchValue = CountAt(c, Now);
        c.LatchHighNext = false;
    }
}

void LatchStatus(Counter& c) {
    if (!c.StatusLatched) {
        c.StatusLatched = true;
        const bool out = OutputAt(c, Now);
        c.Status = static_cast<uint8_t>((out ? 0x80 : 0) | (c.Counting ? 0 : 0x40) |
                                        (c.Access << 4) | (c.Mode << 1) | (c.Bcd ? 1 : 0));
    }
}

void WriteControl(uint8_t value) {
    const int channel = value >> 6;
    if (channel == 3) {
        // Read-back: bit 5 clear latches the counts, bit 4 clear the status, of the counters
        // chosen by bits 1..3.
        for (int i = 0; i < 3; ++i) {
            if ((value & (2 << i)) == 0) {
                continue;
            }
            if ((value & 0x20) == 0) {
                LatchCount(Counters[i]);
            }
            if ((value & 0x10) == 0) {
                LatchStatus(Counters[i]);
            }
        }
        return;
    }
    Counter& c = Counters[channel];
    const uint8_t access = (value >> 4) & 3;
    if (access == 0) {
        LatchCount(c);
        return;
    }
    uint8_t mode = (value >> 1) & 7;
    if (mode >= 6) {
        mode -= 4;
    }
    c.Mode = mode;
    c.Access = access;
    c.Bcd = (value & 1) != 0;
    c.Counting = false; // stopped until the count is written
    if (channel == 2) {
        RecordTap(TapSource::SpeakerMode, 0, 0, mode, 0);
    }
    c.WriteHighNext = false;
    c.ReadHighNext = false;
    c.Latched = false;
    c.StatusLatched = false;
    c.NextEdge = 1;
}

void WriteCount(int channel, uint8_t value) {
    Counter& c = Counters[channel];
    switch (c.Access) {
    case 1:
        Load(channel, value);
        break;
    case 2:
        Load(channel, uint32_t{value} << 8);
        break;
    default:
        if (!c.WriteHighNext) {
            c.LowByte = value;
            c.WriteHighNext = true;
            if (c.Mode == 0) {
                c.Counting = false; // the first byte of a new count stops mode 0
            }
        } else {
            c.WriteHighNext = false;
            Load(channel, c.LowByte | (uint32_t{value} << 8));
        }
        break;
    }
}

uint8_t ReadCount(int channel) {
    Counter& c = Counters[channel];
    if (c.StatusLatched) {
        c.StatusLatched = false;
        return c.Status;
    }
    if (c.Latched) {
        const uint16_t value = c.LatchValue;
        if (c.Access == 1) {
            c.Latched = false;
            return static_cast<uint8_t>(value);
        }
        if (c.Access == 2) {
            c.Latched = false;
            return static_cast<uint8_t>(value >> 8);
        }
        if (!c.LatchHighNext) {
            c.LatchHighNext = true;
            return static_cast<uint8_t>(value);
        }
        c.Latched = false;
        return static_cast<uint8_t>(value >> 8);
    }
    const uint16_t value = CountAt(c, Now);
    if (c.Access == 1) {
        return static_cast<uint8_t>(value);
    }
    if (c.Access == 2) {
        return static_cast<uint8_t>(value >> 8);
    }
    c.ReadHighNext = !c.ReadHighNext;
    return static_cast<uint8_t>(c.ReadHighNext ? value : value >> 8);
}

} // namespace

void PowerOn() {
    Counters = {};
    // The BIOS leaves channel 0 in mode 3 with the count 0 (65536): 18.2 interrupts a second.
    // Channel 1 (memory refresh) counts 18 in mode 2; channel 2 waits in mode 3 with its gate
    // low.
    for (Counter& c : Counters) {
        c.Counting = true;
    }
    Counters[1].Mode = 2;
    Counters[1].Reload = 18;
    Counters[2].Gate = false;
    Counters[2].Counting = false;
    PortB = 0;
}

uint64_t NextEventTime() {
    const Counter& c = Counters[0];
    if (!c.Counting) {
        return Never;
    }
    if (c.Mode == 2 || c.Mode == 3) {
        return TimeAfterPitClocks(c.Origin, c.NextEdge * c.Reload);
    }
    // Modes 0 and 4: the output rises once, at the end of the count.
    return c.NextEdge == 1 ? TimeAfterPitClocks(c.Origin, c.Reload) : Never;
}

void RunEvent(uint64_t) {
    ++Counters[0].NextEdge;
    pic::Raise(0);
}

bool Claims(uint16_t port) {
    return (port >= 0x40 && port <= 0x43) || port == 0x61;
}

void Write(uint16_t port, uint8_t value) {
    if (port == 0x43) {
        WriteControl(value);
    } else if (port == 0x61) {
        const uint8_t before = PortB;
        PortB = value & 0x0F;
        SetGate(Counters[2], (PortB & 1) != 0);
        if (((before ^ PortB) & 3) != 0) {
            RecordTap(TapSource::SpeakerControl, 0, 0, PortB & 3, 0);
        }
    } else {
        WriteCount(port - 0x40, value);
    }
}

uint8_t Read(uint16_t port) {
    if (port == 0x43) {
        return 0xFF; // the control register cannot be read
    }
    if (port == 0x61) {
        const bool refresh = ((Now / RefreshPeriodNs) & 1) != 0;
        const bool out2 = OutputAt(Counters[2], Now);
        return static_cast<uint8_t>(PortB | (refresh ? 0x10 : 0) | (out2 ? 0x20 : 0));
    }
    return ReadCount(port - 0x40);
}

} // namespace machine::pit
