#pragma once
// Every emulated device of the machine, described once. The port bus, the clock and power-on
// walk this table; adding a device is its own file pair in devices/ and one row here.
//
// Everything here runs under the CPU lock.

#include <array>
#include <cstdint>

#include "platform/machine/devices/bios.h"
#include "platform/machine/devices/cmos.h"
#include "platform/machine/devices/dma.h"
#include "platform/machine/devices/dsp.h"
#include "platform/machine/devices/lpt.h"
#include "platform/machine/devices/opl2.h"
#include "platform/machine/devices/pic.h"
#include "platform/machine/devices/pit.h"
#include "platform/machine/devices/sb_mixer.h"

namespace machine {

struct EmulatedDevice {
    // To the power-on state of the configuration in Config (machine_state.h).
    void (*PowerOn)();
    // Its I/O ports; null for a device the bus does not reach.
    bool (*Claims)(uint16_t port);
    uint8_t (*Read)(uint16_t port);
    void (*Write)(uint16_t port, uint8_t value);
    // Its timed events; null for a device that has none. NextEventTime is UINT64_MAX while none
    // is due; RunEvent runs the one due at t.
    uint64_t (*NextEventTime)();
    void (*RunEvent)(uint64_t t);
};

// The row order decides three things: a port goes to the first row that claims it (the card's
// ports win over a printer port configured on top of them), of events due at the same time the
// first row's runs first (the timer's, so the order never depends on anything else), and
// power-on goes down the rows (the BIOS last: it reads the clock and the printer ports).
inline constexpr std::array<EmulatedDevice, 9> EmulatedDevices{{
    {pic::PowerOn, pic::Claims, pic::Read, pic::Write, nullptr, nullptr},
    {pit::PowerOn, pit::Claims, pit::Read, pit::Write, pit::NextEventTime, pit::RunEvent},
    {dma::PowerOn, dma::Claims, dma::Read, dma::Write, nullptr, nullptr},
    {cmos::PowerOn, cmos::Claims, cmos::Read, cmos::Write, nullptr, nullptr},
    {opl2::PowerOn, opl2::Claims, opl2::Read, opl2::Write, nullptr, nullptr},
    {dsp::PowerOn, dsp::Claims, dsp::Read, dsp::Write, dsp::NextEventTime, dsp::RunEvent},
    {mixer::PowerOn, mixer::Claims, mixer::Read, mixer::Write, nullptr, nullptr},
    {lpt::PowerOn, lpt::Claims, lpt::Read, lpt::Write, nullptr, nullptr},
    {bios::PowerOn, nullptr, nullptr, nullptr, nullptr, nullptr},
}};

} // namespace machine
