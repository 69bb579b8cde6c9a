#include "app/timing_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>

#include "engine/player_state.h"
#include "modules/mod_loader.h"

namespace {

constexpr uint8_t StartSpeed = 6;
constexpr uint8_t HighestSpeed = 31;
constexpr int MostRowPeriods = 16; // EEF: the row and 15 more
constexpr uint8_t HighestBreakRow = PatternRows - 1;
// Quirk: as in the sequencer, a break to a row past the pattern still leaves it, but the
// advance of the same tick moves the new pattern on by one row.
constexpr int RowAfterOversizedBreak = 1;

constexpr uint8_t CommandPositionJump = 0xB;
constexpr uint8_t CommandPatternBreak = 0xD;
constexpr uint8_t CommandExtended = 0xE;
constexpr uint8_t CommandSetSpeed = 0xF;
constexpr uint8_t ExtendedPatternLoop = 0x6;
constexpr uint8_t ExtendedPatternDelay = 0xE;

// "The pattern of the position moved to", as opposed to a pattern number.
constexpr int PatternOfNewPosition = -1;

// The pattern-loop state of one channel.
// Quirk: like the voice's `LoopRow` and `LoopCount` it starts at 0 with the song and is never
// reset between patterns, so an E6x repeat without an E60 in its own pattern returns to the row
// that an earlier pattern marked.
struct ChannelLoop {
    uint8_t Row = 0;
    uint8_t Count = 0; // repeats still to do
};

struct Walk {
    int Length = 0; // positions in the song, at most the order list's 128
    int32_t Ticks = 0;
    uint8_t Speed = StartSpeed;
    std::array<bool, OrderEntries> Visited{};
    std::array<ChannelLoop, Channels> Loops{};
    int Position = 0; // the order position being played, as the sequencer's `OrderPos`
    int Pattern = 0;  // the pattern whose rows are read; differs from the position's only
                      // after an E6x repeat overrode a jump on the same row
    int Row = 0;
};

// What the four cells of one row did to the walk.
struct RowOutcome {
    // B, D 0..63 or an E6x repeat took the row: later B and D on it are ignored.
    bool Jumped = false;
    // B or D called for another position (the sequencer's `NextPosition` ran).
    bool Moved = false;
    int Position = 0; // the order position after the row's B and D
    // Where the walk goes on when the row jumped or moved.
    int NextPattern = PatternOfNewPosition;
    int NextRow = 0;
    // B or D ran past the last position: the song is over after this row.
    bool RanOut = false;
    // B into a position already played: the song loops and ends after this row.
    bool Loops = false;
    bool DelaySet = false;
    uint8_t Delay = 0; // extra row periods
};

void MoveTo(const Walk& walk, RowOutcome& row, int position, int startRow) {
    row.Moved = true;
    row.Position = position;
    row.NextPattern = PatternOfNewPosition;
    row.NextRow = startRow;
    if (position >= walk.Length) {
        row.RanOut = true; // Quirk: stays so: a later B on the row does not revive the song
    }
}

void PositionJump(const Walk& walk, RowOutcome& row, uint8_t target) {
    if (row.Jumped) {
        return;
    }
    row.Jumped = true;
    if (target < OrderEntries && walk.Visited[target]) {
        row.Loops = true;
    }
    MoveTo(walk, row, target, 0);
}

void PatternBreak(const Walk& walk, RowOutcome& row, uint8_t breakRow) {
    if (row.Jumped) {
        return;
    }
    // Quirk: counted from the row's running position: a break past row 63 does not take the
    // row, so a second break on it moves on once more.
    if (breakRow <= HighestBreakRow) {
        row.Jumped = true;
        MoveTo(walk, row, row.Position + 1, breakRow);
    } else {
        MoveTo(walk, row, row.Position + 1, RowAfterOversizedBreak);
    }
}

// E6y for one channel.
// Quirk: a repeat takes the row without looking at earlier jumps on it and sends the walk back
// into the pattern just read, even when a B or D before it chose another position: the
// position stays changed, the rows are this pattern's.
void PatternLoop(Walk& walk, RowOutcome& row, int channel, uint8_t repeats) {
    ChannelLoop& loop = walk.Loops[size_t(channel)];
    if (repeats == 0) {
        loop.Row = uint8_t(walk.Row);
        return;
    }
    bool repeat = true;
    if (loop.Count == 0) {
        loop.Count = repeats;
    } else {
        --loop.Count;
        repeat = loop.Count != 0;
    }
    if (!repeat) {
        return;
    }
    row.Jumped = true;
    row.NextPattern = walk.Pattern;
    row.NextRow = loop.Row;
}

RowOutcome ScanRow(Walk& walk) {
    RowOutcome row;
    row.Position = walk.Position;
    // Quirk: a pattern the file did not hold (a module kept after a load error) reads as empty
    // rows.
    const std::span<const uint8_t> cells = PatternRow(walk.Pattern, walk.Row);
    if (cells.empty()) {
        return row;
    }
    for (int channel = 0; channel < Channels; ++channel) {
        const uint8_t command = cells[size_t(channel * CellBytes + 2)] & 0x0F;
        const uint8_t param = cells[size_t(channel * CellBytes + 3)];
        switch (command) {
        case CommandPositionJump:
            PositionJump(walk, row, param);
            break;
        case CommandPatternBreak:
            PatternBreak(walk, row, param);
            break;
        case CommandSetSpeed:
            // Quirk: no tempo command: values above 31 and 0 leave the speed alone.
            if (param >= 1 && param <= HighestSpeed) {
                walk.Speed = param;
            }
            break;
        case CommandExtended: {
            const uint8_t sub = param >> 4;
            const uint8_t y = param & 0x0F;
            if (sub == ExtendedPatternLoop) {
                PatternLoop(walk, row, channel, y);
            } else if (sub == ExtendedPatternDelay && !row.DelaySet) {
                // Quirk: the first EEy of the row sets the delay; later ones find it set.
                row.DelaySet = true;
                row.Delay = y;
            }
            break;
        }
        default:
            break;
        }
    }
    return row;
}

void Enter(Walk& walk, int position) {
    walk.Position = position;
    walk.Visited[size_t(position)] = true;
    PositionTicks[size_t(position)] = walk.Ticks;
}

int PatternAt(int position) {
    return LoadedModule.Orders[size_t(position)];
}

static_assert(int64_t(MaxScannedRows) * HighestSpeed * MostRowPeriods < INT32_MAX);

// Plays the song silently row by row. Returns false when it gave up after `MaxScannedRows`.
bool WalkSong(Walk& walk, bool& loops, int& loopingLength) {
    Enter(walk, 0);
    walk.Pattern = PatternAt(0);
    walk.Row = 0;
    for (int32_t rowsRead = 1;; ++rowsRead) {
        const RowOutcome row = ScanRow(walk);
        // A row adds at most 31 x 16 ticks, so even the longest walk stays far below
        // overflowing the total.
        walk.Ticks += int32_t(walk.Speed) * (1 + row.Delay);
        if (row.Loops) {
            loops = true;
            loopingLength = walk.Position + 1;
            return true;
        }
        if (row.RanOut) {
            return true;
        }
        if (rowsRead >= MaxScannedRows) {
            return false;
        }
        if (row.Moved) {
            Enter(walk, row.Position);
        }
        if (row.Jumped || row.Moved) {
            walk.Pattern = row.NextPattern == PatternOfNewPosition ? PatternAt(walk.Position)
                                                                   : row.NextPattern;
            walk.Row = row.NextRow;
            continue;
        }
        if (++walk.Row < PatternRows) {
            continue;
        }
        if (walk.Position + 1 >= walk.Length) {
            return true;
        }
        Enter(walk, walk.Position + 1);
        walk.Pattern = PatternAt(walk.Position);
        walk.Row = 0;
    }
}

} // namespace

bool ScanSongTiming() {
    Module& song = LoadedModule;
    // Quirk: the order list has 128 entries and `PositionTicks` one more for the total, so a
    // length byte above that, which names positions that do not exist, is lowered to 128.
    song.SongLength = uint8_t(std::min<int>(song.SongLength, OrderEntries));

    Walk walk;
    walk.Length = song.SongLength;
    bool complete = true;
    bool loops = false;
    int loopingLength = 0;
    if (walk.Length > 0) {
        complete = WalkSong(walk, loops, loopingLength);
    }
    if (loops) {
        // Quirk: the song ends with the backward jump, and the negated total tells the sequencer.
        song.SongLength = uint8_t(loopingLength);
        walk.Ticks = -walk.Ticks;
    }
    PositionTicks[song.SongLength] = walk.Ticks;
    return complete;
}

int32_t SongTotalTicks() {
    return PositionTicks[std::min<size_t>(LoadedModule.SongLength, OrderEntries)];
}

std::string FormatSongTime(int32_t ticks) {
    // Widened first: the magnitude of the most negative count does not fit 32 bits.
    const int64_t magnitude = ticks < 0 ? -int64_t(ticks) : int64_t(ticks);
    constexpr int64_t HundredthsPerTick = 100 / TicksPerSecond;
    const int64_t seconds = magnitude / TicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02d.%02d", static_cast<long long>(seconds / 60),
                  int(seconds % 60), int(magnitude % TicksPerSecond * HundredthsPerTick));
    return text;
}
