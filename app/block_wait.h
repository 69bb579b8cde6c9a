#pragma once
// The foreground's wait for the sound interrupt to finish a block.

#include <cstdint>

// How long a wait goes on without a finished block, so that a device that has stopped
// delivering blocks never stops the program: five blocks' time.
constexpr uint32_t BlockWaitMicroseconds = 100'000;

// Waits, pumping, until `arrived` holds, at most BlockWaitMicroseconds (in emulated time where
// the caller drives the machine, in real time under the machine thread) or until the program is
// asked to end. Returns whether it arrived.
bool WaitForSoundBlock(bool (*arrived)());

// The wait for the sound interrupt's next mixed block: until BlockParity differs from `noted`.
// Returns BlockParity as it is then.
uint8_t WaitForBlockParityChange(uint8_t noted);
