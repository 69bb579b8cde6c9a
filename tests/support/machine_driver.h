#pragma once
// Drives the emulated machine the way the program's hardware routines do (port by port), with
// bounds so that a failing test ends instead of hanging, and collects what its outputs record.

#include <cstdint>
#include <vector>

#include "platform/machine/machine_control.h"
#include "platform/machine/machine_taps.h"

namespace machine_test {

// How many polls the waiting helpers allow before they give up.
constexpr int PollLimit = 1000;

// Waits until write-status bit 7 is clear, then writes; false when it stayed busy.
bool DspWrite(uint16_t base, uint8_t value);
// Waits until read-status bit 7 is set, then reads; false when no byte came.
bool DspRead(uint16_t base, uint8_t& value);
// The reset handshake: 1 to the reset port, 11 reads as a delay, 0; then up to 100 bytes until
// 0xAA. Returns whether 0xAA came; polls counts the status reads it took.
bool DspReset(uint16_t base, int* polls = nullptr);
// Writes a command and its parameters; false if any byte could not be written.
bool DspCommand(uint16_t base, const std::vector<uint8_t>& bytes);

uint8_t ReadMixer(uint16_t base, uint8_t reg);
void WriteMixer(uint16_t base, uint8_t reg, uint8_t value);

// Programs an 8-bit channel (0..3) or a 16-bit channel (5..7) for `count` transfers from
// `address` with a mode byte whose channel bits are filled in (0x58: auto-initialised reads,
// 0x48 single-cycle reads, 0x44 single-cycle writes), then unmasks it.
void ArmDma(uint8_t channel, uint32_t address, uint32_t count, uint8_t mode);

// Every recorded event, oldest first (the record is emptied).
std::vector<TapEvent> TakeTaps();
// Only the events of one source.
std::vector<TapEvent> TakeTaps(TapSource source);

// Emulated microseconds since power-on.
double MachineMicroseconds();

} // namespace machine_test
