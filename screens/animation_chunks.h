#pragma once
// The sub-chunks of an animation frame: the palette changes and the picture codings.

#include <cstdint>
#include <span>

#include "screens/animation_file.h"

namespace AnimationChunk {
constexpr uint16_t Colour256 = 4; // palette packets, 8-bit components
constexpr uint16_t DeltaFlc = 7;  // word-oriented line packets with line skips
constexpr uint16_t Colour64 = 11; // palette packets, 6-bit components
constexpr uint16_t DeltaFli = 12; // byte-oriented line packets from a first line
constexpr uint16_t Black = 13;    // the whole picture colour 0
constexpr uint16_t ByteRun = 15;  // the whole picture run-length coded
constexpr uint16_t Copy = 16;     // the whole picture as it is
constexpr uint16_t PostageStamp = 18;
} // namespace AnimationChunk

// Applies one sub-chunk's data (its 6-byte header removed) to the canvas. Types the program
// does not show (the postage stamp, unknown ones) change nothing. False when the data ends
// inside a packet or a packet reaches past the picture or the palette.
bool DecodeChunk(uint16_t type, std::span<const uint8_t> data, AnimationCanvas& canvas);
