#pragma once
// FLI and FLC animation files written from code, for the tests and make_test_animation (the
// format is noted in format.md beside this file). A file is described as frames of chunks; the
// chunk makers below code pictures and colours, and any chunk can also be given as raw bytes,
// so that files a player has to refuse can be written too. Nothing here is checked.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum class FlicKind : uint8_t { Fli, Flc };

namespace FlicChunk {
constexpr uint16_t Colour256 = 4;
constexpr uint16_t DeltaFlc = 7;
constexpr uint16_t Colour64 = 11;
constexpr uint16_t DeltaFli = 12;
constexpr uint16_t Black = 13;
constexpr uint16_t ByteRun = 15;
constexpr uint16_t Copy = 16;
constexpr uint16_t PostageStamp = 18;
constexpr uint16_t Prefix = 0xF100; // a top-level chunk before the frames
constexpr uint16_t Frame = 0xF1FA;
} // namespace FlicChunk

struct FlicChunkData {
    uint16_t Type = 0;
    std::vector<uint8_t> Data; // after the 6-byte chunk header, which the writer adds
};

struct FlicFrame {
    std::vector<FlicChunkData> Chunks;
};

struct FlicFile {
    FlicKind Kind = FlicKind::Fli;
    uint16_t Width = 320, Height = 200; // written for FLC; an FLI header always says 320 x 200
    uint32_t Speed = 5;                 // FLI: seventieths of a second; FLC: milliseconds
    std::vector<FlicChunkData> Before;  // top-level chunks before the first frame
    std::vector<FlicFrame> Frames;
    bool LastFrameIsRing = false; // the header then counts one frame fewer
};

// One picture of one byte a pixel, row after row.
struct FlicPicture {
    uint16_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};

using FlicColour = std::array<uint8_t, 3>; // red, green, blue

// The header, the chunks before, then every frame with its 16-byte header.
std::vector<uint8_t> BuildFlicFile(const FlicFile& file);

// One packet setting `colours` from entry `first` on, in 0..63 (Colour64) or 0..255 (Colour256).
FlicChunkData ColourChunk(uint16_t type, uint8_t first, std::span<const FlicColour> colours);
FlicChunkData ByteRunChunk(const FlicPicture& picture);
FlicChunkData CopyChunk(const FlicPicture& picture);
FlicChunkData BlackChunk();
// What changed from `before` to `after` (both the same size). The byte-oriented chunk codes a
// line in at most 255 packets, which lines of up to 320 pixels always fit.
FlicChunkData DeltaFliChunk(const FlicPicture& before, const FlicPicture& after);
FlicChunkData DeltaFlcChunk(const FlicPicture& before, const FlicPicture& after);
