/*
 * Checks the effect commands of the player by building small songs in which voice 0 plays chosen
 * cells, starting them through the SongTest fixture, advancing ticks and reading voice 0's period,
 * step, volume, position and the bytes of the loaded samples. Note and Effect build cells, and
 * Voice0Plays places them on successive rows of pattern 0. Most tests read row 0 and then count
 * ticks. The counts assume six ticks per row, so Tick(5) ends row 0 and a sixth Tick reads row 1.
 * Each parameterised struct holds one case's inputs together with the values expected at the
 * checked tick.
 */
#include "engine/effects.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/voice.h"
#include "modules/module.h"
#include "support/song_fixture.h"

namespace {

// Adds to SongTest the usual start sequence and a handle on voice 0, which most checks in this
// file read.
class EffectsTest : public SongTest {
protected:
    // Starts the song and reads row 0.
    void StartAndReadRow0(const ModFile& song) {
        Start(song);
        ReadFirstRow();
    }
    // A reference, so every read after a Tick sees the live state of voice 0 rather than a
    // snapshot taken at setup.
    Voice& voice = Voices[0];
};

// Builds a cell that triggers `sample` at `period`. With the default command 0 and parameter 0 the
// cell carries no audible effect, as the 0x00 arpeggio case shows.
PatternCell Note(uint16_t period, uint8_t command = 0, uint8_t param = 0,
                 uint8_t sample = PlainSample) {
    return {.Sample = sample, .Period = period, .Command = command, .Param = param};
}

// A cell with neither sample nor period, so it changes only the effect of the note already
// playing. The designated initialisers leave the other fields at their defaults.
PatternCell Effect(uint8_t command, uint8_t param) {
    return {.Command = command, .Param = param};
}

// A song whose voice 0 plays the given cells on rows 0, 1, 2, ...
ModFile Voice0Plays(std::initializer_list<PatternCell> rows) {
    ModFile song = PlainSong();
    int row = 0;
    for (const PatternCell& cell : rows) {
        // Arguments are pattern, row and voice, the same order the pattern-loop test uses with
        // voice 1.
        CellAt(song, 0, row++, 0) = cell;
    }
    return song;
}

// Arpeggio -------------------------------------------------------------------------------------

struct ArpeggioCase {
    uint8_t Finetune;
    uint16_t CellPeriod;
    uint8_t Param;
    std::array<uint16_t, 3> Periods; // sounding on ticks 1, 2, 3 of the row
};

class ArpeggioTest : public EffectsTest, public testing::WithParamInterface<ArpeggioCase> {};

TEST_P(ArpeggioTest, PlaysTheOffsetsOnOtherTicksAndLeavesTheRowTickAlone) {
    const ArpeggioCase& c = GetParam();
    // Row 1 repeats the effect without a note, so the test can also check what the next row tick
    // and its first tick sound.
    ModFile song = Voice0Plays({Note(c.CellPeriod, 0, c.Param), Effect(0, c.Param)});
    song.Samples[0].Finetune = c.Finetune;
    StartAndReadRow0(song);
    // Captured after the row tick so the end of the test can show that the arpeggio never writes
    // Period.
    const uint16_t period = voice.Period;
    EXPECT_EQ(voice.Step, PeriodToStep(period));

    // Ticks 1 to 5 walk the three-entry cycle twice minus one: tick 1 uses Periods[0], tick 2
    // Periods[1], tick 3 Periods[2], tick 4 Periods[0] again and tick 5 Periods[1].
    for (int t = 1; t <= 5; ++t) {
        Tick();
        EXPECT_EQ(voice.Step, PeriodToStep(c.Periods[(t - 1) % 3])) << "tick " << t;
    }
    // The row tick of an effect-only row does not recompute the step, so the Periods[1] step of
    // tick 5 is still sounding.
    Tick(); // row 1: the step of the last tick stays
    EXPECT_EQ(voice.Step, PeriodToStep(c.Periods[1]));
    Tick();
    EXPECT_EQ(voice.Step, PeriodToStep(c.Periods[0]));
    EXPECT_EQ(voice.Period, period);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, ArpeggioTest,
    testing::Values(ArpeggioCase{0, 428, 0x37, {360, 285, 428}},
                    ArpeggioCase{1, 428, 0x37, {357, 284, 425}}, // within the finetune's row
                    ArpeggioCase{0, 113, 0xFF, {113, 113, 113}}, // the top note stays
                    ArpeggioCase{0, 120, 0x12, {113, 113, 120}},
                    ArpeggioCase{0, 428, 0x00, {428, 428, 428}}));

// Portamento -----------------------------------------------------------------------------------

struct SlideCase {
    uint16_t CellPeriod;
    uint8_t Command;
    uint8_t Param;
    // Expected after the five ticks that follow the row tick of row 0.
    uint16_t Period; // at the end of the row
};

class PortamentoTest : public EffectsTest, public testing::WithParamInterface<SlideCase> {};

TEST_P(PortamentoTest, SlidesWithinThePlainScale) {
    const SlideCase& c = GetParam();
    StartAndReadRow0(Voice0Plays({Note(c.CellPeriod, c.Command, c.Param)}));
    // Ticks 1 to 5 of row 0, so a normal slide moves five times and a fine slide once.
    Tick(5);
    EXPECT_EQ(voice.Period, c.Period);
    EXPECT_EQ(voice.Step, PeriodToStep(c.Period));
}

INSTANTIATE_TEST_SUITE_P(Limits, PortamentoTest,
                         testing::Values(SlideCase{428, 1, 0x04, 408}, SlideCase{428, 2, 0x04, 448},
                                         SlideCase{120, 1, 0x0A, 113}, SlideCase{850, 2, 0x0A, 856},
                                         SlideCase{20, 1, 0xFF, 113},   // would go below zero
                                         SlideCase{1000, 2, 0x01, 856}, // from above the table
                                         SlideCase{428, 0xE, 0x14, 424},
                                         SlideCase{428, 0xE, 0x24, 432}, // once
                                         SlideCase{120, 0xE, 0x1F, 113},
                                         SlideCase{850, 0xE, 0x2F, 856}));

struct FineOnceCase {
    uint8_t Param;
    uint16_t Period;
    uint8_t Volume;
};

class FineSlideInDelayTest : public EffectsTest,
                             public testing::WithParamInterface<FineOnceCase> {};

TEST_P(FineSlideInDelayTest, ActsOnceInADelayedRow) {
    ModFile song = Voice0Plays({Note(428), Effect(0xE, GetParam().Param)});
    // Voice 1 delays row 1 by two repeats, so the fine effect on voice 0 sees that row three
    // times.
    CellAt(song, 0, 1, 1) = Effect(0xE, 0xE2);
    StartAndReadRow0(song);
    // Five ticks end row 0, and row 1 with its two repeats lasts 3 × 6 = 18 ticks.
    Tick(5 + 18); // to the end of the delayed row 1
    EXPECT_EQ(voice.Period, GetParam().Period);
    EXPECT_EQ(voice.Volume, GetParam().Volume);
    EXPECT_EQ(voice.BaseVolume, GetParam().Volume);
    // After the last repeat the player already points at row 2, counted in steps of 16.
    EXPECT_EQ(Player.RowAddress, 2u * 16);
}

INSTANTIATE_TEST_SUITE_P(Commands, FineSlideInDelayTest,
                         testing::Values(FineOnceCase{0x14, 424, PlainVolume},
                                         FineOnceCase{0x24, 432, PlainVolume},
                                         FineOnceCase{0xA4, 428, PlainVolume + 4},
                                         FineOnceCase{0xB4, 428, PlainVolume - 4},
                                         FineOnceCase{0xAF, 428, 63}, FineOnceCase{0xBF, 428, 33}));

// Tone portamento ------------------------------------------------------------------------------

struct ToneCase {
    uint8_t Finetune;
    uint16_t NotePeriod;   // the cell that triggers the note
    uint16_t TargetPeriod; // the cell of the 3xx row
    uint8_t Speed;
    // Counted after the row tick of row 1, so Tick(6 + Ticks) reaches the checked tick.
    int Ticks; // other ticks of the 3xx row
    uint16_t Period;
    // Holds 0 once reached, which is how tests tell a finished slide from one still running.
    uint16_t Target; // 0 once reached
};

class TonePortamentoTest : public EffectsTest, public testing::WithParamInterface<ToneCase> {};

TEST_P(TonePortamentoTest, SlidesTowardTheTarget) {
    const ToneCase& c = GetParam();
    ModFile song = Voice0Plays(
        {Note(c.NotePeriod), {.Period = c.TargetPeriod, .Command = 3, .Param = c.Speed}});
    song.Samples[0].Finetune = c.Finetune;
    StartAndReadRow0(song);
    // Six ticks reach the row tick of row 1, which only sets the target. The remaining ticks
    // slide.
    Tick(6 + c.Ticks);
    EXPECT_EQ(voice.Period, c.Period);
    EXPECT_EQ(voice.PortaTarget, c.Target);
    EXPECT_EQ(voice.Step, PeriodToStep(c.Period));
}

INSTANTIATE_TEST_SUITE_P(
    Slides, TonePortamentoTest,
    testing::Values(
        ToneCase{0, 428, 214, 0x10, 1, 412, 214}, ToneCase{0, 428, 214, 0x10, 5, 348, 214},
        ToneCase{0, 428, 214, 0xFF, 1, 214, 0}, // overshoot stops at the target
        ToneCase{0, 214, 428, 0x10, 1, 230, 428}, ToneCase{0, 214, 428, 0xFF, 1, 428, 0},
        ToneCase{0, 428, 428, 0x10, 3, 428, 0}, // already there
        // Finetune 7 plays 120 as 114 and targets 108. A speed above the period
        // reflects off zero, so this slide swings around the target forever.
        ToneCase{7, 120, 108, 0xE0, 1, 110, 108}, ToneCase{7, 120, 108, 0xE0, 2, 114, 108},
        ToneCase{1, 428, 404, 0x01, 1, 424, 401},
        // A negative finetune's target is the note above the one found.
        ToneCase{8, 428, 404, 0x01, 1, 452, 428}, ToneCase{8, 428, 428, 0x01, 1, 453, 0},
        ToneCase{15, 428, 856, 0x01, 1, 432, 862}));

TEST_F(EffectsTest, TonePortamentoWithANoteDoesNotRestartIt) {
    StartAndReadRow0(Voice0Plays({Note(428), Note(214, 3, 0x10)}));
    Tick(5);
    // Stands in for mixer progress, so any restart of the sample on the next row tick would show
    // as a reset.
    voice.Position = 300;
    voice.PosFraction = 7;
    const uint16_t step = voice.Step;
    // The row tick of a 3xx row with a note keeps the old period and playing position and only
    // records 214 as the target.
    Tick();
    EXPECT_EQ(voice.Position, 300);
    EXPECT_EQ(voice.PosFraction, 7);
    EXPECT_EQ(voice.Period, 428);
    EXPECT_EQ(voice.Step, step);
    EXPECT_EQ(voice.PortaTarget, 214);
    // The slide starts on the first tick: 428 − 16 = 412.
    Tick();
    EXPECT_EQ(voice.Period, 412);
}

TEST_F(EffectsTest, TonePortamentoContinuesOnLaterRowsWithTheRememberedSpeed) {
    StartAndReadRow0(Voice0Plays({Note(428),
                                  {.Period = 214, .Command = 3, .Param = 0x10},
                                  Effect(3, 0x00),
                                  Effect(5, 0x02)}));
    // Rows 1 and 2 each slide five ticks by 0x10: 428 − 160 = 268. The 300 on row 2 reuses the
    // speed stored from row 1.
    Tick(6 + 6 + 5); // to the end of row 2
    EXPECT_EQ(voice.Period, 268);
    EXPECT_EQ(voice.PortaSpeed, 0x10);
    // Five more ticks of 16 would go past 214, so the slide stops there and clears the target,
    // while the 502 lowers the volume by 2 on each of the five ticks.
    Tick(6); // row 3, 5xy: the slide goes on, the volume down
    EXPECT_EQ(voice.Period, 214);
    EXPECT_EQ(voice.PortaTarget, 0);
    EXPECT_EQ(voice.Volume, PlainVolume - 5 * 2);
}

TEST_F(EffectsTest, GlissandoSoundsTheSlideInSemitones) {
    // The E31 on row 0 switches on glissando before the slide of row 1 begins.
    StartAndReadRow0(Voice0Plays({Note(428, 0xE, 0x31), Note(214, 3, 0x10)}));
    Tick(6 + 1);
    EXPECT_EQ(voice.Period, 412);
    // Period keeps the exact slide value, 412, but the sound is the scale note 404.
    EXPECT_EQ(voice.Step, PeriodToStep(404));
}

// Vibrato and tremolo --------------------------------------------------------------------------

struct WaveCase {
    uint8_t Waveform;          // E4x or E7x parameter
    uint8_t Param;             // 4xy or 7xy
    // Expected sounding periods, passed through PeriodToStep before comparing.
    std::array<int, 5> Values; // on ticks 1..5
};

class VibratoTest : public EffectsTest, public testing::WithParamInterface<WaveCase> {};

TEST_P(VibratoTest, SwingsTheSoundingPeriodButNotPeriod) {
    const WaveCase& c = GetParam();
    StartAndReadRow0(Voice0Plays({Note(428, 0xE, c.Waveform), Effect(4, c.Param)}));
    // Reaches the row tick of row 1. Tick 1 of that row plays position 0 of the waveform.
    Tick(6);
    for (int t = 0; t < 5; ++t) {
        Tick();
        EXPECT_EQ(voice.Step, PeriodToStep(uint16_t(c.Values[t]))) << "tick " << t + 1;
    }
    EXPECT_EQ(voice.Period, 428);
}

INSTANTIATE_TEST_SUITE_P(
    Waveforms, VibratoTest,
    testing::Values(WaveCase{0x40, 0x48, {428, 434, 439, 442, 443}}, // sine
                    WaveCase{0x41, 0x48, {428, 430, 432, 434, 436}}, // ramp
                    WaveCase{0x42, 0x48, {443, 443, 443, 443, 443}}, // square
                    WaveCase{0x43, 0x48, {443, 443, 443, 443, 443}},
                    WaveCase{0x40, 0xF8, {428, 443, 431, 413, 422}}, // into the second half
                    WaveCase{0x41, 0xF8, {428, 435, 443, 419, 427}}));

// The same WaveCase, but Values holds the first two ticks after a new note on row 2, and Param is
// that note's 4xy.
class VibratoPositionTest : public EffectsTest, public testing::WithParamInterface<WaveCase> {};

TEST_P(VibratoPositionTest, ANewNoteRestartsTheWaveformUnlessKept) {
    const WaveCase& c = GetParam();
    StartAndReadRow0(
        Voice0Plays({Note(428, 0xE, c.Waveform), Effect(4, 0x48), Note(428, 4, c.Param)}));
    // Rows 0 and 1 pass, and row 1 leaves the waveform advanced. Row 2 brings a new note.
    Tick(6 + 6);
    for (int t = 0; t < 2; ++t) {
        Tick();
        EXPECT_EQ(voice.Step, PeriodToStep(uint16_t(c.Values[t]))) << "tick " << t + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Waveforms, VibratoPositionTest,
                         testing::Values(WaveCase{0x40, 0x00, {428, 434}},
                                         WaveCase{0x44, 0x00, {442, 439}},
                                         WaveCase{0x44, 0x03, {433, 432}})); // new depth

TEST_F(EffectsTest, VibratoReachingPeriodZeroStopsTheVoiceAndTheWaveform) {
    // Period 15 with a square waveform of depth 8 swings by 15 and so reaches 0 in the negative
    // half. Rows 2 and 3 continue with the remembered parameters.
    StartAndReadRow0(
        Voice0Plays({Note(15, 0xE, 0x42), Effect(4, 0x48), Effect(4, 0), Effect(4, 0)}));
    Tick(6 + 6 + 5); // to the end of row 2
    EXPECT_EQ(voice.Step, 0);
    // Once the sounding period hits 0 the position stops advancing, and it stays at 0x80 through
    // the whole next row.
    EXPECT_EQ(voice.VibratoPos, 0x80);
    Tick(6);
    EXPECT_EQ(voice.Step, 0);
    EXPECT_EQ(voice.VibratoPos, 0x80);
}

TEST_F(EffectsTest, VibratoWithVolumeSlideDoesBoth) {
    StartAndReadRow0(Voice0Plays({Note(428), Effect(4, 0x48), Effect(6, 0x02)}));
    Tick(6 + 6 + 5);
    // Ten ticks at speed 4 advance 16 each: 10 × 16 = 160. The step of the last tick came from
    // 144, before its advance.
    EXPECT_EQ(voice.VibratoPos, 160);
    EXPECT_EQ(voice.Step, PeriodToStep(428 - 6)); // position 144: second half, point 4
    // 6xy keeps the vibrato running while sliding the volume down 2 on each of five ticks: 48 − 10
    // = 38.
    EXPECT_EQ(voice.Volume, PlainVolume - 10);
}

class TremoloTest : public EffectsTest,
                    public testing::WithParamInterface<std::pair<uint8_t, WaveCase>> {};

TEST_P(TremoloTest, SwingsTheVolumeButNotTheBaseVolume) {
    const uint8_t base = GetParam().first;
    const WaveCase& c = GetParam().second;
    StartAndReadRow0(
        Voice0Plays({Note(428, 0xE, c.Waveform), Effect(0xC, base), Effect(7, c.Param)}));
    // Row 1 sets the base volume with Cxx, and row 2's row tick starts the tremolo.
    Tick(6 + 6);
    for (int t = 0; t < 5; ++t) {
        Tick();
        EXPECT_EQ(voice.Volume, c.Values[t]) << "tick " << t + 1;
    }
    EXPECT_EQ(voice.BaseVolume, base);
}

INSTANTIATE_TEST_SUITE_P(
    Waveforms, TremoloTest,
    testing::Values(std::pair{uint8_t(32), WaveCase{0x70, 0x48, {32, 44, 54, 61, 63}}},
                    std::pair{uint8_t(32), WaveCase{0x71, 0x48, {32, 36, 40, 44, 48}}},
                    std::pair{uint8_t(32), WaveCase{0x72, 0x48, {63, 63, 63, 63, 63}}},
                    std::pair{uint8_t(32), WaveCase{0x70, 0xF8, {32, 63, 38, 2, 20}}},
                    std::pair{uint8_t(16), WaveCase{0x70, 0xFF, {16, 64, 27, 0, 0}}}));

TEST_F(EffectsTest, TremoloPositionIsKeptAcrossNotesOnlyWhenAsked) {
    for (const uint8_t waveform : {uint8_t(0x70), uint8_t(0x74)}) {
        // Each pass restarts the song, so the two waveforms do not share state.
        StartAndReadRow0(Voice0Plays({Note(428, 0xE, waveform), Effect(7, 0x48), Note(428)}));
        Tick(6 + 6);
        // Row 1 advances the tremolo by 5 × 16 = 80. Row 2's note resets this to 0 unless bit 2 of
        // E7x is set.
        EXPECT_EQ(voice.TremoloPos, waveform == 0x74 ? 80 : 0) << int(waveform);
    }
}

// Volume ---------------------------------------------------------------------------------------

struct VolumeCase {
    uint8_t Base;
    uint8_t Command;
    uint8_t Param;
    uint8_t Volume; // at the end of the row
};

class VolumeTest : public EffectsTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeTest, SetsOrSlidesTheVolume) {
    const VolumeCase& c = GetParam();
    StartAndReadRow0(Voice0Plays({Note(428, 0xC, c.Base), Effect(c.Command, c.Param)}));
    // The row tick of row 1: Cxx already applies here, but Axy does not move the volume yet.
    Tick(6);
    if (c.Command == 0xA) {
        EXPECT_EQ(voice.Volume, c.Base); // no slide on the row tick
    }
    Tick(5);
    EXPECT_EQ(voice.Volume, c.Volume);
    EXPECT_EQ(voice.BaseVolume, c.Volume);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, VolumeTest,
    testing::Values(VolumeCase{32, 0xA, 0x20, 42}, VolumeCase{32, 0xA, 0x23, 42}, // up wins
                    VolumeCase{32, 0xA, 0x03, 17}, VolumeCase{60, 0xA, 0x20, 64},
                    VolumeCase{5, 0xA, 0x03, 0}, VolumeCase{32, 0xA, 0x00, 32},
                    VolumeCase{32, 0xC, 0x40, 64}, VolumeCase{32, 0xC, 0x50, 64},
                    VolumeCase{32, 0xC, 0x00, 0}));

// Sample offset --------------------------------------------------------------------------------

struct OffsetCase {
    uint8_t Sample;
    uint8_t Remembered; // 9xx on the row before, 0 = none
    uint8_t Param;
    uint16_t Position;
    // Expected end of the played range in bytes. The looped cases also expect LoopEnd 384.
    uint16_t PlayEnd;
};

class SampleOffsetTest : public EffectsTest, public testing::WithParamInterface<OffsetCase> {};

TEST_P(SampleOffsetTest, StartsTheNoteAtTheOffset) {
    const OffsetCase& c = GetParam();
    // Remembered uses a 9xx on row 0 so that a 900 on row 1 can reuse it.
    const PatternCell first =
        c.Remembered != 0 ? Note(428, 9, c.Remembered, c.Sample) : Note(428, 0, 0, c.Sample);
    StartAndReadRow0(Voice0Plays({first, Note(428, 9, c.Param, c.Sample)}));
    // Reaches the row tick of row 1, where the note starts at the offset.
    Tick(6);
    EXPECT_EQ(voice.Position, c.Position);
    EXPECT_EQ(voice.PlayEnd, c.PlayEnd);
    EXPECT_EQ(voice.LoopEnd, c.Sample == LoopedSample ? 384 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, SampleOffsetTest,
    testing::Values(OffsetCase{PlainSample, 0, 0x02, 512, 1024},
                    OffsetCase{PlainSample, 0, 0x04, 0, 1}, // at the end: ends at once
                    OffsetCase{PlainSample, 0, 0xFF, 0, 1},
                    OffsetCase{PlainSample, 0, 0x00, 0, 1024}, // nothing remembered
                    OffsetCase{PlainSample, 0x03, 0x00, 768, 1024},
                    OffsetCase{LoopedSample, 0, 0x01, 256, 384},
                    // Beyond a looping sample's end: the note plays its loop.
                    OffsetCase{LoopedSample, 0, 0x02, 128, 384},
                    OffsetCase{LoopedSample, 0, 0xFF, 128, 384}));

TEST_F(EffectsTest, SampleOffsetWithoutANoteMovesThePlayingPosition) {
    StartAndReadRow0(Voice0Plays({Note(428), Effect(9, 0x02)}));
    // A value the offset must replace, since row 1 has no note to restart the sample.
    voice.Position = 77;
    Tick(6);
    EXPECT_EQ(voice.Position, 512);
}

// Pattern loop ---------------------------------------------------------------------------------

std::vector<int> Rows(std::initializer_list<std::pair<int, int>> spans, int repeats = 1) {
    std::vector<int> rows;
    for (int r = 0; r < repeats; ++r) {
        for (const auto& [first, last] : spans) {
            for (int row = first; row <= last; ++row) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<int> RowsOf(const std::vector<RowRead>& reads) {
    std::vector<int> rows;
    for (const RowRead& read : reads) {
        // Flattens to pattern × 64 + row, the same numbering the Loops entries use.
        rows.push_back(read.Pattern * 64 + read.Row);
    }
    return rows;
}

TEST_F(EffectsTest, PatternLoopRepeatsRowsAndThenGoesOn) {
    struct Case {
        // The E6x cells go on voice 1, leaving voice 0's cells from PlainSong as they are.
        std::vector<std::pair<int, uint8_t>> Loops; // (pattern * 64 + row, E6x parameter)
        std::vector<int> Rows;
    };
    const Case cases[] = {
        {{{16, 0x60}, {31, 0x63}},
         Concat({Rows({{0, 15}}), Rows({{16, 31}}, 4), Rows({{32, 63}}), Rows({{64, 127}})})},
        // Without an E60 before it the loop starts at row 0.
        {{{5, 0x62}}, Concat({Rows({{0, 5}}, 3), Rows({{6, 127}})})},
        // The start row is remembered by the voice, the pattern is the one being played.
        {{{10, 0x60}, {64 + 20, 0x61}}, Concat({Rows({{0, 84}}), Rows({{64 + 10, 127}})})},
    };
    for (const Case& c : cases) {
        // Two patterns give flat rows 0 to 127.
        ModFile song = PlainSong(2);
        for (const auto& [row, param] : c.Loops) {
            CellAt(song, row / 64, row % 64, 1) = Effect(0xE, param);
        }
        MarkRows(song);
        Start(song);
        // Stops the trace at 10000 if no end is found, so a loop that never ends fails the
        // comparison instead of hanging.
        EXPECT_EQ(RowsOf(TraceRows(10000)), c.Rows);
        EXPECT_EQ(Player.SongEnded, 1);
    }
}

// Retrigger, note cut, note delay --------------------------------------------------------------

struct TickSetCase {
    uint8_t Param;
    // Values are 0-based ticks within row 1.
    std::vector<int> Ticks; // ticks of the row on which the effect acts
};

class RetriggerTest : public EffectsTest, public testing::WithParamInterface<TickSetCase> {};

TEST_P(RetriggerTest, RestartsTheSampleEveryYTicks) {
    StartAndReadRow0(Voice0Plays({Note(428), Effect(0xE, GetParam().Param)}));
    // Ends row 0, so the loop below covers ticks 0 to 5 of row 1.
    Tick(5);
    std::vector<int> restarts;
    for (int t = 0; t < 6; ++t) {
        // Reset before every tick, so a Position of 0 afterwards means that tick restarted the
        // sample.
        voice.Position = 77; // as the mixer would have moved it
        voice.PosFraction = 5;
        Tick();
        if (voice.Position == 0) {
            EXPECT_EQ(voice.PosFraction, 0);
            restarts.push_back(t);
        }
    }
    EXPECT_EQ(restarts, GetParam().Ticks);
}

INSTANTIATE_TEST_SUITE_P(Params, RetriggerTest,
                         testing::Values(TickSetCase{0x93, {0, 3}},
                                         TickSetCase{0x91, {0, 1, 2, 3, 4, 5}},
                                         TickSetCase{0x92, {0, 2, 4}}, TickSetCase{0x90, {}},
                                         TickSetCase{0x96, {0}}));

TEST_F(EffectsTest, RetriggerOnTheRowTickNeedsAMovedPositionAndFraction) {
    StartAndReadRow0(Voice0Plays({Note(428), Effect(0xE, 0x93)}));
    Tick(5);
    voice.Position = 77;
    // Unlike the previous test, PosFraction is 0 here, so the row tick leaves Position at 77.
    voice.PosFraction = 0;
    Tick();
    EXPECT_EQ(voice.Position, 77);
}

class NoteCutTest : public EffectsTest, public testing::WithParamInterface<TickSetCase> {};

TEST_P(NoteCutTest, SilencesTheVoiceOnTickY) {
    StartAndReadRow0(Voice0Plays({Note(428), Effect(0xE, GetParam().Param)}));
    // A cut tick outside the row is modelled as 6, so every checked tick keeps the volume.
    const int cut = GetParam().Ticks.empty() ? 6 : GetParam().Ticks[0];
    Tick(5);
    for (int t = 0; t < 6; ++t) {
        Tick();
        // From the cut tick on, both Volume and BaseVolume stay 0.
        EXPECT_EQ(voice.Volume, t < cut ? PlainVolume : 0) << "tick " << t;
        EXPECT_EQ(voice.BaseVolume, voice.Volume);
    }
}

INSTANTIATE_TEST_SUITE_P(Params, NoteCutTest,
                         testing::Values(TickSetCase{0xC0, {0}}, TickSetCase{0xC3, {3}},
                                         TickSetCase{0xC5, {5}}, TickSetCase{0xC6, {}},
                                         TickSetCase{0xCF, {}}));

class NoteDelayTest : public EffectsTest, public testing::WithParamInterface<TickSetCase> {};

TEST_P(NoteDelayTest, StartsTheNoteOnTickY) {
    StartAndReadRow0(Voice0Plays({Note(428), Note(214, 0xE, GetParam().Param)}));
    // A delay of 6 or more never starts within the row. Both D6 and DF are treated that way.
    const int start = GetParam().Ticks.empty() ? 6 : GetParam().Ticks[0];
    Tick(5);
    for (int t = 0; t < 6; ++t) {
        voice.Position = 77;
        Tick();
        const bool started = t >= start;
        // Until the delayed note starts, the voice is silent but the step of the old 428 note
        // remains.
        EXPECT_EQ(voice.Volume, started ? PlainVolume : 0) << "tick " << t;
        EXPECT_EQ(voice.Step, PeriodToStep(started ? 214 : 428)) << "tick " << t;
        // The row tick takes the note's position to 0 whether or not it starts.
        EXPECT_EQ(voice.Position, t == start || t == 0 ? 0 : 77) << "tick " << t;
    }
    // The new period is stored even when the note never starts.
    EXPECT_EQ(voice.Period, 214);
}

INSTANTIATE_TEST_SUITE_P(Params, NoteDelayTest,
                         testing::Values(TickSetCase{0xD0, {0}}, TickSetCase{0xD2, {2}},
                                         TickSetCase{0xD5, {5}}, TickSetCase{0xD6, {}},
                                         TickSetCase{0xDF, {}}));

// Invert loop ----------------------------------------------------------------------------------

// Bytes of sample `index` that differ from `before`.
std::vector<int> ChangedBytes(int index, const std::vector<int8_t>& before) {
    std::vector<int> changed;
    const std::vector<int8_t>& now = LoadedModule.SampleBuffers[index];
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i] != before[i]) {
            EXPECT_EQ(uint8_t(now[i]), uint8_t(~before[i])) << "byte " << i;
            changed.push_back(int(i));
        }
    }
    return changed;
}

std::vector<int> Span(int first, int last) {
    return Rows({{first, last}});
}

TEST_F(EffectsTest, InvertLoopOfASampleThatDoesNotLoopTogglesTheByteAtLoopStart) {
    ModFile song = Voice0Plays({Note(428, 0xE, 0xFF, 3)});
    // A loop of no length: the loader keeps its start and drops the loop.
    song.Samples.push_back(
        {.Name = "once", .LengthWords = 512, .LoopStartWords = 100, .LoopLengthWords = 0});
    Start(song);
    ASSERT_EQ(LoadedModule.Samples[2].LoopEnd, 0);
    const std::vector<int8_t> before = LoadedModule.SampleBuffers[2];

    ReadFirstRow();
    // The row tick already takes the first step.
    EXPECT_EQ(ChangedBytes(2, before), std::vector<int>{200});
    for (int tick = 1; tick <= 20; ++tick) {
        Tick();
        // With no loop left, every step lands on byte 200 again and toggles it, so it is inverted
        // after the row tick and on each even tick, and restored on odd ones.
        EXPECT_EQ(ChangedBytes(2, before),
                  tick % 2 == 0 ? std::vector<int>{200} : std::vector<int>{});
    }
}

struct WalkCase {
    // Word counts, so 64 and 128 give a loop from byte 128 to the exclusive end 384.
    uint16_t LoopStartWords, LoopLengthWords; // of a 512-byte sample
    int Steps;
    std::vector<int> Changed;
};

class InvertLoopWalkTest : public EffectsTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(InvertLoopWalkTest, WalksTheLoopAndWrapsToItsStart) {
    const WalkCase& c = GetParam();
    ModFile song = Voice0Plays({Note(428, 0xE, 0xFF, 3)});
    song.Samples.push_back({.Name = "loop",
                            .LengthWords = 256,
                            .LoopStartWords = c.LoopStartWords,
                            .LoopLengthWords = c.LoopLengthWords});
    Start(song);
    const std::vector<int8_t> before = LoadedModule.SampleBuffers[2];
    ReadFirstRow(); // the first step
    // The row tick was step 1, so Steps − 1 more ticks make Steps steps in all.
    Tick(c.Steps - 1);
    EXPECT_EQ(ChangedBytes(2, before), c.Changed);
    // The inversion writes into the loaded buffer itself, and the voice keeps pointing at it.
    EXPECT_EQ(voice.SampleData, LoadedModule.SampleBuffers[2].data());
}

INSTANTIATE_TEST_SUITE_P(
    Loops, InvertLoopWalkTest,
    testing::Values(WalkCase{64, 128, 1, {129}}, WalkCase{64, 128, 100, Span(129, 228)},
                    // The byte at the (exclusive) loop end is changed before the wrap.
                    WalkCase{64, 128, 257, Span(128, 384)},
                    // A loop up to the end of the data keeps the same cadence: the step onto
                    // its end finds no byte there and changes nothing, the next wraps.
                    WalkCase{64, 192, 383, Span(129, 511)}, WalkCase{64, 192, 384, Span(129, 511)},
                    WalkCase{64, 192, 385, Span(128, 511)},
                    WalkCase{64, 192, 386, Concat({{128}, Span(130, 511)})}));

TEST_F(EffectsTest, InvertLoopAtLowSpeedWaitsForTheAccumulator) {
    StartAndReadRow0(Voice0Plays({Note(428, 0xE, 0xF1, LoopedSample)}));
    const std::vector<int8_t>& data = LoadedModule.SampleBuffers[1];
    const int8_t before = data[129];
    // At speed 1 each step adds 5, so after the row tick and 24 more ticks the accumulator is 25 ×
    // 5 = 125, still without an inversion.
    Tick(24); // 25 steps of 5
    EXPECT_EQ(data[129], before);
    EXPECT_EQ(voice.FunkAccumulator, 125);
    // The 26th step would bring the total to 130. It inverts byte 129 and sets the accumulator
    // back to 0.
    Tick();
    EXPECT_EQ(data[129], int8_t(~before));
    EXPECT_EQ(voice.FunkAccumulator, 0);
    EXPECT_EQ(voice.InvertPos, 129);
}

TEST_F(EffectsTest, InvertLoopWithoutSampleDataChangesNothing) {
    // No sample number, so no sample data is attached to the voice.
    StartAndReadRow0(Voice0Plays({{.Period = 428, .Command = 0xE, .Param = 0xFF}}));
    Tick(10);
    EXPECT_EQ(voice.SampleData, nullptr);
    // The speed nibble F is still stored in the high nibble, but with no data the accumulator
    // never moves.
    EXPECT_EQ(voice.GlissFunk, 0xF0);
    EXPECT_EQ(voice.FunkAccumulator, 0);
}

} // namespace
