// The BIOS data area words and default interrupt handlers. The handlers run as interrupt
// handlers do (under the CPU lock) and reach the hardware through the port bus like any other.

#include "platform/machine/devices/bios.h"

#include <array>
#include <atomic>
#include <mutex>

#include "platform/dos/bios_data_area.h"
#include "platform/machine/devices/cmos.h"
#include "platform/machine/devices/pic.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/private/cpu.h"
#include "platform/machine/private/machine_state.h"

namespace machine::bios {

namespace {

std::array<uint16_t, 3> PrinterPorts{};
// The tick count at 0040:006C and the midnight flag at 0040:0070. Written by the timer
// handler (machine side); read by any thread.
std::atomic<uint32_t> TickCount{0};
std::atomic<uint8_t> MidnightFlag{0};
std::atomic<bool> Emulated{false};

// Ticks in a day: the count wraps to 0 when it reaches this.
constexpr uint32_t TicksPerDay = 0x1800B0;
constexpr uint8_t EndOfInterrupt = 0x20;

} // namespace

void PowerOn() {
    PrinterPorts = {Config.PrinterPorts[0], Config.PrinterPorts[1], 0};
    // The count starts at the clock's time of day, as the BIOS sets it at boot.
    const int64_t seconds = cmos::StartSeconds();
    const int64_t ofDay = ((seconds % 86400) + 86400) % 86400;
    TickCount.store(static_cast<uint32_t>(ofDay * TimerClockHz / 65536));
    MidnightFlag.store(0);

    SetVectorDirect(0x08, TimerInterrupt);
    for (uint8_t vector = 0x09; vector <= 0x0F; ++vector) {
        SetVectorDirect(vector, UnexpectedInterrupt);
    }
    for (uint8_t vector = 0x70; vector <= 0x77; ++vector) {
        SetVectorDirect(vector, UnexpectedInterrupt);
    }
    SetVectorDirect(0x71, RedirectLine9);
}

void UseEmulatedTicks(bool emulated) {
    Emulated.store(emulated);
}

void TimerInterrupt() {
    uint32_t ticks = TickCount.load() + 1;
    if (ticks >= TicksPerDay) {
        ticks = 0;
        MidnightFlag.store(1);
    }
    TickCount.store(ticks);
    PortOut(0x20, EndOfInterrupt);
}

void RedirectLine9() {
    PortOut(0xA0, EndOfInterrupt);
    const InterruptHandler line2 = GetInterruptVector(0x0A);
    if (line2 != nullptr) {
        line2();
    } else {
        PortOut(0x20, EndOfInterrupt);
    }
}

void UnexpectedInterrupt() {
    if (pic::InService(1) != 0) {
        PortOut(0xA0, EndOfInterrupt);
    }
    PortOut(0x20, EndOfInterrupt);
}

} // namespace machine::bios

bool EmulatedBiosTickCount(uint32_t& ticks) {
    if (!machine::bios::Emulated.load()) {
        return false;
    }
    ticks = machine::bios::TickCount.load();
    return true;
}

uint16_t BiosPrinterPort(int n) {
    const std::lock_guard<std::recursive_mutex> hold(machine::CpuLock());
    machine::EnsurePowered();
    return n >= 0 && n < 3 ? machine::bios::PrinterPorts[n] : 0;
}
