#include "app/timing_scan.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "modules/mod_loader.h"
#include "platform/dos/memory.h"
#include "support/temp_files.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

// Entries the scan must leave alone hold this; an earlier module's values look like it.
constexpr int32_t Kept = 0x5A5A5A;

constexpr uint8_t Jump = 0xB, Break = 0xD, Extended = 0xE, SetSpeed = 0xF;

struct Effect {
    int Position; // each position of a test song plays its own pattern
    int Row;
    int Channel;
    uint8_t Command;
    uint8_t Param;
};

// A song of `positions` order positions, position p playing pattern p, with the given cells.
ModFile Song(int positions, const std::vector<Effect>& effects = {}) {
    ModFile m;
    m.SongLength = uint8_t(positions);
    m.Patterns.resize(size_t(std::max(positions, 1)));
    for (int p = 0; p < positions; ++p) {
        m.Orders[size_t(p)] = uint8_t(p);
    }
    for (const Effect& e : effects) {
        m.Patterns[size_t(e.Position)][size_t(e.Row)][size_t(e.Channel)] = {.Command = e.Command,
                                                                            .Param = e.Param};
    }
    return m;
}

class TimingScanTest : public testing::Test {
protected:
    void SetUp() override {
        ClearModule();
        PositionTicks.fill(Kept);
    }
    void TearDown() override {
        FreeModule();
        ClearModule();
        PositionTicks.fill(0);
        SetLargestFreeBlock(64u << 20);
    }

    static void Load(const std::vector<uint8_t>& bytes) {
        FreeModule();
        LoadModule(WriteTempFile("timing.mod", bytes));
    }
    static void Load(const ModFile& m) { Load(BuildModFile(m)); }
};

struct TimingCase {
    const char* Name;
    int Positions;
    std::vector<Effect> Effects;
    int Length; // song length after the scan
    // Entries 0, 1, ... as the scan must leave them; every later entry must be kept.
    std::vector<int32_t> Ticks;
};

void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.Name;
}

class TimingCases : public TimingScanTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(TimingCases, EntriesAndTotal) {
    const TimingCase& c = GetParam();
    Load(Song(c.Positions, c.Effects));
    ASSERT_EQ(LoadedModule.LoadError, LoadOk);

    EXPECT_TRUE(ScanSongTiming());
    EXPECT_EQ(LoadedModule.SongLength, c.Length);
    for (size_t p = 0; p < PositionTicks.size(); ++p) {
        const int32_t expected = p < c.Ticks.size() ? c.Ticks[p] : Kept;
        EXPECT_EQ(PositionTicks[p], expected) << "entry " << p;
    }
    EXPECT_EQ(SongTotalTicks(), c.Ticks.at(size_t(c.Length)));
}

// A pattern of 64 rows at the starting speed of 6.
constexpr int32_t P = 64 * 6;

INSTANTIATE_TEST_SUITE_P(
    TimingScan, TimingCases,
    testing::Values(
        TimingCase{"PlainSong", 3, {}, 3, {0, P, 2 * P, 3 * P}},
        TimingCase{"SpeedThreeFromRowZero", 3, {{0, 0, 2, SetSpeed, 0x03}}, 3, {0, 192, 384, 576}},
        TimingCase{"SpeedLastsAcrossPatterns",
                   2,
                   {{0, 32, 0, SetSpeed, 0x1F}},
                   2,
                   {0, 32 * 6 + 32 * 31, 32 * 6 + 32 * 31 + 64 * 31}},
        TimingCase{"SpeedZeroAndAbove31Ignored",
                   3,
                   {{0, 0, 0, SetSpeed, 0x20}, {1, 0, 3, SetSpeed, 0x00}},
                   3,
                   {0, P, 2 * P, 3 * P}},
        TimingCase{"BackwardJumpShortensTheSong",
                   10,
                   {{4, 10, 1, Jump, 0x00}},
                   5,
                   {0, P, 2 * P, 3 * P, 4 * P, -(4 * P + 11 * 6)}},
        TimingCase{"JumpToItsOwnPositionLoops", 2, {{0, 63, 0, Jump, 0x00}}, 1, {0, -P}},
        TimingCase{"ForwardJumpKeepsSkippedEntries",
                   10,
                   {{1, 20, 0, Jump, 0x05}},
                   10,
                   {0, P, Kept, Kept, Kept, P + 126, 2 * P + 126, 3 * P + 126, 4 * P + 126,
                    5 * P + 126, 6 * P + 126}},
        TimingCase{"JumpPastTheEndEndsTheSong", 3, {{0, 9, 3, Jump, 0x09}}, 3, {0, Kept, Kept, 60}},
        // 0 jumps to 2, 2 back to the unplayed 1, whose break enters 2 again from row 1: the
        // played position is entered anew, not taken as a loop.
        TimingCase{"BreakReentersAPlayedPosition",
                   4,
                   {{0, 0, 0, Jump, 0x02}, {2, 0, 0, Jump, 0x01}, {1, 0, 0, Break, 0x01}},
                   4,
                   {0, 12, 18, 18 + 63 * 6, 18 + 63 * 6 + P}},
        TimingCase{
            "BreakInTheLastRowStartsAtItsRow", 2, {{0, 63, 0, Break, 0x10}}, 2, {0, P, P + 48 * 6}},
        TimingCase{
            "BreakInTheLastPositionEndsTheSong", 2, {{1, 3, 2, Break, 0x00}}, 2, {0, P, P + 24}},
        TimingCase{"FirstBreakOfARowWins",
                   2,
                   {{0, 0, 0, Break, 0x05}, {0, 0, 1, Break, 0x10}},
                   2,
                   {0, 6, 6 + 59 * 6}},
        TimingCase{"BreakPast63StartsAtRowOne",
                   3,
                   {{0, 0, 0, Break, 0x40}},
                   3,
                   {0, 6, 6 + 63 * 6, 6 + 63 * 6 + P}},
        TimingCase{"BreakPast63LeavesAJumpOnItsRowActing",
                   3,
                   {{0, 0, 0, Break, 0x40}, {0, 0, 1, Jump, 0x02}},
                   3,
                   {0, Kept, 6, 6 + P}},
        TimingCase{"BreakPast63LetsAJumpBackLoop",
                   3,
                   {{1, 0, 0, Break, 0x41}, {1, 0, 3, Jump, 0x00}},
                   2,
                   {0, P, -(P + 6)}},
        TimingCase{"TwoBreaksPast63MoveOnTwice",
                   3,
                   {{0, 0, 0, Break, 0x40}, {0, 0, 2, Break, 0xFF}},
                   3,
                   {0, Kept, 6, 6 + 63 * 6}},
        TimingCase{"BreakAfterABreakPast63MovesOnTwice",
                   3,
                   {{0, 0, 0, Break, 0x40}, {0, 0, 1, Break, 0x05}},
                   3,
                   {0, Kept, 6, 6 + 59 * 6}},
        TimingCase{"PatternDelay", 1, {{0, 5, 0, Extended, 0xE2}}, 1, {0, P + 12}},
        TimingCase{"FirstDelayOfARowWins",
                   1,
                   {{0, 5, 1, Extended, 0xE1}, {0, 5, 2, Extended, 0xE3}},
                   1,
                   {0, P + 6}},
        TimingCase{"DelayUsesTheSpeedSetOnItsRow",
                   1,
                   {{0, 0, 3, Extended, 0xE2}, {0, 0, 1, SetSpeed, 0x03}},
                   1,
                   {0, 9 + 63 * 3}},
        TimingCase{"LoopPlaysRowsFourTimes",
                   2,
                   {{0, 16, 1, Extended, 0x60}, {0, 31, 1, Extended, 0x63}},
                   2,
                   {0, P + 48 * 6, 2 * P + 48 * 6}},
        TimingCase{"LoopWithoutStartGoesToRowZero", 1, {{0, 9, 2, Extended, 0x61}}, 1, {0, P + 60}},
        // Each channel keeps its own start and counter, so the loop in channel 0 plays again on
        // each repeat of the loop in channel 1: 3 x (16 + 8 + 16) rows, then rows 32..63.
        TimingCase{
            "ChannelsLoopIndependently",
            1,
            {{0, 8, 0, Extended, 0x60}, {0, 15, 0, Extended, 0x61}, {0, 31, 1, Extended, 0x62}},
            1,
            {0, (120 + 32) * 6}},
        // The start row marked in position 0 still holds when position 1 repeats.
        TimingCase{"LoopStartOutlivesItsPattern",
                   2,
                   {{0, 40, 2, Extended, 0x60}, {1, 50, 2, Extended, 0x61}},
                   2,
                   {0, P, P + (64 + 11) * 6}},
        // A repeat on the row of a break sends the walk back into the same pattern; it plays
        // there as the next position until the break acts on the second pass.
        TimingCase{"LoopAfterABreakReplaysThePattern",
                   3,
                   {{0, 10, 0, Break, 0x00}, {0, 10, 1, Extended, 0x61}},
                   3,
                   {0, 66, 132, 132 + P}},
        // A repeat before the jump in channel order takes the row: the jump acts only once the
        // loop is done.
        TimingCase{"LoopBeforeAJumpHoldsItBack",
                   3,
                   {{0, 10, 0, Extended, 0x61}, {0, 10, 1, Jump, 0x02}},
                   3,
                   {0, Kept, 132, 132 + P}},
        // A repeat after a jump to an unplayed position replays this pattern as that position;
        // on the second pass the jump finds the position played and the song loops.
        TimingCase{"LoopAfterAJumpEndsOnTheSecondPass",
                   3,
                   {{0, 10, 0, Jump, 0x02}, {0, 10, 1, Extended, 0x61}},
                   3,
                   {0, Kept, 66, -132}},
        TimingCase{"EmptySong", 0, {}, 0, {0}}),
    [](const testing::TestParamInfo<TimingCase>& info) { return info.param.Name; });

TEST(SongTime, FormatsMinutesSecondsAndHundredths) {
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {0, "0:00.00"},
        {1, "0:00.02"},
        {49, "0:00.98"},
        {1152, "0:23.04"},
        {-1152, "0:23.04"},
        {2999, "0:59.98"},
        {3000, "1:00.00"},
        {183050, "61:01.00"},
        {INT32_MIN, "715827:52.96"},
        {INT32_MAX, "715827:52.94"},
    };
    for (const auto& [ticks, text] : cases) {
        EXPECT_EQ(FormatSongTime(ticks), text) << ticks;
    }
}

// Speed and loop state belong to one scan: the next song starts at speed 6 with every loop
// start at row 0.
TEST_F(TimingScanTest, EachScanStartsAtTheSongStart) {
    Load(Song(1, {{0, 0, 0, SetSpeed, 0x01}, {0, 30, 0, Extended, 0x60}}));
    ScanSongTiming();
    ASSERT_EQ(PositionTicks[1], 64);

    Load(Song(1, {{0, 40, 0, Extended, 0x61}}));
    ScanSongTiming();
    EXPECT_EQ(PositionTicks[1], (64 + 41) * 6);
}

// A file cut inside its pattern data is kept after "Data Read": the rows it holds count, the
// missing ones are empty.
TEST_F(TimingScanTest, TruncatedPatternsReadAsEmptyRows) {
    const ModFile m =
        Song(3, {{0, 0, 0, SetSpeed, 0x03}, {1, 63, 0, Jump, 0x00}, {2, 0, 0, SetSpeed, 0x01}});
    std::vector<uint8_t> bytes = BuildModFile(m);
    bytes.resize(PatternDataOffset(m) + 1024 + 512); // patterns 1 and 2 lose their cells
    Load(bytes);
    ASSERT_EQ(LoadedModule.LoadError, LoadDataRead);

    EXPECT_TRUE(ScanSongTiming());
    EXPECT_EQ(LoadedModule.SongLength, 3);
    EXPECT_EQ(PositionTicks[3], 3 * 192);
}

// Without memory for the pattern data there are no rows at all: every position is 64 empty
// rows, and order entries past the data and a length byte past the order list are harmless.
TEST_F(TimingScanTest, MissingPatternDataAndOversizedSongStayInBounds) {
    SetLargestFreeBlock(100);
    Load(Song(3, {{0, 0, 0, SetSpeed, 0x03}}));
    ASSERT_EQ(LoadedModule.LoadError, LoadNotEnoughMemory);
    ASSERT_TRUE(LoadedModule.PatternData.empty());
    LoadedModule.SongLength = 250;
    LoadedModule.Orders[127] = 255;

    EXPECT_TRUE(ScanSongTiming());
    EXPECT_EQ(LoadedModule.SongLength, OrderEntries);
    for (int p = 0; p <= OrderEntries; ++p) {
        EXPECT_EQ(PositionTicks[size_t(p)], p * P) << p;
    }
}

TEST_F(TimingScanTest, OrderEntriesBeyondTheLoadedPatternsAreEmpty) {
    Load(Song(3, {{1, 0, 0, SetSpeed, 0x03}}));
    ASSERT_EQ(LoadedModule.LoadError, LoadOk);
    LoadedModule.Orders[0] = 200; // as a module whose data ended early would name it

    EXPECT_TRUE(ScanSongTiming());
    EXPECT_EQ(PositionTicks[1], P);
    EXPECT_EQ(PositionTicks[3], P + 192 + 192);
}

// Two repeats in one channel share its counter: each one re-arms it for the other, and the
// song never leaves the pattern. The walk gives up after its most rows, at any speed.
TEST_F(TimingScanTest, EndlessPatternLoopStopsAtTheBound) {
    for (const uint8_t speed : {uint8_t(6), uint8_t(1)}) {
        Load(Song(
            2,
            {{0, 0, 1, SetSpeed, speed}, {0, 5, 0, Extended, 0x61}, {0, 10, 0, Extended, 0x61}}));
        PositionTicks.fill(Kept);
        EXPECT_FALSE(ScanSongTiming()) << int(speed);
        EXPECT_EQ(LoadedModule.SongLength, 2);
        EXPECT_EQ(PositionTicks[0], 0);
        EXPECT_EQ(PositionTicks[1], Kept);
        EXPECT_EQ(PositionTicks[2], speed * MaxScannedRows);
    }
}

} // namespace
