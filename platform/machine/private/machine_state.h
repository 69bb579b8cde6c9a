#pragma once
// What the emulated PC's devices share inside platform/: emulated time, the scheduler hooks,
// the card's configuration and memory as the DMA controllers see it. Nothing outside the
// machine's own files includes this.
//
// Every function and variable here is used under the CPU lock (private/cpu.cpp), by whichever
// thread holds it.

#include <cstdint>

#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"

namespace machine {

// Emulated time in nanoseconds since the machine was configured or reset. Only moves forward.
extern uint64_t Now;

constexpr uint64_t NsPerMicrosecond = 1000;
constexpr uint64_t NsPerSecond = 1'000'000'000;
// One ISA bus cycle for IN or OUT, as seen by a program polling a port in a loop.
constexpr uint64_t PortAccessNs = 1000;

// Whole timer clocks that have passed between origin and t (none when t is before origin).
uint64_t PitClocksBetween(uint64_t origin, uint64_t t);
// The earliest time at which `clocks` timer clocks have passed since origin.
uint64_t TimeAfterPitClocks(uint64_t origin, uint64_t clocks);
// origin + count x (periodNumerator / periodDenominator) ns, rounded down: the time of the
// count-th tick of a clock whose period is a fraction of nanoseconds.
uint64_t TimeAfterPeriods(uint64_t origin, uint64_t count, uint64_t periodNumerator,
                          uint64_t periodDenominator);

// The configuration the machine was powered on with.
extern MachineConfig Config;
CardGeneration Generation();
// The interrupt controller input the card drives: ISA line 2 arrives on input 9 of an AT.
uint8_t CardPicLine();

// Emulated memory as the DMA controllers reach it, through the program's mappings. Unmapped
// addresses read 0 and ignore writes.
uint8_t ReadMemory(uint32_t linearAddress);
void WriteMemory(uint32_t linearAddress, uint8_t value);

// Powers the machine on with the default configuration the first time anything uses it.
void EnsurePowered();

// The earliest time at which some device has an event; UINT64_MAX when none has.
uint64_t NextDeviceEvent();
// Runs every device event due at or before t, in time order, without serving interrupts (their
// requests wait at the interrupt controllers). Leaves Now at t or later.
void RunDevicesUntil(uint64_t t);

// Calls an interrupt vector's handler the way the CPU does for a hardware interrupt: the
// handler runs with interrupts disabled until it enables them itself.
void CallInterruptHandler(uint8_t vector);

} // namespace machine
