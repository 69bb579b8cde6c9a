#pragma once
// A tiny song for engine tests: one pattern whose row 0 starts a loud looping note on voice 0.

#include <cstdint>

constexpr int8_t TinySongSampleValue = 100; // every byte of its one sample
constexpr uint16_t TinySongPeriod = 428;

// Writes and loads the song into LoadedModule; false when it did not load.
bool LoadTinySong();
