#pragma once
// The sequencer: walks the order list and the pattern rows of the loaded module, one tick per
// mixed block, and turns each cell into the state of its voice. PlayerTick runs in the sound
// interrupt's block end; ResetSongState and the position commands run in the foreground while
// it holds the emulated CPU, so they never overlap a tick.

#include <cstdint>

#include "engine/voice.h"

// One pattern cell, decoded from its four bytes.
struct Cell {
    uint8_t Sample = 0;  // 1..31; 0 = keep the voice's sample
    uint16_t Period = 0; // 0 = no note
    uint8_t Command = 0; // 0..15
    uint8_t Param = 0;
};

Cell DecodeCell(const uint8_t* bytes);

// Period to an 8.8 fixed-point step at the current mixing rate (Player.StepConstant), rounded
// to nearest with halves up. A step above 255.996 bytes per sample (a period far below the
// notes a module uses) is held at 0xFFFF. Callers never pass 0; it would give step 0.
uint16_t PeriodToStep(uint16_t period);

// The song fields of the player and the four voices as a song starts: speed 6, position 0 of
// the order list, voices cleared (no sample, period 800) and all audible.
void ResetSongState();

// One tick: every Speed ticks a row is read and the row-tick effects run, on the ticks between
// the other-ticks effects. Never called while SongEnded is set.
void PlayerTick();

// Decodes one cell into its voice and triggers its note.
void ReadRow(Voice& voice, const Cell& cell);

// Moves to the next order position: row 0 of its pattern, the elapsed time from PositionTicks.
// Past the last position the song restarts (LoopSong) or ends.
void NextPosition();

// Page Down / next-position button and Page Up / previous-position button. The caller checks
// Playing.
void SkipToNextPosition();
void SkipToPreviousPosition();

// Jumps of the row-tick effects; which of several jumps on one row counts is noted at each.
void PositionJump(Voice& voice);
void PatternBreak(Voice& voice);
void JumpToLoopRow(uint16_t loopRow);
// Row index (0..63) of the row last read from the pattern store.
uint16_t RowJustReadIndex();
