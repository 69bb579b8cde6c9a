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

DisplayClock Clock;

// The frame of the 640x480 mode at 60 Hz is 525 scan lines at 31.5 kHz, of which 480 show the
// picture; during the other 45 the adapter's input status register (port 0x3DA) reads with
// bit 3 set, and that is when a program loads the DAC without the change showing mid-picture.
// The blanking lines are taken as the first lines of each frame, so a retrace starts where a
// sixtieth of a second begins.
constexpr uint64_t ScanLinesPerSecond = 31'500;
constexpr uint64_t ScanLinesPerFrame = 525;
constexpr uint64_t RetraceScanLines = 45;
constexpr uint64_t MicrosecondsPerSecond = 1'000'000;

uint64_t ScanLinesAt(uint64_t microseconds) {
    return microseconds * ScanLinesPerSecond / MicrosecondsPerSecond;
}

uint64_t FrameAt(uint64_t microseconds) {
    return ScanLinesAt(microseconds) / ScanLinesPerFrame;
}

bool RetraceAt(uint64_t microseconds) {
    return ScanLinesAt(microseconds) % ScanLinesPerFrame < RetraceScanLines;
}

// The first microsecond of a frame (the first one whose scan line count reaches it).
uint64_t FrameStart(uint64_t frame) {
    return (frame * ScanLinesPerFrame * MicrosecondsPerSecond + ScanLinesPerSecond - 1) /
           ScanLinesPerSecond;
}

void PauseOnHost(uint64_t microseconds) {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// One pass of a wait for the moment `due`: pumps, then pauses until then, but at most
// BriefWaitMicroseconds, so that input is still read 250 times a second.
void PumpAndPauseUntil(uint64_t due) {
    PlatformPump();
    const uint64_t now = DisplayMicroseconds();
    if (now < due) {
        const uint64_t pause = std::min<uint64_t>(due - now, BriefWaitMicroseconds);
        (Clock.Pause != nullptr ? Clock.Pause : PauseOnHost)(pause);
    }
}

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

void SetDisplayClock(DisplayClock clock) {
    Clock = clock;
}

uint64_t DisplayMicroseconds() {
    return Clock.Now != nullptr ? Clock.Now() : MonotonicMicroseconds();
}

void WaitUntilRetrace() {
    uint64_t now = DisplayMicroseconds();
    const uint64_t frame = FrameAt(now);
    // A retrace that began while the wait was paused counts as seen: the bit was set then, and
    // a program reading the register without a pause would have caught it. So the wait never
    // runs into a second frame, however late the host wakes it.
    while (!RetraceAt(now) && FrameAt(now) == frame) {
        PumpAndPauseUntil(FrameStart(frame + 1));
        now = DisplayMicroseconds();
    }
}

void WaitRetrace() {
    const uint64_t due = FrameStart(FrameAt(DisplayMicroseconds()) + 1);
    do {
        PumpAndPauseUntil(due);
    } while (DisplayMicroseconds() < due);
}

uint8_t InputStatusAt(uint64_t microseconds) {
    if (RetraceAt(microseconds)) {
        return DisplayInactiveBit | VerticalRetraceBit;
    }
    // Where in its scan line the beam is, in millionths of a line: a line shows the picture for
    // 640 of its 800 pixel clocks, and blanks for the rest.
    const uint64_t intoLine = microseconds * ScanLinesPerSecond % MicrosecondsPerSecond;
    return intoLine >= MicrosecondsPerSecond * 640 / 800 ? DisplayInactiveBit : 0;
}

uint8_t ReadInputStatus() {
    return InputStatusAt(DisplayMicroseconds());
}

void WaitBriefly() {
    PlatformPump();
    IdleUntilInterrupt(BriefWaitMicroseconds);
}
