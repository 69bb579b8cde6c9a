/*
 * Drives the sequencer tick by tick through the SongTest fixture and checks the player and voice
 * state it leaves. It covers row timing, what notes and sample numbers set on a voice, speed,
 * finetune, jumps, breaks, loops and delays, and how broken or short modules still play within
 * their data. Songs are built with PlainSong and CellAt, started with Start, then advanced with
 * Tick, ReadFirstRow or TraceRows. Row r of pattern p sits at RowAddress p * 1024 + r * 16, and at
 * speed 6 one position lasts 64 * 6 = 384 ticks.
 */
#include "engine/sequencer.h"

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "engine/voice.h"
#include "modules/mod_loader.h"
#include "platform/dos/memory.h"
#include "support/song_fixture.h"
#include "support/temp_files.h"

namespace {

class SequencerTest : public SongTest {};

// Keys each read as Pattern * 64 + Row, so row 5 of pattern 1 is 69.
std::vector<int> RowsOf(const std::vector<RowRead>& reads) {
    std::vector<int> rows;
    for (const RowRead& read : reads) {
        rows.push_back(read.Pattern * 64 + read.Row);
    }
    return rows;
}

// Inclusive run of integers. For pattern 0 these equal the keys RowsOf gives, so Range(0, 3) means
// rows 0 to 3.
std::vector<int> Range(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) {
        rows.push_back(row);
    }
    return rows;
}

TEST_F(SequencerTest, FirstRowIsReadAtTheSixthTickAndTriggersItsNote) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 1) = {.Sample = PlainSample, .Period = 428};
    Start(song);

    // Row 0 is not read on the first tick: after five ticks voice 1 is untouched and RowAddress is
    // still 0.
    Tick(5);
    EXPECT_EQ(Voices[1].SampleIndex, NoSample);
    EXPECT_EQ(Voices[1].Step, 0);
    EXPECT_EQ(Player.RowAddress, 0u);

    // The sixth tick reads row 0. The voice takes the zero-based sample index, the cell's period
    // and its step, and the sample's volume. Its play end is the full 1024-byte sample, with
    // LoopEnd 0 for the unlooped sample. RowAddress moves on one 16-byte row and the countdown
    // reloads to the speed of 6.
    Tick();
    const Voice& voice = Voices[1];
    EXPECT_EQ(voice.SampleIndex, PlainSample - 1);
    EXPECT_EQ(voice.Period, 428);
    EXPECT_EQ(voice.Step, PeriodToStep(428));
    EXPECT_EQ(voice.Volume, PlainVolume);
    EXPECT_EQ(voice.BaseVolume, PlainVolume);
    EXPECT_EQ(voice.PlayEnd, 1024);
    EXPECT_EQ(voice.LoopEnd, 0);
    ASSERT_NE(voice.SampleData, nullptr);
    EXPECT_EQ(voice.SampleData, LoadedModule.SampleBuffers[0].data());
    EXPECT_EQ(voice.SampleSize, 1024);
    EXPECT_EQ(Player.RowAddress, 16u);
    EXPECT_EQ(Player.TickCountdown, 6);
}

// Step is Constant / Period, rounded half up and held at 65535, the widest step a 16-bit field
// holds.
struct StepCase {
    uint32_t Constant;
    uint16_t Period;
    uint16_t Step;
};

class PeriodToStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(PeriodToStepTest, RoundsHalvesUpAndHoldsAtTheWidestStep) {
    Player.StepConstant = GetParam().Constant;
    EXPECT_EQ(PeriodToStep(GetParam().Period), GetParam().Step);
}

// The last two cases show that a very large constant lands on the held value for periods 1 and 3
// alike.
INSTANTIATE_TEST_SUITE_P(
    Quotients, PeriodToStepTest,
    testing::Values(StepCase{100, 8, 13},                  // 12.5 rounds up
                    StepCase{100, 3, 33},                  // 33.33 rounds down
                    StepCase{100, 6, 17},                  // 16.67 rounds up
                    StepCase{TestStepConstant, 428, 118},  // 117.76
                    StepCase{131069, 2, 65535},            // 65534.5: the widest step exactly
                    StepCase{131071, 2, 65535},            // 65535.5 would round past 16 bits
                    StepCase{916363776u / 4000, 1, 65535}, // far beyond
                    StepCase{916363776u / 4000, 3, 65535}));

// Param is the 0xF parameter, and Speed is the ticks per row expected afterwards. A parameter of
// 0, or any value from 0x20 up, leaves the starting speed of 6.
struct SpeedCase {
    uint8_t Param;
    uint8_t Speed;
};

class SetSpeedTest : public SequencerTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(SetSpeedTest, TakesEffectOnTheRowItStandsOn) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Command = 0xF, .Param = GetParam().Param};
    MarkRows(song);
    Start(song);

    // These ticks cover three row reads even at the slowest speed, 31. At speed 3 the rows come at
    // ticks 6, 9 and 12.
    const std::vector<RowRead> rows = TraceRows(6 + 3 * 31);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Player.Speed, GetParam().Speed);
    EXPECT_EQ(rows[0].Tick, 6);
    EXPECT_EQ(rows[1].Tick, 6 + GetParam().Speed);
    EXPECT_EQ(rows[2].Tick, 6 + 2 * GetParam().Speed);
    // After the row, the voice's Command and Param read 0, so the speed change leaves no effect
    // running on that voice.
    EXPECT_EQ(Voices[0].Command, 0);
    EXPECT_EQ(Voices[0].Param, 0);
}

INSTANTIATE_TEST_SUITE_P(Params, SetSpeedTest,
                         testing::Values(SpeedCase{0x00, 6}, SpeedCase{0x01, 1}, SpeedCase{0x03, 3},
                                         SpeedCase{0x1F, 31}, SpeedCase{0x20, 6},
                                         SpeedCase{0xFF, 6}));

// At speed 1 each row has a single tick, the one that reads it. So the portamento on voice 1,
// which acts only on the other ticks, leaves the period at 428 through rows 0 to 3 (ticks 6 to 9).
TEST_F(SequencerTest, AtSpeedOneOtherTickEffectsRunOnlyInAPatternDelay) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Command = 0xF, .Param = 0x01};
    CellAt(song, 0, 0, 1) = {.Sample = PlainSample, .Period = 428, .Command = 1, .Param = 2};
    for (int row = 1; row < 64; ++row) {
        CellAt(song, 0, row, 1) = {.Command = 1, .Param = 2}; // portamento up on other ticks
    }
    CellAt(song, 0, 4, 2) = {.Command = 0xE, .Param = 0xE1}; // one extra row period
    MarkRows(song);
    Start(song);

    const std::vector<RowRead> rows = TraceRows(9);
    EXPECT_EQ(RowsOf(rows), Range(0, 3));
    EXPECT_EQ(rows.back().Tick, 9);
    EXPECT_EQ(Voices[1].Period, 428);

    Tick(); // row 4 sets the delay
    EXPECT_EQ(Voices[1].Period, 428);
    // The portamento acts once in the extra tick: 428 - 2 = 426. Row 5, read on the next tick,
    // brings no further slide.
    Tick(); // the extra period
    EXPECT_EQ(Voices[1].Period, 426);
    EXPECT_EQ(RowsOf(TraceRows(1)), std::vector<int>{5});
    EXPECT_EQ(Voices[1].Period, 426);
}

// Voice 0 starts with the looped sample at volume 20 from command 0xC, and row 1 gives only a
// period. Position is set to 300 to show that the new note restarts from 0 while the sample, its
// 128..384 loop and the volume stay.
TEST_F(SequencerTest, NoteWithoutSampleKeepsTheVoicesSampleSettings) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Sample = LoopedSample, .Period = 428, .Command = 0xC, .Param = 20};
    CellAt(song, 0, 1, 0) = {.Period = 214};
    Start(song);
    ReadFirstRow();
    Voices[0].Position = 300;

    // Six more ticks reach the reading of row 1.
    Tick(6);
    const Voice& voice = Voices[0];
    EXPECT_EQ(voice.SampleIndex, LoopedSample - 1);
    EXPECT_EQ(voice.Period, 214);
    EXPECT_EQ(voice.Step, PeriodToStep(214));
    EXPECT_EQ(voice.Position, 0);
    EXPECT_EQ(voice.Volume, 20); // the volume command of the earlier row stands
    EXPECT_EQ(voice.LoopStart, 128);
    EXPECT_EQ(voice.LoopEnd, 384);
}

// A sample number alone swaps the sample data, volume and loop onto the sounding voice. It keeps
// the voice's position, fraction, period and step, so playback goes on at byte 300 of the new
// sample. PlayEnd becomes the looped sample's loop end of 384.
TEST_F(SequencerTest, SampleWithoutNoteSwitchesTheSoundingVoice) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 2) = {.Sample = PlainSample, .Period = 428};
    CellAt(song, 0, 1, 2) = {.Sample = LoopedSample};
    Start(song);
    ReadFirstRow();
    Voices[2].Position = 300;
    Voices[2].PosFraction = 9;
    const uint16_t step = Voices[2].Step;

    Tick(6);
    const Voice& voice = Voices[2];
    EXPECT_EQ(voice.SampleIndex, LoopedSample - 1);
    EXPECT_EQ(voice.SampleData, LoadedModule.SampleBuffers[1].data());
    EXPECT_EQ(voice.Volume, LoopedVolume);
    EXPECT_EQ(voice.LoopStart, 128);
    EXPECT_EQ(voice.LoopEnd, 384);
    EXPECT_EQ(voice.PlayEnd, 384);
    EXPECT_EQ(voice.Position, 300);
    EXPECT_EQ(voice.PosFraction, 9);
    EXPECT_EQ(voice.Period, 428);
    EXPECT_EQ(voice.Step, step);
}

// Period is the voice period expected once CellPeriod is played with that finetune; 428 at
// finetune 8 becomes 453.
struct FinetuneCase {
    uint8_t Finetune; // the sample header's byte
    uint16_t CellPeriod;
    uint16_t Period;
};

class FinetuneTest : public SequencerTest, public testing::WithParamInterface<FinetuneCase> {};

TEST_P(FinetuneTest, NotePlaysFromTheSamplesFinetuneRow) {
    ModFile song = PlainSong();
    song.Samples[0].Finetune = GetParam().Finetune;
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = GetParam().CellPeriod};
    Start(song);
    ReadFirstRow();
    // The voice keeps only the low nibble of the header byte.
    EXPECT_EQ(Voices[0].Finetune, GetParam().Finetune & 0x0F);
    EXPECT_EQ(Voices[0].Period, GetParam().Period);
    EXPECT_EQ(Voices[0].Step, PeriodToStep(GetParam().Period));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FinetuneTest,
    testing::Values(FinetuneCase{0, 428, 428}, FinetuneCase{0, 430, 430}, // row 0: as written
                    FinetuneCase{1, 428, 425}, FinetuneCase{8, 428, 453},
                    FinetuneCase{15, 113, 114},
                    FinetuneCase{7, 430, 407},      // between notes: the next higher one
                    FinetuneCase{5, 100, 109},      // below the table: the top note
                    FinetuneCase{3, 1000, 838},     // above it: the bottom note
                    FinetuneCase{0xF1, 428, 425})); // only the low nibble counts

// An 0xE5x on the note's row sets finetune 8 before the note, so 428 plays as 453. On row 1, which
// has no note, the finetune becomes 15 but the sounding period stays 453.
TEST_F(SequencerTest, SetFinetuneWithANoteAppliesBeforeTheNote) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428, .Command = 0xE, .Param = 0x58};
    CellAt(song, 0, 1, 0) = {.Command = 0xE, .Param = 0x5F};
    Start(song);
    ReadFirstRow();
    EXPECT_EQ(Voices[0].Finetune, 8);
    EXPECT_EQ(Voices[0].Period, 453);
    Tick(6);
    EXPECT_EQ(Voices[0].Finetune, 15);
    EXPECT_EQ(Voices[0].Period, 453);
}

class SongEndTest : public SequencerTest, public testing::WithParamInterface<bool> {};

// One position plays pattern 2. After row 63 is read, the song ends and TickCounter takes
// PositionTicks[1] = 384. With LoopSong it instead returns to position 0, pattern 2's first row
// and PositionTicks[0] = 0.
TEST_P(SongEndTest, OnePositionEndsOrRestartsAfterRow63) {
    const bool loop = GetParam();
    ModFile song = PlainSong();
    song.Orders[0] = 2; // plays pattern 2
    song.Patterns.resize(3);
    Start(song);
    Player.LoopSong = loop;
    PositionTicks[0] = 0;
    PositionTicks[1] = 384;

    // Row 62 is read at tick 6 + 62 * 6 = 378, so the next six ticks read row 63.
    Tick(6 + 62 * 6); // rows 0..62
    EXPECT_EQ(Player.SongEnded, 0);
    // 999 matches no expected value, so the check below proves that the end or the restart wrote
    // TickCounter.
    Player.TickCounter = 999;
    Tick(6); // row 63 is read, and the position is left on the same tick
    EXPECT_EQ(Player.SongEnded, loop ? 0 : 1);
    EXPECT_EQ(Player.TickCounter, loop ? 0u : 384u);
    if (loop) {
        EXPECT_EQ(Player.OrderPos, 0);
        EXPECT_EQ(Player.RowAddress, 2u * 1024);
    }
}

INSTANTIATE_TEST_SUITE_P(LoopSong, SongEndTest, testing::Bool());

// Param is the jump target. Ended and OrderPos give where the song should stand once row 0 of
// position 0 is read.
struct JumpCase {
    uint8_t Param;
    bool LoopSong;
    bool AllowBackwardJumps;
    int32_t EndMark; // PositionTicks entry after the jump's position
    bool Ended;
    uint8_t OrderPos;
};

class PositionJumpTest : public SequencerTest, public testing::WithParamInterface<JumpCase> {};

// Orders {3, 1, 2} put the jump in pattern 3 at position 0, so a target's pattern number differs
// from its position. ReadFirstRow alone shows the effect: the jump applies on the row read, clears
// JumpPending and leaves no 0xB command on voice 1.
TEST_P(PositionJumpTest, JumpsOrEndsTheSong) {
    const JumpCase& c = GetParam();
    ModFile song = PlainSong(3);
    song.Orders = {3, 1, 2};
    song.Patterns.resize(4);
    CellAt(song, 3, 0, 1) = {.Command = 0xB, .Param = c.Param};
    Start(song);
    Player.LoopSong = c.LoopSong;
    Player.AllowBackwardJumps = c.AllowBackwardJumps;
    PositionTicks[1] = c.EndMark;

    ReadFirstRow();
    EXPECT_EQ(Player.SongEnded, c.Ended ? 1 : 0);
    EXPECT_EQ(Player.OrderPos, c.OrderPos);
    EXPECT_EQ(Player.JumpPending, 0);
    EXPECT_EQ(Voices[1].Command, 0);
    EXPECT_EQ(Voices[1].Param, 0);
    // Within the three positions, TickCounter equals the target's PositionTicks entry. A target
    // past the end leaves 3 * 384, the length of three positions.
    if (c.OrderPos < 3) {
        EXPECT_EQ(Player.RowAddress, song.Orders[c.OrderPos] * 1024u);
        EXPECT_EQ(int32_t(Player.TickCounter.load()), PositionTicks[c.OrderPos]);
    } else {
        EXPECT_EQ(Player.TickCounter, 3u * 384);
    }
}

// Targets of 3 or more end the song unless LoopSong wraps them to 0. With EndMark -384, the jump
// back to 0 ends the song unless LoopSong or AllowBackwardJumps is set, in which case position 0
// plays again.
INSTANTIATE_TEST_SUITE_P(
    Targets, PositionJumpTest,
    testing::Values(JumpCase{.Param = 2, .EndMark = 384, .Ended = false, .OrderPos = 2},
                    JumpCase{.Param = 0, .EndMark = 384, .Ended = false, .OrderPos = 0},
                    JumpCase{.Param = 3, .EndMark = 384, .Ended = true, .OrderPos = 3},
                    JumpCase{.Param = 0x7F, .EndMark = 384, .Ended = true, .OrderPos = 0x7F},
                    JumpCase{.Param = 3, .LoopSong = true, .EndMark = 384, .OrderPos = 0},
                    JumpCase{.Param = 0xFF, .LoopSong = true, .EndMark = 384, .OrderPos = 0},
                    // The jump with which the timing scan found the song to end.
                    JumpCase{.Param = 0, .EndMark = -384, .Ended = true, .OrderPos = 0},
                    JumpCase{.Param = 0, .LoopSong = true, .EndMark = -384, .OrderPos = 0},
                    JumpCase{
                        .Param = 0, .AllowBackwardJumps = true, .EndMark = -384, .OrderPos = 0}));

struct BreakCase {
    uint8_t Param;
    int NextRow;
};

class PatternBreakTest : public SequencerTest, public testing::WithParamInterface<BreakCase> {};

// The break sits on row 2, which is read at tick 18. By then OrderPos is 1 and RowAddress points
// at NextRow of pattern 1, and the read six ticks later confirms this as 64 + NextRow.
TEST_P(PatternBreakTest, ContinuesAtThatRowOfTheNextPosition) {
    ModFile song = PlainSong(2);
    CellAt(song, 0, 2, 0) = {.Command = 0xD, .Param = GetParam().Param};
    MarkRows(song);
    Start(song);

    std::vector<RowRead> rows = TraceRows(6 * 3);
    EXPECT_EQ(Player.OrderPos, 1);
    EXPECT_EQ(Player.RowAddress, 1024u + GetParam().NextRow * 16);
    const std::vector<RowRead> next = TraceRows(6);
    rows.insert(rows.end(), next.begin(), next.end());
    EXPECT_EQ(RowsOf(rows), (std::vector<int>{0, 1, 2, 64 + GetParam().NextRow}));
}

// Parameters up to 0x3F give that row number itself, so 0x10 means row 16. Both 0x40 and 0xFF
// continue at row 1.
INSTANTIATE_TEST_SUITE_P(Params, PatternBreakTest,
                         testing::Values(BreakCase{0x00, 0}, BreakCase{0x10, 16},
                                         BreakCase{0x3F, 63}, BreakCase{0x40, 1},
                                         BreakCase{0xFF, 1}));

// Each case puts two commands on row 0 of voices 1 and 2, and the second read, at tick 12, shows
// which one won. The jump to position 2 gives key 128, pattern 2 row 0.
TEST_F(SequencerTest, OnlyTheFirstJumpOfARowCountsButALoopOverridesIt) {
    struct Case {
        PatternCell First, Second;
        std::vector<int> Rows;
    };
    const Case cases[] = {
        {{.Command = 0xD, .Param = 5}, {.Command = 0xD, .Param = 0x10}, {0, 64 + 5}},
        {{.Command = 0xB, .Param = 2}, {.Command = 0xD, .Param = 0x10}, {0, 128}},
        {{.Command = 0xD, .Param = 0x10}, {.Command = 0xB, .Param = 2}, {0, 64 + 16}},
        // A break beyond row 63 marks no jump, so the next one on the row still acts.
        {{.Command = 0xD, .Param = 0x40}, {.Command = 0xD, .Param = 0x02}, {0, 128 + 2}},
        // The loop returns within the pattern just read (to row 0 here).
        {{.Command = 0xD, .Param = 0x10}, {.Command = 0xE, .Param = 0x61}, {0, 0}},
    };
    // Each case builds and starts a fresh song, so no jump or loop state carries between them.
    for (const Case& c : cases) {
        ModFile song = PlainSong(3);
        CellAt(song, 0, 0, 1) = c.First;
        CellAt(song, 0, 0, 2) = c.Second;
        MarkRows(song);
        Start(song);
        EXPECT_EQ(RowsOf(TraceRows(12)), c.Rows)
            << "commands " << int(c.First.Command) << " and " << int(c.Second.Command);
    }
}

// RowTicks is Speed times one plus the low nibble of 0xEx: speed 6 with 0xE3 gives 24, and speed 1
// with 0xEF gives 16.
struct DelayCase {
    uint8_t Speed;
    uint8_t Param;
    int RowTicks;
};

class PatternDelayTest : public SequencerTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(PatternDelayTest, RowLastsItsExtraPeriodsAndIsReadOnce) {
    const DelayCase& c = GetParam();
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Command = 0xF, .Param = c.Speed};
    CellAt(song, 0, 1, 2) = {.Command = 0xE, .Param = c.Param};
    MarkRows(song);
    Start(song);

    // Row 0 sets the speed it lasts, so row 1 is read at 6 + Speed and row 2 RowTicks later, which
    // is the last traced tick.
    const std::vector<RowRead> rows = TraceRows(6 + c.Speed + c.RowTicks);
    ASSERT_EQ(RowsOf(rows), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rows[2].Tick - rows[1].Tick, c.RowTicks);
    // PatternDelay is back to 0 once the delayed row is over.
    EXPECT_EQ(Player.PatternDelay, 0);
}

INSTANTIATE_TEST_SUITE_P(Params, PatternDelayTest,
                         testing::Values(DelayCase{6, 0xE0, 6}, DelayCase{6, 0xE1, 12},
                                         DelayCase{6, 0xE2, 18}, DelayCase{6, 0xE3, 24},
                                         DelayCase{3, 0xE2, 9}, DelayCase{1, 0xEF, 16}));

// Voice 0's 0xE1 and voice 1's 0xE5 stand on the same row. The row lasts 12 ticks, 6 * (1 + 1), so
// the first delay holds.
TEST_F(SequencerTest, APatternDelayOfAnotherVoiceDoesNotWinOverTheFirst) {
    ModFile song = PlainSong();
    CellAt(song, 0, 1, 0) = {.Command = 0xE, .Param = 0xE1};
    CellAt(song, 0, 1, 1) = {.Command = 0xE, .Param = 0xE5};
    MarkRows(song);
    Start(song);
    const std::vector<RowRead> rows = TraceRows(40);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[2].Tick - rows[1].Tick, 12);
}

// From and To are order positions, and Previous picks the direction of the skip.
struct SkipCase {
    uint8_t From;
    bool Previous;
    bool LoopSong;
    uint8_t To;
    bool Ended;
};

class SkipPositionTest : public SequencerTest, public testing::WithParamInterface<SkipCase> {};

// Orders run from 5 down to 0, so each position plays a different pattern number. RowAddress
// starts at row 20, so the checks show that a skip lands on row 0 with TickCounter at To * 384.
TEST_P(SkipPositionTest, MovesToTheStartOfAPosition) {
    const SkipCase& c = GetParam();
    ModFile song = PlainSong(6);
    song.Orders = {5, 4, 3, 2, 1, 0};
    Start(song);
    Player.LoopSong = c.LoopSong;
    Player.OrderPos = c.From;
    Player.RowAddress = song.Orders[c.From] * 1024 + 20 * 16;

    if (c.Previous) {
        SkipToPreviousPosition();
    } else {
        SkipToNextPosition();
    }
    EXPECT_EQ(Player.SongEnded, c.Ended ? 1 : 0);
    if (!c.Ended) {
        EXPECT_EQ(Player.OrderPos, c.To);
        EXPECT_EQ(Player.RowAddress, song.Orders[c.To] * 1024u);
        EXPECT_EQ(Player.TickCounter, c.To * 384u);
    } else {
        EXPECT_EQ(Player.TickCounter, 6u * 384);
    }
}

// Skipping back from position 0 restarts it. Skipping forward from the last position ends the song
// and leaves TickCounter at 6 * 384, unless LoopSong wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, SkipPositionTest,
    testing::Values(SkipCase{.From = 0, .Previous = true, .To = 0}, // restarts position 0
                    SkipCase{.From = 1, .Previous = true, .To = 0},
                    SkipCase{.From = 5, .Previous = true, .To = 4},
                    SkipCase{.From = 0, .Previous = false, .To = 1},
                    SkipCase{.From = 5, .Previous = false, .Ended = true},
                    SkipCase{.From = 5, .Previous = false, .LoopSong = true, .To = 0}));

// A module kept after a load error, or with descriptions that claim more than exists, must
// play without reading anything that is not there.
TEST_F(SequencerTest, OrderEntriesBeyondTheLoadedPatternsPlayEmptyRows) {
    // The pattern data is cut to 1024 bytes, one pattern. Position 1 still takes 64 rows of 6
    // ticks, but it yields no row in the trace and no note. So voice 0 keeps pattern 0's note, and
    // the song ends after 6 + 127 * 6 ticks.
    ModFile song = PlainSong(2);
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428};
    CellAt(song, 1, 0, 0) = {.Sample = LoopedSample, .Period = 214};
    MarkRows(song);
    Start(song);
    LoadedModule.PatternData.resize(1024); // as if only pattern 0 had been stored

    const std::vector<RowRead> rows = TraceRows(2000);
    EXPECT_EQ(RowsOf(rows), Range(0, 63));
    EXPECT_EQ(Player.SongEnded, 1);
    EXPECT_EQ(TicksPlayed, 6 + 127 * 6);
    EXPECT_EQ(Voices[0].SampleIndex, PlainSample - 1);
    EXPECT_EQ(Voices[0].Period, 428);
}

TEST_F(SequencerTest, ModuleWithoutPatternDataPlaysSilence) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428};
    // A largest free block of 512 bytes leaves the load with LoadNotEnoughMemory. A full position
    // of ticks still ends the song with no voice given a sample.
    SetLargestFreeBlock(512); // too little for the pattern data
    Start(song);
    ASSERT_EQ(LoadedModule.LoadError, LoadNotEnoughMemory);

    Tick(6 + 63 * 6);
    EXPECT_EQ(Player.SongEnded, 1);
    for (const Voice& voice : Voices) {
        EXPECT_EQ(voice.SampleIndex, NoSample);
        EXPECT_EQ(voice.SampleData, nullptr);
    }
}

TEST_F(SequencerTest, UnconvertedDescriptionsGiveASilentVoiceWithinBounds) {
    ModFile song = PlainSong();
    // In memory the raw finetune byte lands where the volume belongs.
    song.Samples[0].Finetune = 200;
    song.Samples[0].LoopStartWords = 0x1234;
    song.Samples[0].LoopLengthWords = 0x4321;
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428, .Command = 0xE, .Param = 0xFF};
    // The file is cut 600 bytes into the pattern data, so the load reports LoadDataRead and the
    // sample has no data. The note still sets the index and the period, but the voice gets no
    // data, zero size and no loop, whatever the loop words claim.
    std::vector<uint8_t> file = BuildModFile(song);
    file.resize(PatternDataOffset(song) + 600); // ends inside the pattern data
    FreeModule();
    LoadModule(WriteTempFile("unconverted.mod", file));
    ASSERT_EQ(LoadedModule.LoadError, LoadDataRead);
    ResetSongState();

    Tick(6 + 6);
    const Voice& voice = Voices[0];
    EXPECT_EQ(voice.SampleIndex, PlainSample - 1);
    EXPECT_EQ(voice.SampleData, nullptr);
    EXPECT_EQ(voice.SampleSize, 0);
    EXPECT_EQ(voice.PlayEnd, 0);
    EXPECT_EQ(voice.LoopStart, 0);
    EXPECT_EQ(voice.LoopEnd, 0);
    // The 200 read as a volume plays at the maximum of 64, as in
    // HeaderVolumeAboveTheMaximumPlaysAtTheMaximum.
    EXPECT_EQ(voice.Volume, 64);
    EXPECT_EQ(voice.Period, 428);
}

// In every case PlayEnd equals the bytes read, never the claimed length of 1000.
struct ShortDataCase {
    uint16_t Length, LoopStart, LoopEnd; // as the description claims
    size_t DataBytes;                    // as read
    uint16_t PlayEnd, PlayedLoopStart, PlayedLoopEnd;
};

class ShortSampleDataTest : public SequencerTest,
                            public testing::WithParamInterface<ShortDataCase> {};

TEST_P(ShortSampleDataTest, LoopAndEndStayInsideTheData) {
    const ShortDataCase& c = GetParam();
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428};
    Start(song);
    // The descriptions and the buffer size are changed after Start, so the voice setup at the next
    // row read sees them.
    SampleHeader& header = LoadedModule.Samples[0];
    header.Length = c.Length;
    header.LoopStart = c.LoopStart;
    header.LoopEnd = c.LoopEnd;
    LoadedModule.SampleBuffers[0].resize(c.DataBytes);

    ReadFirstRow();
    const Voice& voice = Voices[0];
    EXPECT_EQ(voice.SampleSize, c.DataBytes);
    EXPECT_EQ(voice.SampleData == nullptr, c.DataBytes == 0);
    EXPECT_EQ(voice.PlayEnd, c.PlayEnd);
    EXPECT_EQ(voice.LoopStart, c.PlayedLoopStart);
    EXPECT_EQ(voice.LoopEnd, c.PlayedLoopEnd);
    // InvertPos starts at the played loop start.
    EXPECT_EQ(voice.InvertPos, c.PlayedLoopStart);
}

// A loop from 100 to 1000 over 500 bytes is cut to 100..500. A loop starting at or past the end of
// the data becomes 0..0. A loop end before its start keeps start 700 with end 0.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, ShortSampleDataTest,
    testing::Values(ShortDataCase{1000, 0, 0, 500, 500, 0, 0},
                    ShortDataCase{1000, 100, 1000, 500, 500, 100, 500}, // loop cut at the data
                    ShortDataCase{1000, 600, 1000, 500, 500, 0, 0},     // loop beyond the data
                    ShortDataCase{1000, 500, 1000, 500, 500, 0, 0},     // starts at its end
                    ShortDataCase{1000, 700, 600, 1000, 1000, 700, 0},  // ends before it starts
                    ShortDataCase{1000, 900, 0, 300, 300, 0, 0},        // no loop, start beyond
                    ShortDataCase{1000, 100, 600, 0, 0, 0, 0}));        // no data at all

// A header volume of 100 is held at 64 for both the playing volume and the base volume.
TEST_F(SequencerTest, HeaderVolumeAboveTheMaximumPlaysAtTheMaximum) {
    ModFile song = PlainSong();
    song.Samples[0].Volume = 100;
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 428};
    Start(song);
    ReadFirstRow();
    EXPECT_EQ(Voices[0].Volume, 64);
    EXPECT_EQ(Voices[0].BaseVolume, 64);
}

// An empty tag loads as a 15-sample module. Sample 20 still sets index 19, but it finds no data
// and a play end of 0.
TEST_F(SequencerTest, SampleNumberBeyondAFifteenSampleModuleIsSilent) {
    ModFile song = PlainSong();
    song.Tag = "";
    CellAt(song, 0, 0, 0) = {.Sample = 20, .Period = 428};
    Start(song);
    ASSERT_EQ(LoadedModule.SampleCount, 15);
    ReadFirstRow();
    EXPECT_EQ(Voices[0].SampleIndex, 19);
    EXPECT_EQ(Voices[0].SampleData, nullptr);
    EXPECT_EQ(Voices[0].PlayEnd, 0);
}

// Position 1's order entry is 70, so pattern 70 plays, not pattern 1 with its period 999. Row 0 of
// position 1 is read at tick 6 + 64 * 6, leaving RowAddress one row into pattern 70.
TEST_F(SequencerTest, PatternsAbove63PlayAsWritten) {
    ModFile song = PlainSong(2);
    song.Orders[1] = 70;
    CellAt(song, 70, 0, 0) = {.Sample = PlainSample, .Period = 302};
    CellAt(song, 1, 0, 0) = {.Sample = PlainSample, .Period = 999};
    Start(song);
    Tick(6 + 64 * 6);
    EXPECT_EQ(Player.OrderPos, 1);
    EXPECT_EQ(Player.RowAddress, 70u * 1024 + 16);
    EXPECT_EQ(Voices[0].Period, 302);
}

// The song length of 200 claims more positions than the order list holds. 127 skips reach position
// 127, and the next skip ends the song with TickCounter taken from PositionTicks[128].
TEST_F(SequencerTest, SongLengthBeyondTheOrderListEndsAfterItsLastEntry) {
    ModFile song = PlainSong();
    song.SongLength = 200;
    Start(song);
    PositionTicks[128] = 12345;
    for (int i = 0; i < 127; ++i) {
        SkipToNextPosition();
    }
    EXPECT_EQ(Player.OrderPos, 127);
    EXPECT_EQ(Player.SongEnded, 0);
    SkipToNextPosition();
    EXPECT_EQ(Player.SongEnded, 1);
    EXPECT_EQ(Player.TickCounter, 12345u);
}

// With this step constant, period 1 is kept as written while its step holds at 0xFFFF. The next
// tick is not a row tick, so voice 1's portamento acts on it.
TEST_F(SequencerTest, TinyCellPeriodsGiveTheWidestStep) {
    ModFile song = PlainSong();
    CellAt(song, 0, 0, 0) = {.Sample = PlainSample, .Period = 1};
    CellAt(song, 0, 0, 1) = {.Sample = PlainSample, .Period = 3, .Command = 1, .Param = 1};
    Start(song);
    Player.StepConstant = 916363776u / 4000;
    ReadFirstRow();
    EXPECT_EQ(Voices[0].Period, 1);
    EXPECT_EQ(Voices[0].Step, 0xFFFF);
    Tick();
    EXPECT_EQ(Voices[1].Period, 113); // a slide up from below the table is held at its top
}

} // namespace
