#include "engine/mixer.h"

#include <algorithm>

#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/sound_blaster_config.h"

namespace {

void ClearColumn(int16_t* column, int from, int frames) {
    for (int i = from; i < frames; ++i) {
        column[i * MixGroupWords] = 0;
    }
}

// One voice into one column (stride of a group). The position is kept as a 24-bit value,
// 16 bits of bytes over 8 bits of fraction, so one add advances both with the carry.
void MixColumn(Voice& voice, int16_t* column, int frames) {
    // Quirk: every offset stays within the bytes that exist, even for descriptions that claim
    // more (see TakeSample); for a well-formed voice the ends below are exactly PlayEnd and
    // LoopStart.
    const uint16_t end = std::min(voice.PlayEnd, voice.SampleSize);
    const bool loops = voice.LoopEnd != 0 && voice.LoopStart < voice.SampleSize;
    const int8_t* data = voice.SampleData;
    const uint32_t endPos = uint32_t{end} << 8;
    const uint32_t loopPos = uint32_t{voice.LoopStart} << 8;
    const uint32_t step = voice.Step;
    const int volume = voice.Volume;
    uint32_t pos = (uint32_t{voice.Position} << 8) | voice.PosFraction;

    int i = 0;
    while (i < frames) {
        if (pos >= endPos) {
            if (!loops) {
                break; // the note has ended; the position stays at or past the end
            }
            // Quirk: back to the loop start exactly: the overshoot is dropped, the fraction kept.
            pos = loopPos | (pos & 0xFF);
        }
        // The samples that can be fetched before the end comes round again are fetched without
        // testing each one.
        // Quirk: a loop start at or beyond the end still sounds one sample, as a fetch after the
        // restart is never tested.
        uint32_t run = uint32_t(frames - i);
        if (pos >= endPos) {
            run = 1;
        } else if (step != 0) {
            run = std::min(run, (endPos - pos + step - 1) / step);
        }
#pragma GCC unroll 4
        for (const int stop = i + int(run); i < stop; ++i) {
            column[i * MixGroupWords] = int16_t(data[pos >> 8] * volume);
            pos += step;
        }
        pos &= 0xFFFFFF; // Quirk: the byte position wraps at 16 bits, the width of Position
    }
    ClearColumn(column, i, frames);
    voice.Position = uint16_t(pos >> 8);
    voice.PosFraction = uint8_t(pos);
}

// The high byte of a 16-bit value with its top bit inverted: signed to unsigned 8-bit.
inline uint8_t ToUnsignedByte(int16_t word) {
    return uint8_t((word >> 8) + 128);
}

// Quirk: every combine adds the voices' products in 16 bits and lets the sum wrap, never
// clipped, so a mix that overflows turns over instead of being limited.
void CombineMono8(const int16_t* g, uint8_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords) {
        const int16_t s = int16_t(g[0] + g[1] + g[2] + g[3]); // wraps, never clipped
        out[i] = ToUnsignedByte(s);
    }
}

void CombineMono16(const int16_t* g, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords) {
        out[i] = int16_t(g[0] + g[1] + g[2] + g[3]);
    }
}

// Left is voices 0 and 3, right voices 1 and 2.
inline int16_t LeftSum(const int16_t* g) {
    return int16_t(g[0] + g[3]);
}
inline int16_t RightSum(const int16_t* g) {
    return int16_t(g[1] + g[2]);
}

void CombineStereo16(const int16_t* g, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords, out += 2) {
        out[0] = int16_t(2 * LeftSum(g));
        out[1] = int16_t(2 * RightSum(g));
    }
}

// Three quarters of one side and a quarter of the other, as loud as the unmixed 2L and 2R.
// Quirk: the shifts halve rounding toward minus infinity, not to nearest.
void CombineStereo16Mixed(const int16_t* g, int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords, out += 2) {
        const int l = LeftSum(g);
        const int r = RightSum(g);
        out[0] = int16_t(l + (l >> 1) + (r >> 1));
        out[1] = int16_t(3 * (r >> 1) + (l >> 1));
    }
}

template <bool LeftFirst> void CombineStereo8(const int16_t* g, uint8_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords, out += 2) {
        const uint8_t left = ToUnsignedByte(int16_t(2 * LeftSum(g)));
        const uint8_t right = ToUnsignedByte(int16_t(2 * RightSum(g)));
        out[0] = LeftFirst ? left : right;
        out[1] = LeftFirst ? right : left;
    }
}

// Each side is moved down by 16384 and taken as unsigned, so that 1.5 x own side + 0.5 x
// other side lands around 32768 and its high byte is the unsigned sample (modulo 65536).
template <bool LeftFirst> void CombineStereo8Mixed(const int16_t* g, uint8_t* out, int frames) {
    for (int i = 0; i < frames; ++i, g += MixGroupWords, out += 2) {
        const uint16_t ul = uint16_t(LeftSum(g) - 16384);
        const uint16_t ur = uint16_t(RightSum(g) - 16384);
        const uint16_t u1 = LeftFirst ? ul : ur;
        const uint16_t u2 = LeftFirst ? ur : ul;
        out[0] = uint8_t(uint16_t(u1 + (u1 >> 1) + (u2 >> 1)) >> 8);
        out[1] = uint8_t(uint16_t(3 * (u2 >> 1) + (u1 >> 1)) >> 8);
    }
}

} // namespace

bool EightBitStereoLeftFirst() {
    // Quirk: every 8-bit stereo device takes the right side first, except the SB Pro on a DSP
    // that plays it through the 16-bit generation's stereo mode, which starts on the left.
    return Player.Device.load() == DeviceSoundBlasterPro && SbConfig.Dsp16Bit;
}

void MixVoices() {
    ChangeBlockParity();
    SoundBlock.PlayHalf = SoundBlock.WriteHalf;
    SoundBlock.PlayPosition = SoundBlock.PlayHalf;
    LatchBlockShape();

    const int frames = SoundBlock.MixFrames;
    for (int v = 0; v < VoiceCount; ++v) {
        Voice& voice = Voices[v];
        int16_t* column = SoundBlock.MixBuffer + v;
        if (voice.SampleData == nullptr || voice.SampleSize == 0 ||
            Player.VoiceEnabled[v].load() == 0) {
            ClearColumn(column, 0, frames);
        } else {
            MixColumn(voice, column, frames);
        }
    }
}

void CombineVoices() {
    SoundBlock.WriteHalf =
        SoundBlock.WriteHalf == SoundBlock.Half1 ? SoundBlock.MixHalf2 : SoundBlock.Half1;

    const int frames = SoundBlock.MixFrames;
    const int16_t* groups = SoundBlock.MixBuffer;
    uint8_t* out = SoundBlock.OutputArea + SoundBlock.WriteHalf;
    // The wide forms' halves start at even offsets of word storage (BlockLength x 2 or x 4).
    int16_t* outWords = reinterpret_cast<int16_t*>(out);
    const bool mixing = Player.StereoMixing.load() != 0;

    if (!Player.StereoOutput) {
        if (Player.WideOutput) {
            CombineMono16(groups, outWords, frames);
        } else {
            CombineMono8(groups, out, frames);
        }
    } else if (Player.WideOutput) {
        if (mixing) {
            CombineStereo16Mixed(groups, outWords, frames);
        } else {
            CombineStereo16(groups, outWords, frames);
        }
    } else {
        const bool leftFirst = EightBitStereoLeftFirst();
        if (mixing) {
            if (leftFirst) {
                CombineStereo8Mixed<true>(groups, out, frames);
            } else {
                CombineStereo8Mixed<false>(groups, out, frames);
            }
        } else if (leftFirst) {
            CombineStereo8<true>(groups, out, frames);
        } else {
            CombineStereo8<false>(groups, out, frames);
        }
    }
}
