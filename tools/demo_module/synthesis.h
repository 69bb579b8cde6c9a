#pragma once
// The demo's instruments, synthesised sample by sample. Every routine is deterministic: the
// noise comes from a fixed-seed generator, so each run yields the same bytes.
//
// A sample is tuned for the note it is written at: a waveform whose cycle is N bytes sounds at
// PlaybackRate(note) / N hertz, so a 32-byte cycle played as C-2 is middle C.

#include <cstdint>
#include <vector>

struct SynthSample {
    std::vector<int8_t> Data; // even length
    uint32_t LoopStart = 0;   // bytes
    uint32_t LoopLength = 0;  // bytes; 0 = plays once
};

// Sine with a falling pitch and a short click; played as C-2.
SynthSample SynthesizeKick();
// Tuned body under a burst of noise; played as C-3.
SynthSample SynthesizeSnare();
// Metallic partials and noise, high-passed, with a long open decay that note cuts shorten;
// played as C-3.
SynthSample SynthesizeHiHat();
// Pulse wave whose brightness closes over the first cycles, then a looped cycle of 64 bytes.
SynthSample SynthesizeBass();
// Three slightly detuned band-limited saws, cycle 32 bytes, looped.
SynthSample SynthesizeLead();
// A whole chord in one sample: three chord tones in just intonation, each doubled with a
// detuned copy, faded in and then looped; the root's cycle is 32 bytes. `minor` chooses
// 10:12:15 instead of 4:5:6.
SynthSample SynthesizeChordPad(bool minor);
// Karplus-Strong plucked string with a 32-byte delay line, played once.
SynthSample SynthesizePluck();
// A bare square wave of 32 bytes, looped, for arpeggios and for the invert loop, which walks
// through it byte by byte.
SynthSample SynthesizeChipSquare();
