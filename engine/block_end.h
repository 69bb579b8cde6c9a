#pragma once
// The common tail of every sound interrupt handler, entered when a block has been played:
// mix, tick, combine and count, or lower the rate when the previous block end is still busy.

// Handler context. A device handler calls it once per block (a DMA device per interrupt, a
// timer-driven device when SamplesLeft reaches 0). After an overrun or once the song has
// ended it mixes nothing; SamplesLeft then says how many frames the timer-driven device sends
// before it calls again (a whole block after an overrun, one frame after the song's end).
void BlockEnd();
