#include "platform/dos/bios_clock.h"

#include <chrono>

#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"

namespace {

// Taken during static initialisation, so both clocks count from the start of the program.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

} // namespace

uint64_t MonotonicMilliseconds() {
    return MonotonicNanoseconds() / 1'000'000;
}

uint64_t MonotonicNanoseconds() {
    const auto elapsed = std::chrono::steady_clock::now() - ProgramStart;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

// While an emulated machine is configured, its BIOS counts the ticks (from its timer interrupt,
// since midnight of its clock). Without one, the count follows the host's clock from the start
// of the program: the PC timer runs at 1,193,182 Hz and the BIOS counts one tick every 65,536 of
// its periods, about 18.2065 ticks a second. The count is 32 bits wide, as the BIOS data area
// word pair is; it would wrap after some seven years of running.
uint32_t BiosTickCount() {
    uint32_t emulated = 0;
    if (EmulatedBiosTickCount(emulated)) {
        return emulated;
    }
    constexpr uint64_t PeriodsPerTick = 65536;
    return static_cast<uint32_t>(MonotonicMilliseconds() * TimerClockHz / (PeriodsPerTick * 1000));
}
