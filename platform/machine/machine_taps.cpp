// The observation record: a fixed ring with one producer (the machine, serialised by the CPU
// lock) and one consumer.

#include "platform/machine/machine_taps.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine {

namespace {

std::array<TapEvent, TapCapacity> Ring;
// Counts of events ever appended and ever taken; their difference is the fill.
std::atomic<uint64_t> Appended{0};
std::atomic<uint64_t> Taken{0};
std::atomic<uint64_t> Dropped{0};

} // namespace

void RecordTapAt(uint64_t time, TapSource source, uint8_t unit, uint8_t channel, int32_t value,
                 int32_t extra) {
    const uint64_t appended = Appended.load(std::memory_order_relaxed);
    if (appended - Taken.load(std::memory_order_acquire) >= TapCapacity) {
        Dropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    Ring[appended % TapCapacity] = TapEvent{time, source, unit, channel, value, extra};
    Appended.store(appended + 1, std::memory_order_release);
}

void RecordTap(TapSource source, uint8_t unit, uint8_t channel, int32_t value, int32_t extra) {
    RecordTapAt(Now, source, unit, channel, value, extra);
}

void ClearTaps() {
    Taken.store(Appended.load());
    Dropped.store(0);
}

} // namespace machine

size_t ReadTaps(TapEvent* out, size_t capacity) {
    using namespace machine;
    const uint64_t taken = Taken.load(std::memory_order_relaxed);
    const uint64_t available = Appended.load(std::memory_order_acquire) - taken;
    const auto count = static_cast<size_t>(std::min<uint64_t>(available, capacity));
    for (size_t i = 0; i < count; ++i) {
        out[i] = Ring[(taken + i) % TapCapacity];
    }
    Taken.store(taken + count, std::memory_order_release);
    return count;
}

uint64_t DroppedTaps() {
    return machine::Dropped.load(std::memory_order_relaxed);
}
