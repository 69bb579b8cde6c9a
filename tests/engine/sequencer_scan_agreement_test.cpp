// The sequencer and the timing scan walk the same songs: every jump, break, loop and delay
// must give the rows the scan assumes, and the song must last the ticks the scan counts.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "app/timing_scan.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "support/song_fixture.h"

namespace {

// One effect to place in a song cell before the rows are marked. The cell is overwritten with just
// this command and parameter.
struct Command {
    int Pattern;
    int Row;
    int Channel; // 0..2; channel 3 carries the row marks
    uint8_t Effect;
    uint8_t Param;
};

// A run of rows read in one stretch of Pattern, from First to Last inclusive, which Flatten
// expands.
struct Rows {
    int Pattern, First, Last;
};

// One song to check. Positions is passed to PlainSong. LastRowSpeed is the speed in force when the
// final row is read, which the tick check subtracts; it stays 6 unless a case changes the speed.
struct AgreementCase {
    const char* What;
    int Positions;
    std::vector<Command> Commands;
    std::vector<Rows> Expected; // the rows read, in order, to the end of the song
    int LastRowSpeed = 6;
};

// GoogleTest calls this to print a parameter, so a failing case is named by its What text instead
// of a dump of its fields.
void PrintTo(const AgreementCase& c, std::ostream* out) {
    *out << c.What;
}

// Keys each row as Pattern * 64 + Row, the same key the test builds from the traced reads; the run
// {1, 5, 7} gives 69, 70, 71.
std::vector<int> Flatten(const std::vector<Rows>& runs) {
    std::vector<int> rows;
    for (const Rows& run : runs) {
        for (int row = run.First; row <= run.Last; ++row) {
            rows.push_back(run.Pattern * 64 + row);
        }
    }
    return rows;
}

class SequencerScanAgreement : public SongTest,
                               public testing::WithParamInterface<AgreementCase> {};

// Fills the cells, marks the rows and lets the timing scan measure the song. It then resets the
// song state and plays the same song from its start, so both walks begin from the same point.
TEST_P(SequencerScanAgreement, RowsAndLengthMatchTheScan) {
    const AgreementCase& c = GetParam();
    ModFile song = PlainSong(c.Positions);
    for (const Command& command : c.Commands) {
        CellAt(song, command.Pattern, command.Row, command.Channel) = {.Command = command.Effect,
                                                                       .Param = command.Param};
    }
    MarkRows(song);
    Start(song);
    ASSERT_TRUE(ScanSongTiming());
    // Only the size of the scanned total is compared. Two plain positions at speed 6 give 2 * 64 *
    // 6 = 768 ticks, and a row with 0xE1 adds one more row period of 6.
    const int32_t total = std::abs(SongTotalTicks());
    ResetSongState();

    std::vector<int> read;
    // The tick bound turns a song that never ends into a failed assertion below instead of a hang.
    for (const RowRead& row : TraceRows(100000)) {
        read.push_back(row.Pattern * 64 + row.Row);
    }
    ASSERT_EQ(Player.SongEnded, 1) << "still playing after 100000 ticks";
    // Delays and speed changes do not alter which rows are read, so those cases expect the two
    // plain runs. Only the breaks, jumps and loops change the list.
    EXPECT_EQ(read, Flatten(c.Expected));
    // Row 0 is read at the sixth tick; the song ends on the row tick of its last row.
    EXPECT_EQ(TicksPlayed, 6 + total - c.LastRowSpeed) << "scanned total " << total;
}

// Effect numbers as the cells hold them. With Extended, a parameter from 0xE1 to 0xE3 holds the
// row for that many extra row periods, and the 0x6x parameters set and repeat pattern loops.
constexpr uint8_t Jump = 0xB, Break = 0xD, Extended = 0xE, Speed = 0xF;

// In the break-past-63 case, Break 0x40 on row 10 leaves position 0 after row 10 and continues at
// row 1 of position 1. In the jump case, position 1 is never read.
INSTANTIATE_TEST_SUITE_P(
    Songs, SequencerScanAgreement,
    testing::Values(
        AgreementCase{"delay on row 0", 2, {{0, 0, 0, Extended, 0xE1}}, {{0, 0, 63}, {1, 0, 63}}},
        AgreementCase{"delay on row 31", 2, {{0, 31, 1, Extended, 0xE2}}, {{0, 0, 63}, {1, 0, 63}}},
        AgreementCase{"delay on row 63", 2, {{0, 63, 2, Extended, 0xE3}}, {{0, 0, 63}, {1, 0, 63}}},
        AgreementCase{"break to row 0 on a delayed row",
                      3,
                      {{0, 10, 0, Break, 0x00}, {0, 10, 1, Extended, 0xE1}},
                      {{0, 0, 10}, {1, 0, 63}, {2, 0, 63}}},
        AgreementCase{"break to row 5 on a delayed row",
                      3,
                      {{0, 10, 1, Extended, 0xE1}, {0, 10, 2, Break, 0x05}},
                      {{0, 0, 10}, {1, 5, 63}, {2, 0, 63}}},
        AgreementCase{"break past row 63 on a delayed row",
                      3,
                      {{0, 10, 0, Break, 0x40}, {0, 10, 1, Extended, 0xE2}},
                      {{0, 0, 10}, {1, 1, 63}, {2, 0, 63}}},
        AgreementCase{"jump on a delayed row",
                      3,
                      {{0, 10, 0, Jump, 0x02}, {0, 10, 1, Extended, 0xE1}},
                      {{0, 0, 10}, {2, 0, 63}}},
        AgreementCase{
            "pattern loop on a delayed row",
            2,
            {{0, 2, 0, Extended, 0x60}, {0, 5, 0, Extended, 0x62}, {0, 5, 1, Extended, 0xE1}},
            {{0, 0, 5}, {0, 2, 5}, {0, 2, 63}, {1, 0, 63}}},
        AgreementCase{
            "nested loops on two channels with delays",
            2,
            {{0, 0, 0, Extended, 0x60},
             {0, 8, 0, Extended, 0x61},
             {0, 4, 1, Extended, 0x60},
             {0, 6, 1, Extended, 0x62},
             {0, 6, 2, Extended, 0xE1},
             {0, 8, 2, Extended, 0xE2}},
            {{0, 0, 6}, {0, 4, 6}, {0, 4, 8}, {0, 0, 6}, {0, 4, 6}, {0, 4, 63}, {1, 0, 63}}},
        AgreementCase{"speed set on a delayed row",
                      2,
                      {{0, 10, 0, Speed, 0x03}, {0, 10, 1, Extended, 0xE1}},
                      {{0, 0, 63}, {1, 0, 63}},
                      3}));

} // namespace
