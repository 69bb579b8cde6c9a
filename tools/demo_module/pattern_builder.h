#pragma once
// Writing patterns as text, the way a tracker shows them. A track is a column of one of the
// four channels; rows are given one token (or, for drums, one character) after another.

#include <array>
#include <string>
#include <string_view>

#include "tools/demo_module/instruments.h"
#include "tools/mod_writer/mod_writer.h"

struct PatternBuilder {
    std::string Name; // for messages
    Pattern Cells{};
    std::string Error; // the first mistake found in the score; empty while all is well
};

// Drum notation: one character per row.
struct DrumHit {
    char Symbol;
    Instrument Sound;
    std::string_view Note;
    std::string_view Effect; // "" = none
};

constexpr std::array<DrumHit, 7> DrumKit = {{
    {'k', Instrument::Kick, "C-2", ""},
    {'s', Instrument::Snare, "C-3", ""},
    {'g', Instrument::Snare, "C-3", "904"}, // ghost: starts into the decay, so it is soft
    {'r', Instrument::Snare, "C-3", "E93"}, // roll: retriggered every third tick
    {'h', Instrument::HiHat, "C-3", "EC2"}, // closed: the open hat cut after two ticks
    {'o', Instrument::HiHat, "C-3", ""},
    {'f', Instrument::HiHat, "C-3", "ED3"}, // late open hat, half a row behind
}};

// Where the root of each chord is written for the chord pads, keeping the roots between E3
// and D4.
struct ChordRoot {
    char Name;
    std::string_view Note;
};

constexpr std::array<ChordRoot, 7> ChordRoots = {{
    {'C', "C-2"},
    {'D', "D-2"},
    {'E', "E-1"},
    {'F', "F-1"},
    {'G', "G-1"},
    {'A', "A-1"},
    {'B', "B-1"},
}};

// Tokens separated by white space, one per row from `firstRow`: "..." an empty cell, "A-2" a
// note of `instrument`, "A-2/C20" a note with an effect (command digit and two parameter
// digits, hexadecimal), ".../A01" an effect alone.
void PlaceTrack(PatternBuilder& builder, int track, int firstRow, Instrument instrument,
                std::string_view tokens);

// One DrumKit symbol per row from `firstRow`; '.' is a rest, spaces only group the rows.
void PlaceDrums(PatternBuilder& builder, int track, int firstRow, std::string_view hits);

// Chord names ("Am", "F", ...) separated by spaces, one every `rowsPerChord` rows from
// `firstRow`, on the minor or major chord pad.
void PlaceChords(PatternBuilder& builder, int track, int firstRow, int rowsPerChord,
                 std::string_view chords);

// An effect on a cell that has none yet.
void PlaceEffect(PatternBuilder& builder, int track, int row, std::string_view effect);

// An effect on every cell of rows firstRow..lastRow of the track that has none yet, to keep
// an effect running (vibrato, tremolo, arpeggio act only on rows that carry them).
void FillEffect(PatternBuilder& builder, int track, int firstRow, int lastRow,
                std::string_view effect);
