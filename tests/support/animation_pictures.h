#pragma once
// Pictures and animations for the animation tests, made by the tests' own code.

#include <cstdint>
#include <vector>

#include "tools/animation_writer/animation_writer.h"

// Pixels from a fixed pseudo-random sequence of `seed`, in colours 0..colours-1; few colours
// make runs, many make copies.
FlicPicture NoisePicture(uint16_t width, uint16_t height, uint32_t seed, int colours);

// `base` with every count-th pixel (from a seed-chosen start) turned to another colour, and one
// long line of a single colour, so that a delta has skips, copies and repeats to code.
FlicPicture ChangedPicture(const FlicPicture& base, uint32_t seed, int count);

// 256 distinct colours of 6-bit components.
std::vector<FlicColour> TestPalette();

// The first picture with the palette in 6-bit colours and a byte run, then a delta to each next
// picture (the byte delta for an FLI, the word delta for an FLC); with a ring frame, one more
// delta back to the first picture.
FlicFile DeltaAnimation(FlicKind kind, const std::vector<FlicPicture>& pictures, bool ring);
