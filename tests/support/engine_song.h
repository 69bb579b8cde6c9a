#pragma once
// A tiny song for engine tests: one pattern whose row 0 starts a loud looping note on voice 0.

#include <cstdint>

#include "tools/mod_writer/mod_writer.h"

constexpr int8_t TinySongSampleValue = 100; // every byte of its one sample
constexpr uint16_t TinySongPeriod = 428;

// Writes and loads the song into LoadedModule; false when it did not load.
bool LoadTinySong();

// A sample of 32 bytes all of one value, looping over its whole length: a steady level. The
// tiny song's sample is one.
ModFileSample FlatLoopingSample(int8_t value);
