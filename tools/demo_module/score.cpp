#include "tools/demo_module/score.h"

#include <array>

#include "tools/demo_module/instruments.h"
#include "tools/demo_module/pattern_builder.h"

// A minor, four bars of sixteen rows per pattern, a sixteenth note per row. The speed (ticks
// per row at 50 ticks a second) is the only tempo control: 6 gives 125 beats a minute, 5 gives
// 150, 7 about 107. Tracks: drums (left), bass and chords (right), lead (left).

namespace {

constexpr int DrumTrack = 0;
constexpr int BassTrack = 1;
constexpr int ChordTrack = 2;
constexpr int LeadTrack = 3;

enum class PatternNumber : uint8_t {
    Intro,
    Groove,
    Theme,
    ThemeAnswer,
    Break,
    Bridge,
    Climax,
    Turnaround,
    PatternTotal,
};

// Position 1 is where the song returns to after the turnaround.
using enum PatternNumber;
constexpr std::array<PatternNumber, 10> SongOrder = {
    Intro, Groove, Theme, ThemeAnswer, Break, Bridge, Climax, Theme, ThemeAnswer, Turnaround,
};

constexpr std::string_view Title = "Corvantinelle demo";

// Drums of the main groove; the fourth bar is the fill into the next pattern.
void GrooveDrums(PatternBuilder& b, std::string_view lastBar) {
    PlaceDrums(b, DrumTrack, 0,
               "k.h. s.h. k.kh s.ho"
               "k.h. s.hg k.kh s.ho"
               "k.h. s.h. k.kh s.ho");
    PlaceDrums(b, DrumTrack, 48, lastBar);
}

// Tresillo bass under Am F C G, each bar walking into the next chord.
void GrooveBass(PatternBuilder& b) {
    PlaceTrack(b, BassTrack, 0, Instrument::Bass,
               "A-1 ... ... A-1 ... ... A-2/EC3 ... A-1 ... ... A-1 ... ... G-1 ... "
               "F-1 ... ... F-1 ... ... F-2/EC3 ... F-1 ... ... F-1 ... ... G-1 ... "
               "C-2 ... ... C-2 ... ... C-3/EC3 ... C-2 ... ... C-2 ... ... B-1 ... "
               "G-1 ... ... G-1 ... ... G-2/EC3 ... G-1 ... ... G-1 ... ... G#1 ...");
}

// Speed 7, slowing to 9 for the last four rows: the pad swells in, broken chords on the
// pluck, then bass, rising hats and a snare roll.
void ComposeIntro(PatternBuilder& b) {
    PlaceEffect(b, DrumTrack, 0, "F07");
    PlaceEffect(b, BassTrack, 0, "E00"); // the filter switch: the player has no filter

    PlaceChords(b, ChordTrack, 0, 16, "Am F C G");
    PlaceEffect(b, ChordTrack, 0, "C10");
    FillEffect(b, ChordTrack, 1, 4, "A10"); // +1 a tick: 16 up to 40 in four rows
    PlaceEffect(b, ChordTrack, 32, "EA4");
    PlaceEffect(b, ChordTrack, 52, "EB4");
    PlaceEffect(b, ChordTrack, 56, "EB4");

    PlaceTrack(b, LeadTrack, 0, Instrument::Pluck,
               "A-2 ... C-3 ... E-3 ... C-3 ... A-2 ... C-3 ... E-3 ... A-3 ... "
               "A-2 ... C-3 ... F-3 ... C-3 ... A-2 ... C-3 ... F-3 ... A-3 ... "
               "G-2 ... C-3 ... E-3 ... C-3 ... G-2 ... C-3 ... E-3 ... G-3 ... "
               "G-2 ... B-2 ... D-3 ... B-2 ... G-2 ... B-2 ... D-3 ... G-3 ...");

    PlaceTrack(b, BassTrack, 32, Instrument::Bass,
               "C-2 ... ... ... ... ... ... ... ... ... ... ... C-2 ... B-1 ... "
               "G-1 ... ... ... ... ... ... ... G-1 ... ... ... .../F09 ... G#1 ...");

    PlaceTrack(b, DrumTrack, 32, Instrument::HiHat,
               "C-3/C08 ... C-3/C0C ... C-3/C10 ... C-3/C14 ... "
               "C-3/C18 ... C-3/C1C ... C-3/C20 ... C-3/C24 ...");
    PlaceDrums(b, DrumTrack, 48, "k... k... k.k. rrrr");
}

// Speed 6: the full groove with a syncopated pluck riff; the last note is delayed half a
// row as an echo.
void ComposeGroove(PatternBuilder& b) {
    GrooveDrums(b, "k.h. s.hg k.hk srrr");
    PlaceEffect(b, DrumTrack, 0, "F06");
    GrooveBass(b);
    PlaceChords(b, ChordTrack, 0, 16, "Am F C G");
    PlaceTrack(b, LeadTrack, 0, Instrument::Pluck,
               "A-2 ... ... E-3 ... ... C-3 ... A-2 ... ... E-3 ... ... C-3 ... "
               "A-2 ... ... F-3 ... ... C-3 ... A-2 ... ... F-3 ... ... C-3 ... "
               "G-2 ... ... E-3 ... ... C-3 ... G-2 ... ... E-3 ... ... C-3 ... "
               "G-2 ... ... D-3 ... ... B-2 ... G-2 ... ... D-3 ... ... B-2 B-2/ED3");
}

// The theme on the saw lead: delayed vibrato on the long notes, a glide up to the F.
void ComposeTheme(PatternBuilder& b) {
    GrooveDrums(b, "k.h. s.hg k.kh s.ho");
    PlaceEffect(b, DrumTrack, 0, "F06");
    GrooveBass(b);
    PlaceChords(b, ChordTrack, 0, 16, "Am F C G");
    PlaceTrack(b, LeadTrack, 0, Instrument::Lead,
               "E-3/E44 ... ... .../462 .../400 .../400 D-3 ... "
               "C-3 ... .../462 .../400 B-2 ... C-3 ... "
               "A-2 ... ... .../463 .../400 .../400 .../400 .../400 "
               ".../400 .../400 .../400 .../400 C-3 ... F-3/308 .../300 "
               "E-3 ... ... .../462 .../400 .../400 G-3 ... "
               "E-3 ... ... ... D-3 ... C-3 ... "
               "D-3 ... ... .../462 .../400 .../400 .../400 .../400 "
               "B-2 ... ... ... D-3 ... ... ...");
}

// The theme's answer: a scooped first note, fades under vibrato and glide, a slightly sharp
// last note that falls away while a pattern delay holds the snare roll.
void ComposeThemeAnswer(PatternBuilder& b) {
    GrooveDrums(b, "k.h. s.hg k.kh rrrr");
    PlaceEffect(b, DrumTrack, 0, "F06");
    GrooveBass(b);
    PlaceEffect(b, BassTrack, 60, "EE2");
    PlaceChords(b, ChordTrack, 0, 16, "Am F C G");
    PlaceTrack(b, LeadTrack, 0, Instrument::Lead,
               "E-3/E23 .../E13 ... .../462 .../400 .../400 D-3 ... "
               "C-3 ... .../462 .../400 B-2 ... C-3 ... "
               "A-2 ... ... .../463 .../400 .../400 .../400 .../400 "
               ".../400 .../400 .../601 .../601 C-3 ... F-3/308 .../300 "
               "E-3 ... ... .../462 .../400 .../400 G-3 ... "
               "E-3/304 .../300 .../502 .../502 D-3 ... C-3 ... "
               "D-3/E51 ... ... .../462 .../400 .../400 .../400 .../400 "
               ".../400 .../400 .../400 .../400 .../202 .../202 .../202 .../202");
}

// A break: the first bar plays twice (pattern loop), the bass slides down in semitone steps
// (glissando), and a pattern break after the third bar cuts the pattern short.
void ComposeBreak(PatternBuilder& b) {
    PlaceDrums(b, DrumTrack, 0,
               "k.hg s.hk ..k. s.hg"
               "k.h. s.h. k.kh s.hf"
               "k.h. s.hk k.h. srrr");
    PlaceEffect(b, DrumTrack, 0, "F06");

    PlaceTrack(b, BassTrack, 0, Instrument::Bass,
               "A-1/E31 ... ... ... ... ... A-1 ... ... ... A-1 ... E-1/30C .../300 .../300 ... "
               "F-1/E30 ... ... F-1 ... ... F-2/EC3 ... F-1 ... ... F-1 ... ... G-1 ... "
               "G-1 ... ... G-1 ... ... G-2/EC3 ... G-1 ... ... A-1 ... ... E-1 ...");

    PlaceChords(b, ChordTrack, 0, 16, "Am F G");
    PlaceEffect(b, ChordTrack, 0, "E60");
    PlaceEffect(b, ChordTrack, 15, "E61");
    PlaceEffect(b, ChordTrack, 24, "E80"); // no effect in this player

    PlaceEffect(b, LeadTrack, 0, "C00"); // silence the lead held over from the theme
    PlaceTrack(b, LeadTrack, 16, Instrument::Pluck,
               "... ... ... ... F-3 ... ... ... C-3 ... ... ... A-2 ... ... ... "
               "G-3 ... ... ... D-3 ... ... ... B-2 ... ... ... G-2 ... ... ...");
    PlaceEffect(b, LeadTrack, 16, "880"); // a command without an effect
    PlaceEffect(b, LeadTrack, 47, "D00");
}

// Speed 5, Dm G C E: half-time drums, octave bass, the pad gated by square tremolo and a
// square-wave arpeggio whose pulse width the invert loop sweeps, one way and then back.
void ComposeBridge(PatternBuilder& b) {
    PlaceDrums(b, DrumTrack, 0,
               "k.h. h.h. s.h. h.hk"
               "k.h. h.hk s.h. h.h."
               "k.h. h.h. s.h. h.hk"
               "k.h. s.hk s.h. rrrr");
    PlaceEffect(b, DrumTrack, 0, "F05");

    PlaceTrack(b, BassTrack, 0, Instrument::Bass,
               "D-1 ... D-2 ... D-1 ... D-2 ... D-1 ... D-2 ... D-1 ... C-2 ... "
               "G-1 ... G-2 ... G-1 ... G-2 ... G-1 ... G-2 ... G-1 ... B-1 ... "
               "C-2 ... C-3 ... C-2 ... C-3 ... C-2 ... C-3 ... C-2 ... D-2 ... "
               "E-1 ... E-2 ... E-1 ... E-2 ... E-1 ... E-2 ... E-1 ... G#1 ...");

    // Tremolo speed 8 at speed 5 moves half a cycle per row: loud and soft sixteenths.
    PlaceChords(b, ChordTrack, 0, 16, "Dm G C E");
    PlaceEffect(b, ChordTrack, 0, "E72");
    FillEffect(b, ChordTrack, 1, 63, "788");

    constexpr std::array<std::string_view, 4> Roots = {"D-2", "G-1", "C-2", "E-2"};
    constexpr std::array<std::string_view, 4> Arpeggios = {"037", "047", "047", "047"};
    for (int bar = 0; bar < 4; ++bar) {
        const int row = bar * 16;
        PlaceTrack(b, LeadTrack, row, Instrument::Chip, std::string(Roots[size_t(bar)]) + "/EF9");
        PlaceEffect(b, LeadTrack, row + 15, "EF0");
        FillEffect(b, LeadTrack, row + 1, row + 14, Arpeggios[size_t(bar)]);
    }
}

// Speed 5, Am F C G again: a higher melody, bent up into the third bar, over the gated pad
// and a staccato octave bass.
void ComposeClimax(PatternBuilder& b) {
    PlaceDrums(b, DrumTrack, 0,
               "k.hh s.hk k.hh s.ho"
               "k.hh s.hk k.hh s.hg"
               "k.hh s.hk k.hh s.ho"
               "k.hh s.hk k.hk rrrr");
    PlaceEffect(b, DrumTrack, 0, "F05");

    PlaceTrack(b, BassTrack, 0, Instrument::Bass,
               "A-1 ... A-2/EC3 ... A-1 ... A-2/EC3 ... A-1 ... A-2/EC3 ... A-1 ... G-1 ... "
               "F-1 ... F-2/EC3 ... F-1 ... F-2/EC3 ... F-1 ... F-2/EC3 ... F-1 ... E-1 ... "
               "C-2 ... C-3/EC3 ... C-2 ... C-3/EC3 ... C-2 ... C-3/EC3 ... C-2 ... B-1 ... "
               "G-1 ... G-2/EC3 ... G-1 ... G-2/EC3 ... G-1 ... G-2/EC3 ... G-1 ... G#1 ...");

    PlaceChords(b, ChordTrack, 0, 16, "Am F C G");
    FillEffect(b, ChordTrack, 0, 63, "788");

    // 103 at speed 5 bends C-3 up to D-3 in two rows.
    PlaceTrack(b, LeadTrack, 0, Instrument::Lead,
               "C-3/E40 ... E-3 ... A-3 ... ... .../462 "
               ".../400 .../400 .../400 .../400 G-3 ... E-3 ... "
               "F-3 ... ... .../462 .../400 .../400 .../400 .../400 "
               "E-3 ... D-3 ... C-3 ... .../103 .../103 "
               "E-3 ... G-3 ... E-3 ... D-3 ... "
               "C-3 ... ... .../462 .../400 .../400 D-3 ... "
               "B-2 ... ... .../462 .../400 .../400 .../400 .../400 "
               "D-3 ... G-3 ... ... .../462 .../400 .../400");
}

// Am F G E, swung: rows alternate between 7 and 5 ticks, which keeps the groove's tempo. The
// last row jumps back to the groove at position 1.
void ComposeTurnaround(PatternBuilder& b) {
    PlaceDrums(b, DrumTrack, 0,
               "k.hh s.hg k.kh s.ho"
               "k.hh s.hg k.kh s.ho"
               "k.hh s.hg k.kh s.ho"
               "k.hh s.hg k.h. srrr");

    PlaceTrack(b, BassTrack, 0, Instrument::Bass,
               "A-1 ... ... A-1 ... ... A-2/EC3 ... A-1 ... ... A-1 ... ... G-1 ... "
               "F-1 ... ... F-1 ... ... F-2/EC3 ... F-1 ... ... F-1 ... ... F#1 ... "
               "G-1 ... ... G-1 ... ... G-2/EC3 ... G-1 ... ... G-1 ... ... G#1 ... "
               "E-1 ... ... E-1 ... ... E-2/EC3 ... E-1 ... ... E-1 ... ... G#1 ...");
    PlaceEffect(b, BassTrack, 63, "B01");

    PlaceChords(b, ChordTrack, 0, 16, "Am F G E");
    for (int row = 0; row < RowsPerPattern; row += 2) {
        PlaceEffect(b, ChordTrack, row, "F07");
        PlaceEffect(b, ChordTrack, row + 1, "F05");
    }

    PlaceTrack(b, LeadTrack, 0, Instrument::Lead,
               "A-2 ... C-3 ... E-3 ... ... ... D-3 ... C-3 ... ... ... ... ... "
               "C-3 ... A-2 ... F-2 ... ... ... A-2 ... C-3 ... ... ... ... ... "
               "B-2 ... D-3 ... G-3 ... ... ... F-3 ... D-3 ... ... ... ... ... "
               "G#2 ... B-2 ... E-3 ... ... .../462 .../400 .../400 .../400 .../400 "
               ".../400 .../400 .../400 .../400");
}

using Composer = void (*)(PatternBuilder&);

struct PatternScore {
    PatternNumber Number;
    std::string_view Name;
    Composer Compose;
};

constexpr std::array<PatternScore, size_t(PatternTotal)> PatternScores = {{
    {Intro, "intro", ComposeIntro},
    {Groove, "groove", ComposeGroove},
    {Theme, "theme", ComposeTheme},
    {ThemeAnswer, "theme answer", ComposeThemeAnswer},
    {Break, "break", ComposeBreak},
    {Bridge, "bridge", ComposeBridge},
    {Climax, "climax", ComposeClimax},
    {Turnaround, "turnaround", ComposeTurnaround},
}};

} // namespace

bool ComposeDemoSong(ModSong& song, std::string& error) {
    song = ModSong{};
    song.Title = std::string(Title);
    MakeInstruments(song.Samples);
    song.Patterns.resize(size_t(PatternTotal));
    for (const PatternScore& score : PatternScores) {
        PatternBuilder builder;
        builder.Name = std::string(score.Name);
        score.Compose(builder);
        if (!builder.Error.empty()) {
            error = builder.Error;
            return false;
        }
        song.Patterns[size_t(score.Number)] = builder.Cells;
    }
    for (PatternNumber pattern : SongOrder) {
        song.Orders.push_back(uint8_t(pattern));
    }
    return true;
}
