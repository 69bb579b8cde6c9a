#pragma once
// Band-limited rate conversion of a stereo stream: a polyphase FIR whose prototype is a
// Kaiser-windowed sinc. A design says how sharp it is: its stop band is at least StopBandDb
// down and its pass band reaches PassFraction of half the lower of the two rates with less than
// 0.01 dB of ripple. Each phase's taps add up to exactly 1, so a steady level passes unchanged.
//
// A ratio that reduces to at most ResamplerMostPhases phases gets a row of taps for every
// phase; any other ratio (a device's odd rate to 44,100 Hz, say) gets ResamplerTablePhases
// evenly spaced rows, and each output blends the two rows beside its position.
//
// The stream is continuous across calls (the filter keeps its history), and the output keeps
// count with the input: after K input frames in all, exactly ceil(K x out / in) output frames
// have come out, each delayed by the filter's delay (Delay) unless the stream
// was started centred.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct ResamplerDesign {
    double StopBandDb = 80.0;
    double PassFraction = 0.9;
    // Where the stop band begins. False: at half the lower rate, so nothing the lower rate cannot
    // carry is left. True: where a tone would fold back onto the pass band's edge (the lower
    // rate less the edge), so what folds lands between the pass band and half the lower rate,
    // and the filter is about half as long.
    bool AliasFreePassBand = false;
};

// The sound path to the host: 21.6 kHz of flat pass band at 48 kHz, 80 dB below it.
constexpr ResamplerDesign HostResampling{};

constexpr uint32_t ResamplerMostPhases = 1024;
constexpr uint32_t ResamplerTablePhases = 256;

struct Resampler {
    uint32_t InRate = 0, OutRate = 0;
    // Output frame n sits at input position n x Advance / Phases past the first.
    uint32_t Phases = 1, Advance = 1;
    uint32_t Taps = 0;
    uint32_t Delay = 0; // input frames between an input and the output at its position
    // Rows of Taps taps, each tap twice (left, right): Phases rows when every phase has its own,
    // else ResamplerTablePhases + 1 rows from position 0 to 1 that outputs blend.
    std::vector<float> Coefficients;
    bool Blended = false;
    double RowsPerPhase = 0; // of the table, when blended
    // Input frames (interleaved left, right) from the oldest the next output needs.
    std::vector<float> History;
    size_t Base = 0;    // the newest input frame the next output uses, counted in History
    uint32_t Phase = 0; // the next output's position past Base, in 1/Phases of a frame
};

// Designs the filter for a conversion and starts a silent stream. False (and the resampler
// unusable) for a rate of 0.
bool ConfigureResampler(Resampler& resampler, uint32_t inRate, uint32_t outRate,
                        const ResamplerDesign& design = HostResampling);

// Before any input: the stream is taken to have held this level so far (silence otherwise), so
// joining a signal that rests at a level makes no step.
void PrimeResampler(Resampler& resampler, float left, float right);

// Before any input: output frame n is to sit at input position n x in / out itself, without
// the filter's delay (for whole files, whose first frame must stay the first). The first
// output then waits for Delay input frames, and the last ones for as many
// frames after the end (silence, for a stream that ends).
void CentreResampler(Resampler& resampler);

// Takes interleaved stereo input frames and appends the output frames they complete; returns
// how many were appended.
size_t ResampleStereo(Resampler& resampler, std::span<const float> input,
                      std::vector<float>& output);
