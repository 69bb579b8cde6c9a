#pragma once
// A four-channel, 31-sample module ("M.K.") as plain data, and its serialisation into the file
// layout: big-endian words, sample lengths and loop points in words.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int TrackCount = 4;
constexpr int RowsPerPattern = 64;
constexpr int SampleSlots = 31;
constexpr int OrderSlots = 128;
constexpr int TitleLength = 20;
constexpr int SampleNameLength = 22;

struct PatternCell {
    uint8_t Sample = 0;  // 1..31, 0 = keep the track's sample
    uint16_t Period = 0; // 0 = no note
    uint8_t Command = 0; // 0..15
    uint8_t Param = 0;
};

using PatternRow = std::array<PatternCell, TrackCount>;
using Pattern = std::array<PatternRow, RowsPerPattern>;

struct ModSample {
    std::string Name;
    uint8_t Finetune = 0; // 0..15; 8..15 stand for -8..-1
    uint8_t Volume = 0;   // 0..64
    std::vector<int8_t> Data;
    uint32_t LoopStart = 0;  // bytes
    uint32_t LoopLength = 0; // bytes; 0 = the sample plays once
};

struct ModSong {
    std::string Title;
    std::array<ModSample, SampleSlots> Samples;
    std::vector<uint8_t> Orders; // the pattern of each position played
    std::vector<Pattern> Patterns;
};

// The file's bytes for `song`; false, with the reason in `error`, when the song does not fit
// the format (odd sample lengths, loops outside their sample, names too long, orders naming
// missing patterns, ...).
bool SerializeModule(const ModSong& song, std::vector<uint8_t>& bytes, std::string& error);

// Writes the bytes beside `path` first and moves them into place only once they are all on
// disk, so a failed run never leaves a truncated module behind.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);
