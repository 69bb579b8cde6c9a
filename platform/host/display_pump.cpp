#include "platform/host/display.h"

#include "platform/dos/bios_clock.h"
#include "platform/host/script_replay.h"
#include "platform/host/sdl_display.h"
#include "platform/machine/machine.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Set while a pump runs.
// Quirk: the mouse handler runs inside the pump, and if anything it calls pumps again, that
// inner pump does nothing, so events are never handled out of order or twice.
bool Pumping = false;

constexpr uint64_t RetraceHz = 60;

uint64_t RefreshPeriod() {
    return MonotonicMilliseconds() * RetraceHz / 1000;
}

constexpr uint64_t RefreshNanoseconds = 1'000'000'000 / RetraceHz;
constexpr uint64_t LinesPerRefresh = 525;
constexpr uint64_t BlankingLines = 45;
constexpr uint64_t LineNanoseconds = RefreshNanoseconds / LinesPerRefresh;
// A visible line shows 640 of its 800 pixel clocks; the rest is its horizontal blanking.
constexpr uint64_t VisibleLineNanoseconds = LineNanoseconds * 640 / 800;

} // namespace

void PlatformPump() {
    if (Pumping) {
        return;
    }
    Pumping = true;
    platform::PollSdlEvents();
    platform::ReplayScriptStep();
    platform::PresentSdlFrameIfDue();
    Pumping = false;
}

// The display's vertical retrace is a 60 Hz clock on the monotonic milliseconds: a retrace
// starts where one sixtieth of a second begins. The wait is at most that long.
void WaitRetrace() {
    const uint64_t next = RefreshPeriod() + 1;
    const uint64_t due = (next * 1000 + RetraceHz - 1) / RetraceHz; // its first millisecond
    for (;;) {
        PlatformPump();
        const uint64_t now = MonotonicMilliseconds();
        if (now >= due) {
            return;
        }
        const uint64_t sleep = std::min<uint64_t>(due - now, BriefWaitMicroseconds / 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(sleep));
    }
}

uint8_t InputStatusAt(uint64_t nanoseconds) {
    const uint64_t inRefresh = nanoseconds % RefreshNanoseconds;
    if (inRefresh / LineNanoseconds < BlankingLines) {
        return DisplayInactiveBit | VerticalRetraceBit;
    }
    return inRefresh % LineNanoseconds >= VisibleLineNanoseconds ? DisplayInactiveBit : 0;
}

uint8_t ReadInputStatus() {
    return InputStatusAt(MonotonicNanoseconds());
}

void WaitBriefly() {
    PlatformPump();
    IdleUntilInterrupt(BriefWaitMicroseconds);
}
