// How often the host holds a thread up: sleeps a millisecond at a time and counts the wake-ups
// that come late by a sound block's time (20 ms) or more. A soak run starts it beside the
// program, so that the program's overruns and dry sound can be set against the hold-ups any
// thread met in the same stretch, on a machine whose processors may be taken away from it
// without the load average or the steal time showing it.
//
//   host_hold_ups SECONDS INTERVAL
// Prints "wall_s hold_ups worst_ms" every INTERVAL seconds: seconds since the start, hold-ups
// of 20 ms or more so far, and the longest delay of a wake-up so far, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Nap = std::chrono::milliseconds(1);
constexpr auto HoldUp = std::chrono::milliseconds(20);

double Seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) <= 0 || std::atoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: host_hold_ups SECONDS INTERVAL\n");
        return 2;
    }
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(std::atoi(argv[1]));
    const auto interval = std::chrono::seconds(std::atoi(argv[2]));
    auto nextReport = start + interval;
    long holdUps = 0;
    Clock::duration worst{};
    std::printf("wall_s hold_ups worst_ms\n");
    for (auto now = start; now < end;) {
        std::this_thread::sleep_for(Nap);
        const auto woken = Clock::now();
        const auto late = woken - now - Nap;
        holdUps += late >= HoldUp ? 1 : 0;
        worst = std::max(worst, late);
        now = woken;
        if (now >= nextReport) {
            std::printf("%.2f %ld %.1f\n", Seconds(now - start), holdUps, Seconds(worst) * 1000);
            std::fflush(stdout);
            nextReport += interval;
        }
    }
    return 0;
}
