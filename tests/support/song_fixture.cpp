/*
 * Builds small modules, loads them through the real loader and steps the sequencer one tick at a
 * time. MarkRows and TraceRows together show which pattern rows the player reads. MarkRows only
 * covers the patterns that exist when it runs, so it must come after every CellAt.
 */
#include "support/song_fixture.h"

#include <algorithm>
#include <string>

#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/voice.h"
#include "modules/mod_loader.h"
#include "platform/dos/memory.h"
#include "support/temp_files.h"

namespace {

// A mark is MarkBase + pattern x 64 + row, so pattern 1 row 5 is period 0x445. Every mark is above
// the 0 that TraceRows clears the voice to.
constexpr uint16_t MarkBase = 0x400;
constexpr int TickerVoice = 3;

} // namespace

ModFile PlainSong(int positions) {
    ModFile module;
    // Lengths are in words: 512 words is 1024 bytes, and the 128-word loop from word 64 covers
    // bytes 128..383.
    module.Samples.push_back({.Name = "plain", .LengthWords = 512, .Volume = PlainVolume});
    module.Samples.push_back({.Name = "looped",
                              .LengthWords = 256,
                              .Volume = LoopedVolume,
                              .LoopStartWords = 64,
                              .LoopLengthWords = 128});
    module.SongLength = uint8_t(positions);
    for (int p = 0; p < positions; ++p) {
        module.Orders[p] = uint8_t(p);
    }
    module.Patterns.resize(positions);
    return module;
}

PatternCell& CellAt(ModFile& module, int pattern, int row, int channel) {
    // Grows the pattern list so that `pattern` exists; row and channel must already lie inside a
    // pattern.
    if (int(module.Patterns.size()) <= pattern) {
        module.Patterns.resize(pattern + 1);
    }
    return module.Patterns[pattern][row][channel];
}

void MarkRows(ModFile& module) {
    for (size_t p = 0; p < module.Patterns.size(); ++p) {
        for (int row = 0; row < 64; ++row) {
            module.Patterns[p][row][TickerVoice] = {.Period = uint16_t(MarkBase + p * 64 + row)};
        }
    }
}

void SongTest::SetUp() {
    ClearModule();
    Player.StepConstant = TestStepConstant;
    Player.LoopSong = 0;
    Player.AllowBackwardJumps = 0;
    PositionTicks.fill(0);
}

void SongTest::TearDown() {
    FreeModule();
    ClearModule();
    // Resets the largest free block to 64 MiB for the next test.
    SetLargestFreeBlock(64u << 20);
}

void SongTest::Start(const ModFile& module) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised tests have slashes in their names.
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".mod";
    std::replace(name.begin(), name.end(), '/', '_');
    FreeModule();
    LoadModule(WriteTempFile(name, BuildModFile(module)));
    // ASSERT_NE leaves Start at once on failure, so the song state is then not reset.
    ASSERT_NE(LoadedModule.LoadError, LoadFileNotFound);
    for (int p = 0; p <= module.SongLength && p < PositionTicksEntries; ++p) {
        // 384 ticks is 64 rows at 6 ticks a row, so position 2 starts at 768. Entry SongLength
        // holds the end of the last position.
        PositionTicks[p] = p * 384;
    }
    ResetSongState();
    TicksPlayed = 0;
}

void SongTest::Tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        PlayerTick();
        ++TicksPlayed;
    }
}

std::vector<RowRead> SongTest::TraceRows(int ticks) {
    std::vector<RowRead> rows;
    Voice& ticker = Voices[TickerVoice];
    for (int i = 0; i < ticks && Player.SongEnded == 0; ++i) {
        // Cleared before each tick, so a mark seen afterwards was written by this tick's row read.
        ticker.Period = 0;
        Tick();
        if (ticker.Period >= MarkBase) {
            const int mark = ticker.Period - MarkBase;
            rows.push_back({.Tick = TicksPlayed, .Pattern = mark / 64, .Row = mark % 64});
        }
    }
    return rows;
}
