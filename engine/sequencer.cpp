#include "engine/sequencer.h"

#include <algorithm>
#include <span>

#include "engine/effects.h"
#include "engine/period_table.h"
#include "engine/player_state.h"
#include "modules/module.h"

namespace {

constexpr uint8_t StartSpeed = 6;
constexpr uint8_t MaxVolume = 64;
constexpr uint8_t HighestRow = PatternRows - 1;
constexpr uint32_t RowInPatternMask = PatternSize - 1;

// The song length noted when the song starts.
// Quirk: the order list has 128 entries, so a header that claims more plays the 128 there are.
uint8_t SongLengthPlayed = 0;
// Address of the row last read.
// Quirk: pattern loops return within its pattern even when a break on the same row has already
// moved RowAddress on.
uint32_t RowJustRead = 0;

uint32_t PatternStart(uint8_t orderPos) {
    return uint32_t(LoadedModule.Orders[orderPos]) * PatternSize;
}

// Takes sample `index` (0-based) into the voice.
// Quirk: the description is trusted only as far as the sample's bytes exist, as a module kept
// after a load error may have unconverted or lying descriptions, and the mixer reads at
// PlayEnd-bounded positions and jumps to LoopStart without further checks.
void TakeSample(Voice& voice, uint8_t index) {
    const SampleHeader& header = LoadedModule.Samples[index];
    const std::span<int8_t> data = MutableSampleData(index);
    const uint16_t size = uint16_t(std::min<size_t>(data.size(), UINT16_MAX));

    voice.SampleIndex = index;
    voice.SampleData = data.empty() ? nullptr : data.data();
    voice.SampleSize = size;
    // Quirk: a header louder than 64 plays at full volume, as the mixer's volume arithmetic is
    // sized for 0..64.
    voice.Volume = voice.BaseVolume = std::min(header.Volume, MaxVolume);
    voice.Finetune = header.Finetune & 0x0F;

    uint16_t loopStart = header.LoopStart;
    uint16_t loopEnd = std::min(header.LoopEnd, size);
    if (loopEnd != 0 && loopStart >= loopEnd) {
        loopEnd = 0; // Quirk: starts at or past its end, or past the data: plays once
    }
    if (loopStart >= size) {
        loopStart = 0; // Quirk: the invert loop still works at LoopStart when nothing loops
    }
    voice.LoopStart = loopStart;
    voice.InvertPos = loopStart;
    voice.LoopEnd = loopEnd;
    voice.PlayEnd = loopEnd != 0 ? loopEnd : std::min(header.Length, size);
}

void ReadPatternRow() {
    PlayerState& player = Player;
    RowJustRead = player.RowAddress;
    // Quirk: a pattern that was never loaded reads as empty cells.
    const std::span<const uint8_t> row = PatternRow(
        int(RowJustRead / PatternSize), int((RowJustRead & RowInPatternMask) / RowBytes));
    for (int v = 0; v < VoiceCount; ++v) {
        ReadRow(Voices[v], row.empty() ? Cell{} : DecodeCell(row.data() + v * CellBytes));
    }
}

// Quirk: a delayed row holds RowAddress (and a jump taken on it) until its last row period
// ends, instead of stepping past it and back at every period: stepping back from row 0 looked
// like leaving row 63 and skipped the pattern, and a jump's target row was stepped over. So a
// delayed row lasts (y + 1) x Speed ticks whatever else it holds, as the timing scan counts it.
void AdvanceRow() {
    PlayerState& player = Player;
    if (player.PatternDelay != 0) {
        --player.PatternDelay;
        if (player.PatternDelay != 0) {
            return; // the delayed row lasts another row period
        }
    }
    if (player.JumpPending != 0) {
        player.JumpPending = 0; // the jump has placed RowAddress already
        return;
    }
    player.RowAddress += RowBytes;
    if ((player.RowAddress & RowInPatternMask) == 0) {
        NextPosition(); // row 63 was left
    }
}

} // namespace

Cell DecodeCell(const uint8_t* bytes) {
    // Quirk: only bit 4 of the first byte belongs to the sample number; bits 5..7 are ignored.
    return Cell{
        .Sample = uint8_t((bytes[0] & 0x10) | bytes[2] >> 4),
        .Period = uint16_t((bytes[0] & 0x0F) << 8 | bytes[1]),
        .Command = uint8_t(bytes[2] & 0x0F),
        .Param = bytes[3],
    };
}

uint16_t PeriodToStep(uint16_t period) {
    if (period == 0) {
        return 0;
    }
    const uint32_t constant = Player.StepConstant;
    const uint32_t quotient = constant / period;
    const uint32_t remainder = constant % period;
    // Quirk: rounded to nearest with halves up, not truncated.
    const uint32_t step = 2 * remainder >= period ? quotient + 1 : quotient;
    // Quirk: the step is 8.8 bits wide, so a faster one is held at the fastest that fits rather
    // than wrapped.
    return uint16_t(std::min<uint32_t>(step, UINT16_MAX));
}

void ResetSongState() {
    PlayerState& player = Player;
    player.SongEnded = 0;
    player.Speed = StartSpeed;
    player.TickCountdown = StartSpeed;
    player.TickCounter = 0;
    player.JumpPending = 0;
    player.PatternDelay = 0;
    Voices.fill(Voice{});
    for (std::atomic<uint8_t>& enabled : player.VoiceEnabled) {
        enabled = 1;
    }
    player.OrderPos = 0;
    SongLengthPlayed = std::min<uint8_t>(LoadedModule.SongLength, OrderEntries);
    player.RowAddress = PatternStart(0);
    RowJustRead = player.RowAddress;
}

void PlayerTick() {
    PlayerState& player = Player;
    if (--player.TickCountdown != 0) {
        for (Voice& voice : Voices) {
            RunOtherTickEffects(voice);
        }
        return;
    }
    // The row tick; effects recognise it by TickCountdown = Speed.
    player.TickCountdown = player.Speed;
    if (player.PatternDelay != 0) {
        // An extra period of a delayed row: nothing is read, the other-ticks effects run.
        for (Voice& voice : Voices) {
            RunOtherTickEffects(voice);
        }
    } else {
        ReadPatternRow();
        for (Voice& voice : Voices) {
            RunRowTickEffects(voice);
        }
    }
    AdvanceRow();
}

void ReadRow(Voice& voice, const Cell& cell) {
    if (cell.Sample != 0) {
        TakeSample(voice, uint8_t(cell.Sample - 1));
    }
    // Quirk: position is left alone, so a sample number without a note switches the sounding
    // voice.
    voice.Command = cell.Command;
    voice.Param = cell.Param;
    if (cell.Period == 0) {
        return;
    }

    const auto command = EffectCommand(cell.Command);
    const auto extended = ExtendedCommand(cell.Param >> 4);
    if (command == EffectCommand::Extended && extended == ExtendedCommand::SetFinetune) {
        voice.Finetune = cell.Param & 0x0F; // the note below plays in the new finetune
    } else if (command == EffectCommand::TonePortamento ||
               command == EffectCommand::TonePortamentoVolumeSlide) {
        SetPortaTarget(voice, cell.Period); // the note becomes a target, not a new note
        return;
    } else if (command == EffectCommand::SampleOffset) {
        // Quirk: run once now as well; the run with the other voices after the row sets the
        // position that sounds.
        RunRowTickEffects(voice);
    }

    voice.Position = 0;
    voice.PosFraction = 0;
    voice.Period = voice.Finetune == 0 ? cell.Period
                                       : PeriodTable[voice.Finetune][FindNoteIndex(0, cell.Period)];
    if (command == EffectCommand::Extended && extended == ExtendedCommand::NoteDelay) {
        return; // the note delay computes the step when the note starts
    }
    if ((voice.WaveControl & KeepVibratoPosition) == 0) {
        voice.VibratoPos = 0;
    }
    if ((voice.WaveControl & KeepTremoloPosition) == 0) {
        voice.TremoloPos = 0;
    }
    voice.Step = PeriodToStep(voice.Period);
    voice.PosFraction = 0;
}

void NextPosition() {
    PlayerState& player = Player;
    ++player.OrderPos; // Quirk: 8 bits, so a jump to position 0 arrives here from 255
    if (player.OrderPos >= SongLengthPlayed) {
        if (player.LoopSong == 0) {
            // The song's total; its sign bit may be set, as the timing scan stores it.
            player.TickCounter = uint32_t(PositionTicks[SongLengthPlayed]);
            player.SongEnded = 1;
            return;
        }
        player.OrderPos = 0; // Quirk: the module's restart byte is not used
    }
    player.TickCounter = uint32_t(PositionTicks[player.OrderPos]);
    player.RowAddress = PatternStart(player.OrderPos);
}

void SkipToNextPosition() {
    NextPosition();
}

void SkipToPreviousPosition() {
    PlayerState& player = Player;
    // Quirk: two back and one forward; at position 0 one back wraps to 255 and forward to 0
    // again, which restarts the position.
    player.OrderPos = uint8_t(player.OrderPos - (player.OrderPos == 0 ? 1 : 2));
    NextPosition();
}

void PositionJump(Voice& voice) {
    PlayerState& player = Player;
    // Quirk: only the first Bxx or Dxx of a row jumps; later ones on the same row are ignored.
    if (player.JumpPending != 0) {
        return;
    }
    // Quirk: the timing scan marks the jump with which the song ends by the sign of the entry
    // after its position; without either option that jump ends the song, and is still taken.
    const int following = player.OrderPos + 1;
    if (following < PositionTicksEntries && PositionTicks[following] < 0 &&
        player.AllowBackwardJumps == 0 && player.LoopSong == 0) {
        player.SongEnded = 1;
    }
    player.OrderPos = uint8_t(voice.Param - 1); // NextPosition adds the 1 back
    NextPosition();
    voice.Command = 0;
    voice.Param = 0;
    player.JumpPending = 1;
}

void PatternBreak(Voice& voice) {
    PlayerState& player = Player;
    if (player.JumpPending != 0) {
        return;
    }
    NextPosition();
    // Quirk: the parameter is a plain row number, and beyond the last row no jump is marked, so
    // this tick's advance still moves one row on and the next position starts at its row 1.
    if (voice.Param <= HighestRow) {
        player.RowAddress += uint32_t(voice.Param) * RowBytes;
        player.JumpPending = 1;
    }
}

void JumpToLoopRow(uint16_t loopRow) {
    PlayerState& player = Player;
    // Quirk: an E6x jump overrides an earlier jump on the same row, as JumpPending is not tested.
    player.RowAddress =
        (RowJustRead & ~RowInPatternMask) + uint32_t(loopRow & HighestRow) * RowBytes;
    player.JumpPending = 1;
}

uint16_t RowJustReadIndex() {
    return uint16_t((RowJustRead & RowInPatternMask) / RowBytes);
}
