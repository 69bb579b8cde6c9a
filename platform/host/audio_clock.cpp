/*
 * Counts a sink's written frames as played at its rate from a steady start time. StartClock sets
 * that start, QueuedByClock subtracts frames played since then, and whenever playing catches up it
 * moves the start forward and adds the idle time to a shared total that ClockSinkDryNs reads.
 */
#include "platform/host/audio_clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;

std::atomic<uint64_t> DryNs{0};

} // namespace

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartClock(AudioSink& sink, uint64_t queued) {
    sink.Written = queued;
    sink.ClockStartNs = MonotonicNs();
}

// When the writer has fallen behind, the time it lost is lost, as on a device that ran dry.
uint64_t QueuedByClock(AudioSink& sink) {
    const int64_t now = MonotonicNs();
    const auto elapsed = static_cast<uint64_t>(std::max<int64_t>(0, now - sink.ClockStartNs));
    // Frames played so far: at 44100 Hz, 0.5 s elapsed gives 500000000 * 44100 / 1e9 = 22050
    // frames, so 30000 written leaves 7950 queued.
    const uint64_t played = elapsed * sink.Rate / NsPerSecond;
    if (played >= sink.Written) {
        const auto writtenNs = static_cast<int64_t>(sink.Written * NsPerSecond / sink.Rate);
        DryNs.fetch_add(
            static_cast<uint64_t>(std::max<int64_t>(0, now - sink.ClockStartNs - writtenNs)));
        // Restarts the clock as if the written frames ended exactly now, so dry time is counted
        // once and never becomes queued credit.
        sink.ClockStartNs = now - writtenNs;
        return 0;
    }
    return sink.Written - played;
}

uint64_t ClockSinkDryNs() {
    return DryNs.load();
}
