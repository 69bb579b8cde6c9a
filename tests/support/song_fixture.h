#pragma once
// Plays a tiny module built by the test tick by tick through the sequencer, without mixing.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tools/mod_writer/mod_writer.h"

// The step constant of an 18181 Hz mix.
constexpr uint32_t TestStepConstant = 916363776u / 18181;

// Samples of PlainSong: 1 is 1024 bytes at volume 48 without a loop; 2 is 512 bytes at volume
// 32 looping over bytes 128..383.
constexpr uint8_t PlainSample = 1;
constexpr uint8_t LoopedSample = 2;
constexpr uint8_t PlainVolume = 48;
constexpr uint8_t LoopedVolume = 32;

// A song of `positions` positions playing patterns 0, 1, 2, ... with the two samples above.
ModFile PlainSong(int positions = 1);
PatternCell& CellAt(ModFile& module, int pattern, int row, int channel);

// Channel 3 of every row of every pattern gets a note without a sample whose period names the
// row, so that TraceRows sees which rows are read. Channel 3 is then not free for a test's own
// cells.
void MarkRows(ModFile& module);

struct RowRead {
    int Tick = 0; // counted from the start of the song, the first tick being 1
    int Pattern = 0;
    int Row = 0;
    bool operator==(const RowRead&) const = default;
};

class SongTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes and loads the module, then resets the song state as a song start does.
    // PositionTicks is set as for a song without jumps or speed changes (384 ticks a position).
    void Start(const ModFile& module);
    void Tick(int ticks = 1);
    // Ticks through the five silent ticks and the one that reads row 0.
    void ReadFirstRow() { Tick(6); }
    // Ticks, recording the rows read from the marks of MarkRows, until `ticks` have passed or the
    // song has ended.
    std::vector<RowRead> TraceRows(int ticks);

    int TicksPlayed = 0;
};
