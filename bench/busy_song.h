#pragma once
// A song that keeps every voice busy, for the benchmarks of the sound and the display.

#include <cstdint>

// Four looping samples, a note on each voice on row 0, vibrato on voice 0 and a volume slide
// on voice 1 on every other row, so the other-ticks effects run too. Put straight into the
// loaded module, as the loader leaves it; with LoopSong the song never ends.
void LoadFourLoopingVoices();
