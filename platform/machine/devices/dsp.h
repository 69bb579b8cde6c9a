#pragma once
// The Sound Blaster card at its base port: the DSP (reset base + 6, read data base + 0xA,
// write command and write status base + 0xC, read status and 8-bit acknowledge base + 0xE,
// 16-bit acknowledge base + 0xF on a 4.x card) and, from the 3.x DSP on, the mixer at
// base + 4 and base + 5.

#include <cstdint>

#include "platform/machine/machine_control.h"

namespace machine::dsp {

void PowerOn();

// The next sample clock tick of a running transfer or the end of a reset; UINT64_MAX if none.
uint64_t NextEventTime();
void RunEvent(uint64_t t);

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

// Interrupts raised and not yet acknowledged: bit 0 the 8-bit, bit 1 the 16-bit one.
uint8_t PendingInterrupts();

void SetInputSource(DspInputSource source);

} // namespace machine::dsp
