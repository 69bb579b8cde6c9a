/*
 * Fills a PatternBuilder's cells from text: notes, drum symbols, chord names and single effects.
 * Everything goes through PutNote and PutEffect, which check that the cell lies in the pattern and
 * is still free. Fail keeps only the first problem, and parsing goes on, so later valid cells are
 * still written.
 */
#include "tools/demo_module/pattern_builder.h"

#include "tools/demo_module/notes.h"

namespace {

constexpr std::string_view EmptyNote = "...";

struct Effect {
    uint8_t Command = 0;
    uint8_t Param = 0;
};

// Track and row appear in the message as given, counted from 0.
void Fail(PatternBuilder& builder, int track, int row, const std::string& what) {
    if (builder.Error.empty()) {
        builder.Error = builder.Name + ", track " + std::to_string(track) + ", row " +
                        std::to_string(row) + ": " + what;
    }
}

// Only upper-case digits are accepted, so "c20" is not an effect.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseEffect(std::string_view text, Effect& effect) {
    if (text.size() != 3) {
        return false;
    }
    const int command = HexDigit(text[0]);
    const int high = HexDigit(text[1]);
    const int low = HexDigit(text[2]);
    if (command < 0 || high < 0 || low < 0) {
        return false;
    }
    effect.Command = uint8_t(command);
    // "C20" gives command 12 and parameter 0x20.
    effect.Param = uint8_t(high << 4 | low);
    return true;
}

bool InsideTrack(PatternBuilder& builder, int track, int row) {
    if (track < 0 || track >= TrackCount || row < 0 || row >= RowsPerPattern) {
        Fail(builder, track, row, "outside the pattern");
        return false;
    }
    return true;
}

void PutNote(PatternBuilder& builder, int track, int row, Instrument instrument,
             std::string_view note) {
    if (!InsideTrack(builder, track, row)) {
        return;
    }
    const int index = NoteIndex(note);
    if (index < 0) {
        Fail(builder, track, row, std::string("'").append(note).append("' is not a note"));
        return;
    }
    PatternCell& cell = builder.Cells[size_t(row)][size_t(track)];
    // A cell that already has a period counts as taken; Sample is set to the instrument's number.
    if (cell.Period != 0) {
        Fail(builder, track, row, "a second note on one cell");
        return;
    }
    cell.Period = ScalePeriods[size_t(index)];
    cell.Sample = uint8_t(instrument);
}

void PutEffect(PatternBuilder& builder, int track, int row, std::string_view text) {
    if (!InsideTrack(builder, track, row)) {
        return;
    }
    Effect effect;
    if (!ParseEffect(text, effect)) {
        Fail(builder, track, row, std::string("'").append(text).append("' is not an effect"));
        return;
    }
    PatternCell& cell = builder.Cells[size_t(row)][size_t(track)];
    // A cell counts as free of effects only when command and parameter are both 0, so an effect of
    // 000 leaves it open for another.
    if (cell.Command != 0 || cell.Param != 0) {
        Fail(builder, track, row, "a second effect on one cell");
        return;
    }
    cell.Command = effect.Command;
    cell.Param = effect.Param;
}

// Carriage returns are not white space here, so they become part of a token.
bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t';
}

} // namespace

void PlaceTrack(PatternBuilder& builder, int track, int firstRow, Instrument instrument,
                std::string_view tokens) {
    int row = firstRow;
    size_t at = 0;
    while (at < tokens.size()) {
        if (IsSpace(tokens[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < tokens.size() && !IsSpace(tokens[end])) {
            ++end;
        }
        const std::string_view token = tokens.substr(at, end - at);
        // An effect alone must be written .../XYZ: an empty note before the slash is not "..." and
        // is reported as a bad note.
        const size_t slash = token.find('/');
        const std::string_view note = token.substr(0, slash);
        if (note != EmptyNote) {
            PutNote(builder, track, row, instrument, note);
        }
        // PutEffect checks the bounds itself. Without an effect the row is checked here, so even
        // an empty token past row 63 is reported and ends the track.
        if (slash != std::string_view::npos) {
            PutEffect(builder, track, row, token.substr(slash + 1));
        } else if (!InsideTrack(builder, track, row)) {
            return;
        }
        ++row;
        at = end;
    }
}

void PlaceDrums(PatternBuilder& builder, int track, int firstRow, std::string_view hits) {
    int row = firstRow;
    // Every non-space character takes one row, rests and unknown symbols included. So "k.h. s.h."
    // puts a kick on row 0, hats on rows 2 and 6 and the snare on row 4.
    for (char symbol : hits) {
        if (IsSpace(symbol)) {
            continue;
        }
        if (symbol != '.') {
            bool known = false;
            for (const DrumHit& hit : DrumKit) {
                if (hit.Symbol != symbol) {
                    continue;
                }
                known = true;
                PutNote(builder, track, row, hit.Sound, hit.Note);
                if (!hit.Effect.empty()) {
                    PutEffect(builder, track, row, hit.Effect);
                }
            }
            if (!known) {
                Fail(builder, track, row, std::string("unknown drum '") + symbol + "'");
            }
        }
        ++row;
    }
}

void PlaceChords(PatternBuilder& builder, int track, int firstRow, int rowsPerChord,
                 std::string_view chords) {
    int row = firstRow;
    size_t at = 0;
    while (at < chords.size()) {
        if (IsSpace(chords[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < chords.size() && !IsSpace(chords[end])) {
            ++end;
        }
        const std::string_view chord = chords.substr(at, end - at);
        // Only a single letter, or a letter followed by m, counts as a chord name; "A#" or "Am7"
        // matches no root and is reported.
        const bool minor = chord.size() == 2 && chord[1] == 'm';
        bool known = false;
        for (const ChordRoot& root : ChordRoots) {
            if (root.Name == chord[0] && (chord.size() == 1 || minor)) {
                known = true;
                PutNote(builder, track, row, minor ? Instrument::PadMinor : Instrument::PadMajor,
                        root.Note);
            }
        }
        if (!known) {
            Fail(builder, track, row, "unknown chord '" + std::string(chord) + "'");
        }
        // The row advances even after an unknown chord: "Am F C G" at 16 rows a chord lands on
        // rows 0, 16, 32 and 48.
        row += rowsPerChord;
        at = end;
    }
}

void PlaceEffect(PatternBuilder& builder, int track, int row, std::string_view effect) {
    // Reports a problem instead of overwriting when the cell already has an effect.
    PutEffect(builder, track, row, effect);
}

void FillEffect(PatternBuilder& builder, int track, int firstRow, int lastRow,
                std::string_view effect) {
    // The range is empty when lastRow is below firstRow; the first row outside the pattern is
    // reported and ends the fill.
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!InsideTrack(builder, track, row)) {
            return;
        }
        const PatternCell& cell = builder.Cells[size_t(row)][size_t(track)];
        // Cells that already carry an effect keep it, so a fill can run across rows that were set
        // earlier.
        if (cell.Command == 0 && cell.Param == 0) {
            PutEffect(builder, track, row, effect);
        }
    }
}
