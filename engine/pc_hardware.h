#pragma once
// The sound outputs on the PC's hardware: fills the engine's OutputHardware table with the
// port, vector and DMA work of the timer-driven and the Sound Blaster devices.

// Halts the wait for the next block end allows: a block end passes within a block's frames of
// per-sample interrupts (at most MaxBlockLength) or one card interrupt, and every halt returns
// after an interrupt.
constexpr int BlockEndHalts = 984;

// At start-up, after InitEngine has placed the sound block and DetectSoundBlaster has found the
// card: the sound block mapped for the DMA controllers at its linear address, the timer's and
// the card's vectors taken as they are, the table installed.
void InstallPcHardware();
// Back to the silent table, the sound block unmapped. Only while nothing plays.
void RemovePcHardware();
