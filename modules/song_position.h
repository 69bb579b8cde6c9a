#pragma once
// Where the song is, for the main screen's read-outs.

#include <cstdint>

struct SongPosition {
    uint8_t OrderPos = 0;      // counted from 0
    uint8_t SongLength = 0;    // positions
    uint8_t Pattern = 0;       // the pattern at OrderPos
    uint16_t PatternCount = 0; // 1 + the highest pattern number; 0 without a module
    uint8_t Row = 0;           // the row the sequencer reads next, 0..63
};

// Foreground. The sequencer's position is read with the sound interrupt held off, so the
// values belong together.
// Quirk: the pattern count keeps its 16 bits, so a song that uses pattern 255 shows 255 as its
// highest pattern instead of a count wrapped to 0.
SongPosition SongPositionInfo();
