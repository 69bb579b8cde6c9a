#pragma once
// The mixer chip of a Sound Blaster Pro (DSP 3.x) or SB 16 (DSP 4.x), reached through the
// card's ports base + 4 (register number) and base + 5 (data). Older cards have none.

#include <cstdint>

namespace machine::mixer {

void PowerOn();

void SelectRegister(uint8_t reg);
uint8_t SelectedRegister();
void WriteData(uint8_t value);
uint8_t ReadData();

// Register 0x0E bit 1: the DSP's 8-bit output alternates between the two sides.
bool StereoOutput();

// A register as it reads back.
uint8_t ReadRegister(uint8_t reg);

} // namespace machine::mixer
