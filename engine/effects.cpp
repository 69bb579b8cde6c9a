#include "engine/effects.h"

#include <algorithm>
#include <array>

#include "engine/effect_tables.h"
#include "engine/period_table.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"

namespace {

using EffectHandler = void (*)(Voice&);

constexpr uint8_t MaxVolume = 64;

uint8_t High(uint8_t param) {
    return param >> 4;
}
uint8_t Low(uint8_t param) {
    return param & 0x0F;
}

// The tick the sequencer is on: 0 on the row tick, counting up across the row.
uint8_t TickInRow() {
    return uint8_t(Player.Speed - Player.TickCountdown);
}
bool OnRowTick() {
    return Player.TickCountdown == Player.Speed;
}

void SetStepFrom(Voice& voice, uint16_t period) {
    if (period != 0) {
        voice.Step = PeriodToStep(period);
    }
}

uint16_t NotePeriod(uint8_t finetune, int note) {
    // Quirk: a note above the top of the table (an arpeggio past B-3) plays the highest note
    // instead of reading past the row.
    return PeriodTable[finetune & 0x0F][std::min(note, HighestNote)];
}

// Amplitude 0..255 of a vibrato or tremolo waveform at a position: bits 2..6 step through
// 32 points of a half period, bit 7 says which half (the caller turns the sign for it).
uint8_t WaveAmplitude(uint8_t waveform, uint8_t position) {
    const uint8_t point = (position >> 2) & 31;
    switch (waveform & 3) {
    case 0:
        return VibratoTable[point];
    case 1: // ramp: rising in the first half, falling in the second
        return (position & 0x80) == 0 ? uint8_t(point * 8) : uint8_t(255 - point * 8);
    default: // square
        return 255;
    }
}

// Speed nibble of VibratoCmd or TremoloCmd as a position increment: speed x 4.
uint8_t WaveAdvance(uint8_t cmd) {
    return (cmd >> 2) & 0x3C;
}

// A non-zero nibble of the parameter replaces the remembered speed or depth.
void RememberWaveCommand(uint8_t& cmd, uint8_t param) {
    if (Low(param) != 0) {
        cmd = uint8_t((cmd & 0xF0) | Low(param));
    }
    if (High(param) != 0) {
        cmd = uint8_t((cmd & 0x0F) | High(param) << 4);
    }
}

void SetBaseVolume(Voice& voice, int volume) {
    voice.Volume = voice.BaseVolume = uint8_t(std::clamp(volume, 0, int(MaxVolume)));
}

// Handlers of the main commands ------------------------------------------------------------

void Nothing(Voice&) {}

void Arpeggio(Voice& voice) {
    if (voice.Param == 0) {
        return;
    }
    const uint8_t phase = TickInRow() % 3;
    if (phase == 0) {
        SetStepFrom(voice, voice.Period);
        return;
    }
    const uint8_t semitones = phase == 1 ? High(voice.Param) : Low(voice.Param);
    const int note = FindNoteIndex(voice.Finetune, voice.Period);
    SetStepFrom(voice, NotePeriod(voice.Finetune, note + semitones));
}

void SlidePeriodUp(Voice& voice, uint8_t amount) {
    // Higher pitch, smaller period; held at the top note of the plain scale.
    const int period = int(voice.Period) - amount;
    voice.Period = uint16_t(std::max(period, int(LowestPeriod)));
    SetStepFrom(voice, voice.Period);
}

void SlidePeriodDown(Voice& voice, uint8_t amount) {
    const int period = int(voice.Period) + amount;
    voice.Period = uint16_t(std::min(period, int(HighestPeriod)));
    SetStepFrom(voice, voice.Period);
}

void PortamentoUp(Voice& voice) {
    SlidePeriodUp(voice, voice.Param);
}
void PortamentoDown(Voice& voice) {
    SlidePeriodDown(voice, voice.Param);
}

void SlideToNote(Voice& voice) {
    if (voice.PortaTarget == 0) {
        return;
    }
    if (voice.PortaRising != 0) {
        voice.Period = uint16_t(voice.Period + voice.PortaSpeed);
        if (voice.Period > voice.PortaTarget) {
            voice.Period = voice.PortaTarget;
            voice.PortaTarget = 0;
        }
    } else {
        // Quirk: signed 16-bit, so a speed above the period itself reflects off zero.
        int16_t period = int16_t(voice.Period - voice.PortaSpeed);
        if (period < 0) {
            period = int16_t(-period);
        }
        voice.Period = uint16_t(period);
        if (voice.Period < voice.PortaTarget) {
            voice.Period = voice.PortaTarget;
            voice.PortaTarget = 0;
        }
    }
    // Glissando sounds the slide in semitones while Period itself slides smoothly.
    const uint16_t sounding =
        Low(voice.GlissFunk) != 0
            ? NotePeriod(voice.Finetune, FindNoteIndex(voice.Finetune, voice.Period))
            : voice.Period;
    SetStepFrom(voice, sounding);
}

void TonePortamento(Voice& voice) {
    if (voice.Param != 0) {
        voice.PortaSpeed = voice.Param;
        voice.Param = 0; // taken once; later ticks and rows slide at the remembered speed
    }
    SlideToNote(voice);
}

void Vibrate(Voice& voice) {
    const uint8_t amplitude = WaveAmplitude(voice.WaveControl, voice.VibratoPos);
    const uint16_t delta = uint16_t((amplitude * Low(voice.VibratoCmd)) >> 7);
    // Quirk: 16-bit arithmetic, so below a tiny period the result wraps to a very low pitch.
    const uint16_t sounding = (voice.VibratoPos & 0x80) == 0 ? uint16_t(voice.Period + delta)
                                                             : uint16_t(voice.Period - delta);
    if (sounding == 0) {
        voice.Step = 0; // Quirk: no pitch at all; the waveform does not move on either
        return;
    }
    SetStepFrom(voice, sounding);
    voice.VibratoPos = uint8_t(voice.VibratoPos + WaveAdvance(voice.VibratoCmd));
}

void Vibrato(Voice& voice) {
    RememberWaveCommand(voice.VibratoCmd, voice.Param);
    Vibrate(voice);
}

void VolumeSlide(Voice& voice) {
    // Quirk: the up nibble wins when both are set.
    if (High(voice.Param) != 0) {
        SetBaseVolume(voice, voice.BaseVolume + High(voice.Param));
    } else {
        SetBaseVolume(voice, voice.BaseVolume - Low(voice.Param));
    }
}

void TonePortamentoVolumeSlide(Voice& voice) {
    SlideToNote(voice);
    VolumeSlide(voice);
}

void VibratoVolumeSlide(Voice& voice) {
    Vibrate(voice);
    VolumeSlide(voice);
}

void Tremolo(Voice& voice) {
    RememberWaveCommand(voice.TremoloCmd, voice.Param);
    const uint8_t amplitude = WaveAmplitude(voice.WaveControl >> 4, voice.TremoloPos);
    const int delta = (amplitude * Low(voice.TremoloCmd)) >> 6;
    // Only the sounding volume moves; the note's volume stays where it was.
    const int volume =
        (voice.TremoloPos & 0x80) == 0 ? voice.BaseVolume + delta : voice.BaseVolume - delta;
    voice.Volume = uint8_t(std::clamp(volume, 0, int(MaxVolume)));
    voice.TremoloPos = uint8_t(voice.TremoloPos + WaveAdvance(voice.TremoloCmd));
}

void SampleOffset(Voice& voice) {
    if (voice.Param != 0) {
        voice.OffsetMemory = voice.Param;
    }
    const uint32_t offset = uint32_t(voice.OffsetMemory) * 256;
    if (offset < voice.PlayEnd) {
        voice.Position = uint16_t(offset);
    } else if (voice.LoopEnd != 0) {
        // Quirk: past the end of a looping sample the note goes on with its loop from the loop
        // start; a play end of 1 there made the mixer hold the byte at the loop start.
        voice.Position = voice.LoopStart;
    } else {
        voice.PlayEnd = 1; // past the end: the note ends at once
    }
}

void SetVolume(Voice& voice) {
    SetBaseVolume(voice, voice.Param);
}

void SetSpeed(Voice& voice) {
    // Quirk: there is no tempo command, so 0 and values above 31 change nothing.
    // Setting the countdown too makes the new speed count from this row.
    if (voice.Param >= 1 && voice.Param <= 31) {
        Player.Speed = Player.TickCountdown = voice.Param;
    }
    voice.Command = 0;
    voice.Param = 0;
}

// Handlers of command E ---------------------------------------------------------------------

void FinePortamentoUp(Voice& voice) {
    SlidePeriodUp(voice, Low(voice.Param));
}
void FinePortamentoDown(Voice& voice) {
    SlidePeriodDown(voice, Low(voice.Param));
}
void FineVolumeUp(Voice& voice) {
    SetBaseVolume(voice, voice.BaseVolume + Low(voice.Param));
}
void FineVolumeDown(Voice& voice) {
    SetBaseVolume(voice, voice.BaseVolume - Low(voice.Param));
}

void SetGlissando(Voice& voice) {
    voice.GlissFunk = uint8_t((voice.GlissFunk & 0xF0) | Low(voice.Param));
}

void SetVibratoWaveform(Voice& voice) {
    voice.WaveControl = uint8_t((voice.WaveControl & 0xF0) | Low(voice.Param));
}

void SetTremoloWaveform(Voice& voice) {
    voice.WaveControl = uint8_t((voice.WaveControl & 0x0F) | Low(voice.Param) << 4);
}

void SetFinetune(Voice& voice) {
    voice.Finetune = Low(voice.Param);
}

void PatternLoop(Voice& voice) {
    const uint8_t repeats = Low(voice.Param);
    if (repeats == 0) {
        voice.LoopRow = RowJustReadIndex();
        return;
    }
    if (voice.LoopCount == 0) {
        voice.LoopCount = repeats;
    } else if (--voice.LoopCount == 0) {
        return; // the last repeat has been played
    }
    JumpToLoopRow(voice.LoopRow);
}

void Retrigger(Voice& voice) {
    const uint8_t interval = Low(voice.Param);
    if (interval == 0) {
        return;
    }
    const uint8_t tick = TickInRow();
    // On the row tick a note just triggered has restarted already (it left both at 0).
    const bool restart =
        tick == 0 ? voice.Position != 0 && voice.PosFraction != 0 : tick % interval == 0;
    if (restart) {
        voice.Position = 0;
        voice.PosFraction = 0;
    }
}

void NoteCut(Voice& voice) {
    if (TickInRow() == Low(voice.Param)) {
        SetBaseVolume(voice, 0);
    }
}

void NoteDelay(Voice& voice) {
    if (TickInRow() != Low(voice.Param)) {
        voice.Volume = 0; // Quirk: silent until the note starts; never, when the delay is >= Speed
        return;
    }
    voice.Volume = voice.BaseVolume;
    voice.Position = 0;
    voice.PosFraction = 0;
    voice.Command = 0;
    voice.Param = 0;
    SetStepFrom(voice, voice.Period);
}

void PatternDelay(Voice& voice) {
    // Quirk: only the first delay of a row counts; the row then lasts y + 1 row periods.
    if (OnRowTick() && Player.PatternDelay == 0) {
        Player.PatternDelay = uint8_t(Low(voice.Param) + 1);
    }
}

void InvertLoop(Voice& voice) {
    if (!OnRowTick()) {
        return;
    }
    voice.GlissFunk = uint8_t((voice.GlissFunk & 0x0F) | Low(voice.Param) << 4);
    if (Low(voice.Param) != 0) {
        InvertLoopStep(voice); // Quirk: one more than the step every tick begins with
    }
}

// Quirk: the fine slides (E1x, E2x, EAx, EBx) sit only in the row-tick column, so the extra
// row periods of a pattern delay do not repeat them.
// The other sub-commands act in both columns and test the tick themselves.
// Quirk: the pattern loop (E6x) is in the row-tick column only, so it acts once per row: acting
// again in the extra row periods of a delayed row re-armed the loop and the song never ended.
constexpr std::array<EffectHandler, 16> ExtendedRowTickHandlers = {
    Nothing,            // E0x
    FinePortamentoUp,   // E1x
    FinePortamentoDown, // E2x
    SetGlissando,       // E3x
    SetVibratoWaveform, // E4x
    SetFinetune,        // E5x
    PatternLoop,        // E6x
    SetTremoloWaveform, // E7x
    Nothing,            // E8x
    Retrigger,          // E9x
    FineVolumeUp,       // EAx
    FineVolumeDown,     // EBx
    NoteCut,            // ECx
    NoteDelay,          // EDx
    PatternDelay,       // EEx
    InvertLoop,         // EFx
};

constexpr std::array<EffectHandler, 16> ExtendedOtherTickHandlers = {
    Nothing,            // E0x
    Nothing,            // E1x
    Nothing,            // E2x
    SetGlissando,       // E3x
    SetVibratoWaveform, // E4x
    SetFinetune,        // E5x
    Nothing,            // E6x
    SetTremoloWaveform, // E7x
    Nothing,            // E8x
    Retrigger,          // E9x
    Nothing,            // EAx
    Nothing,            // EBx
    NoteCut,            // ECx
    NoteDelay,          // EDx
    PatternDelay,       // EEx
    InvertLoop,         // EFx
};

void ExtendedRowTick(Voice& voice) {
    ExtendedRowTickHandlers[High(voice.Param)](voice);
}
void ExtendedOtherTick(Voice& voice) {
    ExtendedOtherTickHandlers[High(voice.Param)](voice);
}

// By command 0..15.
constexpr std::array<EffectHandler, 16> RowTickHandlers = {
    Nothing,         // 0 arpeggio
    Nothing,         // 1 portamento up
    Nothing,         // 2 portamento down
    Nothing,         // 3 tone portamento (ReadRow sets the target)
    Nothing,         // 4 vibrato
    Nothing,         // 5 tone portamento + volume slide (as 3)
    Nothing,         // 6 vibrato + volume slide
    Nothing,         // 7 tremolo
    Nothing,         // 8
    SampleOffset,    // 9 sample offset
    Nothing,         // A volume slide
    PositionJump,    // B position jump
    SetVolume,       // C set volume
    PatternBreak,    // D pattern break
    ExtendedRowTick, // E extended
    SetSpeed,        // F set speed
};

constexpr std::array<EffectHandler, 16> OtherTickHandlers = {
    Arpeggio,                  // 0 arpeggio
    PortamentoUp,              // 1 portamento up
    PortamentoDown,            // 2 portamento down
    TonePortamento,            // 3 tone portamento (ReadRow sets the target)
    Vibrato,                   // 4 vibrato
    TonePortamentoVolumeSlide, // 5 tone portamento + volume slide (as 3)
    VibratoVolumeSlide,        // 6 vibrato + volume slide
    Tremolo,                   // 7 tremolo
    Nothing,                   // 8
    Nothing,                   // 9 sample offset
    VolumeSlide,               // A volume slide
    Nothing,                   // B position jump
    Nothing,                   // C set volume
    Nothing,                   // D pattern break
    ExtendedOtherTick,         // E extended
    Nothing,                   // F set speed
};

} // namespace

void RunRowTickEffects(Voice& voice) {
    InvertLoopStep(voice);
    RowTickHandlers[voice.Command & 0x0F](voice);
}

void RunOtherTickEffects(Voice& voice) {
    InvertLoopStep(voice);
    OtherTickHandlers[voice.Command & 0x0F](voice);
}

void SetPortaTarget(Voice& voice, uint16_t period) {
    int note = FindNoteIndex(voice.Finetune, period);
    // Quirk: a negative finetune's row starts a note lower, so the same period finds the note
    // above.
    if (voice.Finetune >= 8 && note != 0) {
        --note;
    }
    voice.PortaTarget = NotePeriod(voice.Finetune, note);
    if (voice.Period < voice.PortaTarget) {
        voice.PortaRising = 1;
    } else if (voice.Period > voice.PortaTarget) {
        voice.PortaRising = 0;
    } else {
        voice.PortaTarget = 0; // already there: no slide
    }
}

void InvertLoopStep(Voice& voice) {
    if (voice.SampleData == nullptr) {
        return;
    }
    const uint8_t speed = High(voice.GlissFunk);
    if (speed == 0) {
        return;
    }
    voice.FunkAccumulator = uint8_t(voice.FunkAccumulator + FunkTable[speed]); // wraps
    if ((voice.FunkAccumulator & 0x80) == 0) {
        return;
    }
    voice.FunkAccumulator = 0;
    // Quirk: the loop end is exclusive, yet the walk steps onto it too before it returns to
    // LoopStart, and a sample that does not loop (LoopEnd 0) inverts the byte at LoopStart over
    // and over.
    uint32_t next = uint32_t(voice.InvertPos) + 1;
    if (next > voice.LoopEnd) {
        next = voice.LoopStart;
    }
    voice.InvertPos = uint16_t(next);
    // Quirk: where the data ends at the loop end, the step onto it inverts nothing, so the walk
    // keeps its cadence without touching a byte beyond the sample. The loaded sample itself
    // changes, so the inverted bytes stay for every later note.
    if (next < voice.SampleSize) {
        voice.SampleData[next] = int8_t(~voice.SampleData[next]);
    }
}
