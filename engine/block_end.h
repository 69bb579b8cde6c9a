#pragma once
// The common tail of every sound interrupt handler, entered when a block has been played:
// mix, tick, combine and count, or lower the rate when the previous block end is still busy.

#include <cstdint>

// Handler context. A device handler calls it once per block (a DMA device per interrupt, a
// timer-driven device when SamplesLeft reaches 0). After an overrun or once the song has
// ended it mixes nothing; SamplesLeft then says how many frames the timer-driven device sends
// before it calls again (a whole block after an overrun, one frame after the song's end).
void BlockEnd();

// Block ends since the program started, never reset: those that mixed a block (one per tick of
// played sound) and those that found the previous block end still mixing and lowered the rate
// instead. Any thread; the soak run compares them with the emulated clock.
struct BlockEndCounts {
    uint64_t Mixed = 0;
    uint64_t Overruns = 0;
};
BlockEndCounts BlockEndsSoFar();
