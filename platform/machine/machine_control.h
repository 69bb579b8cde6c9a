#pragma once
// Building, resetting and running the emulated PC that stands behind the program's port,
// interrupt and DMA code (platform/machine/machine.h). The program itself never calls these: the
// start-up code configures the machine once (from `--card`), the machine thread or a test
// advances it.
//
// Time. Emulated time passes only through AdvanceMachine, HaltUntilInterrupt and the fixed
// cost of every port access (one ISA bus cycle, 1 us, so a program that polls a port sees the
// hardware move on). Computing inside a handler or the foreground costs no emulated time.
//
// Interrupts. They are served ("delivered") at the emulated time their device raises them, on
// the thread that advances the machine, which holds the CPU lock meanwhile.
// Quirk: unlike on a PC, a handler is never interrupted by a device: requests that come due
// while a handler runs wait until it returns, even after it has enabled interrupts (the
// per-sample timer interrupts that would nest in the block end's mixing arrive right after it
// instead). Nesting happens only through InjectInterrupt and InjectInterruptOnNextEnable, which
// tests use to bring about an overrun.
//
// Two ways to drive the machine:
// - By the caller (the default, and what tests use): nothing runs unless called. The
//   foreground's own waits move emulated time: HaltUntilInterrupt runs the machine up to the
//   next served interrupt, and a port access from the foreground with interrupts enabled
//   serves the interrupts that are due, as a CPU does between two instructions.
// - By a machine thread (SetMachineThreadDriven(true)): that thread calls AdvanceMachine in
//   real time and alone serves interrupts; HaltUntilInterrupt then waits for it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class CardGeneration : uint8_t {
    None,
    Sb1,   // DSP 1.x: 8-bit single-cycle DMA, direct I/O, no mixer
    Sb2,   // DSP 2.x: adds auto-initialised DMA and the block size; 2.01 and later high speed
    SbPro, // DSP 3.x: the Sound Blaster Pro mixer, stereo through its output-control register
    Sb16,  // DSP 4.x: 16-bit DMA, rate commands, 0xBx/0xCx transfers, the SB 16 mixer
};

constexpr uint8_t NoDmaChannel = 0xFF;

struct MachineConfig {
    bool CardPresent = true;
    uint8_t DspMajor = 4, DspMinor = 5; // 1..4 and 0..99
    uint16_t CardPort = 0x220;          // 0x200..0x3F0 in steps of 0x10
    uint8_t CardIrq = 5;                // ISA line 2, 3, 5, 7 or 10
    uint8_t CardDma8 = 1;               // 0, 1 or 3
    uint8_t CardDma16 = 5;              // 5, 6, 7 or NoDmaChannel; only a 4.x card has one
    std::array<uint16_t, 2> PrinterPorts = {0x378, 0x278}; // LPT1, LPT2; 0 = absent
    bool FmPresent = true;                                 // an OPL2 at 0x388/0x389
    // The real-time clock's local date and time at power-on, as seconds since 1970-01-01
    // 00:00:00 of the same calendar; negative takes the host's local time.
    int64_t ClockStartSeconds = -1;
};

CardGeneration GenerationOf(const MachineConfig& config);
// True when the configuration describes a machine that can be built; otherwise error says why
// in one line.
bool ValidateMachineConfig(const MachineConfig& config, std::string& error);

// Powers the machine on with a configuration: every device in its power-on state, emulated
// time 0, the observation record emptied, the default BIOS handlers on the vectors. Returns
// false (and changes nothing) for a configuration ValidateMachineConfig rejects. From here on
// the BIOS tick count is the emulated one. Call only while no other thread uses the machine.
bool ConfigureMachine(const MachineConfig& config);
// ConfigureMachine with the configuration in use.
void ResetMachine();
// Back to an unconfigured machine: the BIOS tick count follows the host's clock again and the
// DMA memory mappings are dropped.
void ShutdownMachine();
// A configuration has been set (ConfigureMachine or ResetMachine) and not shut down since.
bool MachineActive();
const MachineConfig& CurrentMachineConfig();

// Runs the machine for a span of emulated time, serving interrupts on the calling thread at
// their times. Ignored when called from inside an interrupt handler.
void AdvanceMachine(uint32_t microseconds);
// Emulated nanoseconds since power-on.
uint64_t MachineTime();

// Raises interrupt controller input `line` (0..15) as a device would, and serves it at once if
// the caller may be interrupted now: from the foreground with interrupts enabled, or from
// inside a handler that has enabled interrupts (which nests it). ISA line 2 arrives on input 9
// of an AT, so 2 raises 9.
void InjectInterrupt(uint8_t line);
// Raises `line` the next time a running handler enables interrupts, and serves it nested there:
// "the next interrupt arrives while the block end is still mixing". One-shot.
void InjectInterruptOnNextEnable(uint8_t line);

// The emulated BIOS's tick count (18.2 Hz, since midnight of the machine's clock) while a
// machine is configured; false otherwise. Any thread.
bool EmulatedBiosTickCount(uint32_t& ticks);

// Who advances the machine; see the top of this file.
void SetMachineThreadDriven(bool threadDriven);

// What the DSP's converter reads, one unsigned 8-bit sample per call (0x80 is silence), at
// emulated time `ns`, for channel 0 (left, or the only one) or 1 (right). Called under the CPU
// lock, on whichever thread moves the machine on (the machine thread, or the foreground through
// its port accesses). Null (the default) is a silent input.
using DspInputSource = uint8_t (*)(uint64_t ns, uint8_t channel);
void SetDspInputSource(DspInputSource source);

// The `--card` option. Forms (letters in any case, ports in hexadecimal):
//   none                      no card
//   sb | sb2 | sbpro | sb16   DSP 1.05, 2.01, 3.02, 4.05 with the other defaults
//   M.mm                      a DSP version, major 1..4 and minor 0..99 ("4.05", "2.1")
// followed by optional settings, each introduced by its letter:
//   @PORT  base port (@220)     ,iN  interrupt line 2, 3, 5, 7, 10
//   ,dN    8-bit DMA 0, 1, 3    ,hN  16-bit DMA 5, 6, 7, or ,h- for none (4.x cards only)
// Example: "4.05@220,i5,d1,h5" (the default), "sbpro@240,i7,d3", "sb16,h-".
// Settings not given take the defaults (0x220, 5, 1, and 5 for a 4.x card). Only the card's
// fields of config are changed, and only on success; on failure error holds a one-line reason.
bool ParseCardOption(std::string_view text, MachineConfig& config, std::string& error);
// The card of config in the long form ParseCardOption reads ("none" or "4.05@220,i5,d1,h5").
std::string FormatCardOption(const MachineConfig& config);
