// Emulated time and the order in which the devices' events run.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/machine/private/device_table.h"
#include "platform/machine/private/machine_state.h"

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
    return static_cast<uint64_t>(Wide{t - origin} * TimerClockHz / NsPerSecond);
}

uint64_t TimeAfterPitClocks(uint64_t origin, uint64_t clocks) {
    // Rounded up: the first whole nanosecond at which the clock has ticked `clocks` times.
    const Wide product = Wide{clocks} * NsPerSecond;
    return origin + static_cast<uint64_t>((product + TimerClockHz - 1) / TimerClockHz);
}

uint64_t TimeAfterPeriods(uint64_t origin, uint64_t count, uint64_t periodNumerator,
                          uint64_t periodDenominator) {
    return origin + static_cast<uint64_t>(Wide{count} * periodNumerator / periodDenominator);
}

namespace {

// The device whose event comes first, and its time: of events due at the same time, the one of
// the earliest row. Null when no device has an event.
const EmulatedDevice* FirstEvent(uint64_t& time) {
    const EmulatedDevice* first = nullptr;
    time = std::numeric_limits<uint64_t>::max();
    for (const EmulatedDevice& device : EmulatedDevices) {
        if (device.NextEventTime == nullptr) {
            continue;
        }
        const uint64_t t = device.NextEventTime();
        if (t < time) {
            time = t;
            first = &device;
        }
    }
    return first;
}

} // namespace

uint64_t NextDeviceEvent() {
    uint64_t time = 0;
    FirstEvent(time);
    return time;
}

void RunDevicesUntil(uint64_t t) {
    for (;;) {
        uint64_t next = 0;
        const EmulatedDevice* device = FirstEvent(next);
        if (device == nullptr || next > t) {
            break;
        }
        // An event may come due behind Now when a handler's port accesses moved time on; it
        // still runs with its own time, and Now never goes back.
        Now = std::max(Now, next);
        device->RunEvent(next);
    }
    Now = std::max(Now, t);
}

} // namespace machine
