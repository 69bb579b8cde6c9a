#pragma once
// The mixer chip of a Sound Blaster Pro (DSP 3.x) or SB 16 (DSP 4.x), reached through the
// card's ports base + 4 (register number) and base + 5 (data). Older cards have none.

#include <cstdint>

namespace machine::mixer {

void PowerOn();

// The address and data ports at the card's base + 4 and + 5, on a Pro or an SB 16.
bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

// Register 0x0E bit 1: the DSP's 8-bit output alternates between the two sides.
bool StereoOutput();

// Whether the DSP records the line input: on a Pro, when register 0x0C selects it (bits 1 and 2
// both set; the microphone and CD inputs have nothing connected); the SB 16 records line in
// with its default input switches; a card without a mixer records its only input.
bool RecordsLineIn();

// A register as it reads back.
uint8_t ReadRegister(uint8_t reg);

} // namespace machine::mixer
