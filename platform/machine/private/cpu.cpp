// The emulated CPU: its lock, its interrupt flag, the vector table, serving interrupts, HLT and
// the running of the machine over a span of time.

#include "platform/machine/private/cpu.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/machine/devices/bios.h"
#include "platform/machine/devices/pic.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/private/machine_state.h"

namespace machine {

namespace {

std::recursive_mutex Cpu;

// Per thread: how deep this thread is in interrupt handlers, and how many DisableInterrupts
// of its own it holds as foreground.
thread_local int HandlerNesting = 0;
// When the innermost running handler enabled interrupts, or last caught up with real time:
// only a handler that lets interrupts in can be caught up with, so only it reads the clock.
thread_local std::chrono::steady_clock::time_point HandlerSince{};
thread_local int ForegroundHolds = 0;

// Under the CPU lock. The foreground's interrupt-disabled depth (only the lock holder can be
// non-zero), and the interrupt flag of the handler that runs now.
int ForegroundDisabled = 0;
bool HandlerInterruptsOn = false;
int ArmedInjection = -1;

std::array<InterruptHandler, 256> Vectors{};

std::atomic<bool> ThreadDriven{false};
// Interrupts served since start; HLT under a machine thread waits for it to change.
std::atomic<uint64_t> Served{0};
std::mutex HaltMutex;
std::condition_variable HaltSignal;
// Set by a foreground wait. Only the first interrupt served after it wakes the waiter: a
// timer-driven output is served tens of thousands of times a second, and one wake-up is all
// a wait needs.
std::atomic<bool> WakeWanted{false};

// Under a machine thread: waits until an interrupt is served or the time passes. The flag is
// set again at every wake-up and the count checked after it: an interrupt served before the
// flag shows as a changed count, and one served after it finds the flag and wakes the waiter
// (which holds HaltMutex from its check until it sleeps). A wake-up by an interrupt the count
// had already shown arms the flag afresh, so no wait sleeps on through later interrupts.
void WaitForServedInterrupt(std::chrono::microseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    std::unique_lock<std::mutex> wait(HaltMutex);
    const uint64_t seen = Served.load();
    for (;;) {
        WakeWanted.store(true);
        if (Served.load() != seen ||
            HaltSignal.wait_until(wait, deadline) == std::cv_status::timeout) {
            return;
        }
    }
}

// Quirk: HLT is bounded to two ticks of the standard timer rate, so that a wait for an
// interrupt that never comes cannot hang.
constexpr uint64_t HaltBoundClocks = 2 * 65536;
constexpr auto HaltBoundRealTime = std::chrono::milliseconds(110);

// Whether the code running now on this thread may be interrupted.
bool MayServeNow() {
    if (HandlerNesting > 0) {
        return HandlerInterruptsOn;
    }
    return ForegroundDisabled == 0;
}

// Serves every request the interrupt controllers let through, highest priority first.
void ServePending() {
    while (MayServeNow()) {
        const int vector = pic::Acknowledge();
        if (vector < 0) {
            return;
        }
        CallInterruptHandler(static_cast<uint8_t>(vector));
    }
}

// Runs the devices up to t, serving each interrupt right after the event that raised it.
void RunAndServeUntil(uint64_t t) {
    ServePending();
    for (;;) {
        const uint64_t next = NextDeviceEvent();
        if (next > t) {
            break;
        }
        RunDevicesUntil(next);
        ServePending();
    }
    RunDevicesUntil(t);
    ServePending();
}

} // namespace

std::recursive_mutex& CpuLock() {
    return Cpu;
}

void CallInterruptHandler(uint8_t vector) {
    InterruptHandler handler = Vectors[vector];
    if (handler == nullptr) {
        handler = bios::UnexpectedInterrupt;
    }
    const bool interruptedFlag = HandlerInterruptsOn;
    const auto interruptedSince = HandlerSince;
    ++HandlerNesting;
    HandlerInterruptsOn = false; // the CPU clears the flag when it takes an interrupt
    handler();
    --HandlerNesting;
    HandlerInterruptsOn = interruptedFlag;
    HandlerSince = interruptedSince;
    Served.fetch_add(1);
    if (WakeWanted.load() && WakeWanted.exchange(false)) {
        {
            const std::lock_guard<std::mutex> wake(HaltMutex);
        }
        HaltSignal.notify_all();
    }
}

void ResetCpu() {
    Vectors.fill(nullptr);
    ArmedInjection = -1;
    HandlerInterruptsOn = false;
}

void SetVectorDirect(uint8_t vector, InterruptHandler handler) {
    Vectors[vector] = handler;
}

void ServeAfterForegroundAccess() {
    if (HandlerNesting == 0 && !ThreadDriven.load()) {
        ServePending();
    }
}

bool InHandler() {
    return HandlerNesting > 0;
}

} // namespace machine

using namespace machine;

InterruptHandler GetInterruptVector(uint8_t vector) {
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    return Vectors[vector];
}

void SetInterruptVector(uint8_t vector, InterruptHandler handler) {
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    Vectors[vector] = handler;
}

void DisableInterrupts() {
    if (HandlerNesting > 0) {
        // Only the running handler's flag; its thread holds the lock already.
        HandlerInterruptsOn = false;
        return;
    }
    Cpu.lock();
    ++ForegroundHolds;
    ++ForegroundDisabled;
}

void EnableInterrupts() {
    if (HandlerNesting > 0) {
        if (!HandlerInterruptsOn) {
            HandlerSince = std::chrono::steady_clock::now();
        }
        HandlerInterruptsOn = true;
        if (ArmedInjection >= 0) {
            const auto line = static_cast<uint8_t>(ArmedInjection);
            ArmedInjection = -1;
            pic::Raise(line);
            ServePending();
        }
        return;
    }
    if (ForegroundHolds == 0) {
        return; // Quirk: enabling what was not disabled changes nothing (no lock to give back)
    }
    --ForegroundHolds;
    if (--ForegroundDisabled == 0) {
        // Like STI: whatever came due while disabled is served now.
        ServeAfterForegroundAccess();
    }
    Cpu.unlock();
}

namespace {

int64_t RealNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// HLT: back after the next interrupt served, or at the emulated time `emulatedEnd` or after
// `realTime`, whichever comes first.
void Halt(uint64_t emulatedEnd, std::chrono::nanoseconds realTime) {
    if (HandlerNesting > 0) {
        return;
    }
    if (ThreadDriven.load()) {
        WaitForServedInterrupt(std::chrono::duration_cast<std::chrono::microseconds>(realTime));
        return;
    }
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    const uint64_t seen = Served.load();
    const uint64_t bound = std::min(emulatedEnd, TimeAfterPitClocks(Now, HaltBoundClocks));
    ServePending();
    while (Served.load() == seen && Now < bound) {
        const uint64_t next = NextDeviceEvent();
        RunAndServeUntil(next < bound ? next : bound);
    }
}

} // namespace

void HaltUntilInterrupt() {
    Halt(UINT64_MAX, HaltBoundRealTime);
}

WaitBound StartWaitBound(uint32_t microseconds) {
    const uint64_t span = uint64_t{microseconds} * NsPerMicrosecond;
    return {MachineTime() + span, RealNanoseconds() + static_cast<int64_t>(span)};
}

bool WaitBoundPassed(const WaitBound& bound) {
    return MachineTime() >= bound.EmulatedEnd || RealNanoseconds() >= bound.RealEnd;
}

void HaltWithin(const WaitBound& bound) {
    const auto left =
        std::chrono::nanoseconds(std::max<int64_t>(bound.RealEnd - RealNanoseconds(), 0));
    Halt(bound.EmulatedEnd, std::min<std::chrono::nanoseconds>(left, HaltBoundRealTime));
}

void IdleUntilInterrupt(uint32_t microseconds) {
    if (ThreadDriven.load()) {
        WaitForServedInterrupt(std::chrono::microseconds(microseconds));
    } else {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }
}

void CatchUpWithRealTime() {
    if (HandlerNesting == 0 || !HandlerInterruptsOn || !ThreadDriven.load()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto behind = now - HandlerSince;
    if (behind < std::chrono::milliseconds(CatchUpAfterMs)) {
        return;
    }
    HandlerSince = now;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(behind).count();
    RunAndServeUntil(Now + static_cast<uint64_t>(ns));
}

void AdvanceMachine(uint32_t microseconds) {
    if (HandlerNesting > 0) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    RunAndServeUntil(Now + uint64_t{microseconds} * NsPerMicrosecond);
}

void InjectInterrupt(uint8_t line) {
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    pic::Raise(line & 15);
    if (HandlerNesting > 0 || !ThreadDriven.load()) {
        ServePending();
    }
}

void InjectInterruptOnNextEnable(uint8_t line) {
    const std::lock_guard<std::recursive_mutex> hold(Cpu);
    EnsurePowered();
    ArmedInjection = line & 15;
}

void SetMachineThreadDriven(bool threadDriven) {
    ThreadDriven.store(threadDriven);
}
