#pragma once
// The sound outputs on the PC's hardware: fills the engine's OutputHardware table with the
// port, vector and DMA work of the timer-driven and the Sound Blaster devices.

#include <cstdint>

// How long the wait for the next block end may take: a block lasts a fiftieth of a second, so a
// device that has not finished one in a quarter of a second has stopped playing, and the
// program goes on instead of hanging on it.
constexpr uint32_t BlockEndWaitMicroseconds = 250'000;

// At start-up, after InitEngine has placed the sound block and DetectSoundBlaster has found the
// card: the sound block mapped for the DMA controllers at its linear address, the timer's and
// the card's vectors taken as they are, the table installed.
void InstallPcHardware();
// Back to the silent table, the sound block unmapped. Only while nothing plays.
void RemovePcHardware();
