// Emulated time and the order in which the devices' events run.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/emulated_dsp.h"
#include "platform/emulated_pit.h"
#include "platform/machine_internal.h"

namespace machine {

uint64_t Now = 0;

namespace {

// Products of nanoseconds and clock rates overflow 64 bits after a few hours of emulated
// time, so they are formed in 128 bits.
__extension__ using Wide = unsigned __int128;

} // namespace

uint64_t PitClocksBetween(uint64_t origin, uint64_t t) {
    if (t <= origin) {
        return 0;
    }
    return static_cast<uint64_t>(Wide{t - origin} * PitClockHz / NsPerSecond);
}

uint64_t TimeAfterPitClocks(uint64_t origin, uint64_t clocks) {
    // Rounded up: the first whole nanosecond at which the clock has ticked `clocks` times.
    const Wide product = Wide{clocks} * NsPerSecond;
    return origin + static_cast<uint64_t>((product + PitClockHz - 1) / PitClockHz);
}

uint64_t TimeAfterPeriods(uint64_t origin, uint64_t count, uint64_t periodNumerator,
                          uint64_t periodDenominator) {
    return origin + static_cast<uint64_t>(Wide{count} * periodNumerator / periodDenominator);
}

uint64_t NextDeviceEvent() {
    return std::min(pit::NextEventTime(), dsp::NextEventTime());
}

void RunDevicesUntil(uint64_t t) {
    for (;;) {
        const uint64_t timer = pit::NextEventTime();
        const uint64_t card = dsp::NextEventTime();
        const uint64_t next = std::min(timer, card);
        if (next > t) {
            break;
        }
        // An event may come due behind Now when a handler's port accesses moved time on; it
        // still runs with its own time, and Now never goes back.
        Now = std::max(Now, next);
        // At equal times the timer goes first, so the order never depends on anything else.
        if (timer <= card) {
            pit::RunEvent(next);
        } else {
            dsp::RunEvent(next);
        }
    }
    Now = std::max(Now, t);
}

} // namespace machine
