#pragma once
// The effect commands of pattern cells. Each tick, for voices 0..3 in order, the sequencer runs
// the voice's invert-loop step and then one handler chosen by the voice's Command: from the
// row-tick column on the tick that reads a row, from the other-ticks column on every other tick
// (the row ticks of a pattern delay's extra periods included).

#include <cstdint>

#include "engine/voice.h"

enum class EffectCommand : uint8_t {
    Arpeggio = 0,
    PortamentoUp = 1,
    PortamentoDown = 2,
    TonePortamento = 3,
    Vibrato = 4,
    TonePortamentoVolumeSlide = 5,
    VibratoVolumeSlide = 6,
    Tremolo = 7,
    Unused = 8,
    SampleOffset = 9,
    VolumeSlide = 10,
    PositionJump = 11,
    SetVolume = 12,
    PatternBreak = 13,
    Extended = 14,
    SetSpeed = 15,
};

// Command E: the parameter's high nibble selects one of these, its low nibble is the value.
enum class ExtendedCommand : uint8_t {
    Unused0 = 0,
    FinePortamentoUp = 1,
    FinePortamentoDown = 2,
    Glissando = 3,
    VibratoWaveform = 4,
    SetFinetune = 5,
    PatternLoop = 6,
    TremoloWaveform = 7,
    Unused8 = 8,
    Retrigger = 9,
    FineVolumeUp = 10,
    FineVolumeDown = 11,
    NoteCut = 12,
    NoteDelay = 13,
    PatternDelay = 14,
    InvertLoop = 15,
};

// WaveControl: bits 0-1 vibrato waveform, bits 4-5 tremolo waveform; with these bits set a new
// note keeps the waveform's position.
constexpr uint8_t KeepVibratoPosition = 0x04;
constexpr uint8_t KeepTremoloPosition = 0x40;

// The invert-loop step, then the handler of the voice's command.
void RunRowTickEffects(Voice& voice);
void RunOtherTickEffects(Voice& voice);

// Tone-portamento target from a cell's period (commands 3 and 5 with a note).
void SetPortaTarget(Voice& voice, uint16_t period);

// Inverts the next byte of the voice's loop whenever its accumulator passes 128; changes the
// loaded sample itself.
void InvertLoopStep(Voice& voice);
