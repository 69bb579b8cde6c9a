#pragma once
// The loaded song: one global record that the sequencer, mixer, timing scan and screens read.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr int MaxSamples = 31;
constexpr int OldFormatSamples = 15;
constexpr int OrderEntries = 128;
constexpr int PatternRows = 64;
constexpr int Channels = 4;
constexpr int CellBytes = 4;
constexpr int RowBytes = Channels * CellBytes;
constexpr uint32_t PatternSize = PatternRows * RowBytes; // 1024 bytes
constexpr int TitleBytes = 20;
constexpr int SampleNameBytes = 22;

// Same field order as the file's sample description. After a successful load the values are
// converted (byte counts, volume before finetune); until then they hold the file's raw bytes
// as they lie in memory.
struct SampleHeader {
    std::array<uint8_t, SampleNameBytes> Name{};
    uint16_t Length = 0; // bytes
    uint8_t Volume = 0;
    uint8_t Finetune = 0; // not masked; the low nibble counts
    uint16_t LoopStart = 0;
    uint16_t LoopEnd = 0; // exclusive; 0 = no loop
};

struct Module {
    std::array<uint8_t, TitleBytes> Title{};
    std::array<SampleHeader, MaxSamples> Samples{};
    uint8_t SongLength = 0;
    uint8_t RestartByte = 0;
    std::array<uint8_t, OrderEntries> Orders{};
    std::array<uint8_t, 4> Signature{};
    std::vector<uint8_t> PatternData;
    // The bytes actually read for each sample; empty = no data (the sample is silent).
    std::array<std::vector<int8_t>, MaxSamples> SampleBuffers{};
    uint8_t SampleCount = 0;
    // Quirk: 1 + the highest order entry, so 1..256, held in 16 bits so that an entry of 255
    // cannot wrap it to 0.
    uint16_t PatternCount = 0;
    uint32_t PatternBytes = 0;
    uint8_t LoadError = 0;
    uint16_t LoadCount = 0;
    // The sample descriptions hold converted values (the load got past the pattern data).
    bool DescriptionsConverted = false;
};

extern Module LoadedModule;

// Sample n (0-based) as far as its data was read; empty when there is none.
// Quirk: every reader of sample bytes goes through this, so a module kept after a load error
// never reads past what exists.
std::span<const int8_t> SampleData(int sample);
// The same bytes, writable: the invert-loop effect changes a loaded sample in place.
std::span<int8_t> MutableSampleData(int sample);

// The four cells of a row, or nothing when the pattern is beyond the loaded pattern data.
std::span<const uint8_t> PatternRow(int pattern, int row);
