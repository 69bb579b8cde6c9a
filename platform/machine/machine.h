#pragma once
// platform/machine: the emulated PC; devices/ one file pair per device, private/ its own parts.
//
// The emulated PC as the program's hardware code sees it: the I/O port bus, the interrupt
// vector table, the CPU's interrupt flag and HLT, and the memory the DMA controllers read and
// write. The devices behind the ports are described in platform/machine/machine_control.h.
//
// There is one emulated CPU. Its lock is held by the thread that runs an interrupt handler and
// by the foreground while it has interrupts disabled; every function here takes it for the
// moment it works, so handlers and foreground never touch the hardware at the same time.

#include <cstdint>

// The timer chip's input clock, 14.31818 MHz / 12: every rate the timer makes is this divided
// by a whole count.
constexpr uint32_t TimerClockHz = 1193182;

// One byte to or from an I/O port. Ports no device claims read 0xFF and ignore writes. Each
// access costs one bus cycle (1 us) of emulated time.
void PortOut(uint16_t port, uint8_t value);
uint8_t PortIn(uint16_t port);

// Interrupt vectors 0..255. A hardware interrupt calls its vector's handler; a null vector is
// treated as the BIOS's handler for unexpected interrupts (end-of-interrupt, nothing else).
// On power-on vector 8 holds the BIOS timer handler (it counts the BIOS tick count and sends
// the end-of-interrupt), vector 0x71 the BIOS's redirection of line 9 to vector 0x0A, the
// other hardware vectors the unexpected-interrupt handler.
using InterruptHandler = void (*)();
InterruptHandler GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, InterruptHandler handler);

// The foreground's "interrupts disabled" sections: DisableInterrupts takes the CPU lock
// (nesting is allowed, each call needs its EnableInterrupts), EnableInterrupts gives it back.
// Inside an interrupt handler they only switch the handler's interrupt flag: a handler that
// enables interrupts may be interrupted by an injected interrupt (machine_control.h), never
// blocks, and is back to disabled when it returns.
void DisableInterrupts();
void EnableInterrupts();

// Inside a handler that has enabled interrupts, under a machine thread: when the handler has run
// longer in real time than CatchUpAfterMs since it enabled them, the devices run on by that time
// (as the hardware of a PC runs on while its CPU computes) and the interrupts that come due
// meanwhile are served, nested in the handler. Otherwise nothing: a handler's computing costs no
// emulated time, and where the caller drives the machine (tests) real time never enters it.
constexpr uint32_t CatchUpAfterMs = 20;
void CatchUpWithRealTime();

// The foreground's HLT: returns once the next interrupt has been served, and at the latest
// after two ticks of the standard 18.2 Hz timer (emulated time when the caller drives the
// machine, real time under a machine thread; the bound is HaltBoundClocks in private/cpu.cpp).
// With interrupts disabled it waits that bound and serves nothing. Inside a handler it returns
// at once.
void HaltUntilInterrupt();

// A bound on a foreground wait for work an interrupt handler does: it runs out once its time
// has passed, in emulated time (what a caller that drives the machine moves on)
// or in real time (what a machine thread follows), whichever comes first, so the wait is
// deterministic where the caller drives the machine and never outlasts its time for a person.
struct WaitBound {
    uint64_t EmulatedEnd = 0; // ns of emulated time
    int64_t RealEnd = 0;      // ns of the host's monotonic clock
};
WaitBound StartWaitBound(uint32_t microseconds);
bool WaitBoundPassed(const WaitBound& bound);
// HaltUntilInterrupt that returns at the latest when the bound runs out.
void HaltWithin(const WaitBound& bound);

// Halts until done() holds or `microseconds` have passed (see WaitBound); returns done().
template <typename Done> bool HaltUntil(Done done, uint32_t microseconds) {
    const WaitBound bound = StartWaitBound(microseconds);
    while (!done()) {
        if (WaitBoundPassed(bound)) {
            return false;
        }
        HaltWithin(bound);
    }
    return true;
}

// The foreground has nothing to do for a while: under a machine thread it sleeps until the next
// interrupt has been served or `microseconds` of real time have passed; with nothing else
// running the machine it sleeps that long.
void IdleUntilInterrupt(uint32_t microseconds);

// The host bytes that stand for emulated memory from linearAddress on, for the DMA
// controllers. A later mapping of the same address replaces the earlier one; bytes = 0 (or a
// null host pointer) removes it. The mapping stays until removed or ShutdownMachine.
void MapDmaMemory(uint32_t linearAddress, uint8_t* host, uint32_t bytes);
