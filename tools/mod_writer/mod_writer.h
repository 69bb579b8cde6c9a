#pragma once
// Module files written from code: the demo module, the benchmark's large module and the tests'
// files all come from here. Two records describe a module:
//
// - ModSong is a four-channel, 31-sample song ("M.K.") as plain data, with sample lengths and
//   loop points in bytes. SerializeModule refuses a song the format cannot hold, so whatever it
//   writes every player reads the same way.
// - ModFile holds every field of the file as it is stored: lengths and loop points in words, the
//   tag (none for the 15-sample form), the song length and restart byte apart from the order
//   list. BuildModFile writes them as given and checks nothing, so files a player has to refuse
//   or repair can be written too.
//
// Words are big-endian in both.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int TrackCount = 4;
constexpr int RowsPerPattern = 64;
constexpr int SampleSlots = 31; // 15 in the form without a tag
constexpr int OrderSlots = 128;
constexpr int TitleLength = 20;
constexpr int SampleNameLength = 22;

struct PatternCell {
    uint8_t Sample = 0;  // 1..31, 0 = keep the track's sample
    uint16_t Period = 0; // 0 = no note
    uint8_t Command = 0; // 0..15
    uint8_t Param = 0;
};

// Cells by row, then track.
using Pattern = std::array<std::array<PatternCell, TrackCount>, RowsPerPattern>;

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

struct ModFileSample {
    std::string Name;
    uint16_t LengthWords = 0;
    uint8_t Finetune = 0;
    uint8_t Volume = 64;
    uint16_t LoopStartWords = 0;
    uint16_t LoopLengthWords = 1; // with a start of 0, the customary mark of a one-shot sample
    // Data written for the sample; when shorter than the length, a ramp fills the rest.
    std::vector<int8_t> Data;
};

struct ModFile {
    std::string Title;
    std::string Tag = "M.K.";           // written as it is; empty = the 15-sample form
    std::vector<ModFileSample> Samples; // up to 31 (15 without a tag); slots not given are empty
    uint8_t SongLength = 1;
    uint8_t RestartByte = 127;
    std::array<uint8_t, OrderSlots> Orders{};
    // Patterns not given are written empty. The file holds 1 + the highest order entry patterns,
    // as a player counts them.
    std::vector<Pattern> Patterns;
};

std::vector<uint8_t> BuildModFile(const ModFile& file);
// Offset of the first pattern byte and of the first sample byte in the file BuildModFile writes.
size_t PatternDataOffset(const ModFile& file);
size_t SampleDataOffset(const ModFile& file);

// Writes the bytes beside `path` first and moves them into place only once they are all on
// disk, so a failed run never leaves a truncated module behind.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);
