#pragma once
// Band-limited rate conversion of a stereo stream, from the analog stage's rate to the host's:
// a polyphase FIR whose prototype is a Kaiser-windowed sinc. Everything the host rate cannot
// carry is removed before it could fold back: the stop band begins at half the lower of the two
// rates and is at least ResamplerStopBandDb down; the pass band reaches ResamplerPassFraction of
// that half (21.6 kHz at 48 kHz) with less than 0.01 dB of ripple. Each phase's taps add up to
// exactly 1, so a steady level passes unchanged.
//
// The stream is continuous across calls (the filter keeps its history), and the output keeps
// count with the input: after K input frames in all, exactly ceil(K x out / in) output frames
// have come out, each delayed by half the filter's length.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr double ResamplerStopBandDb = 80.0;
constexpr double ResamplerPassFraction = 0.9;
// The rate ratio, reduced, may need at most this many phases (the number of output frames
// after which the pattern of input positions repeats).
constexpr uint32_t ResamplerMostPhases = 1024;

struct Resampler {
    uint32_t InRate = 0, OutRate = 0;
    // Output frame n sits at input position n x Advance / Phases.
    uint32_t Phases = 1, Advance = 1;
    uint32_t Taps = 0;
    std::vector<float> Coefficients; // Phases rows of Taps, each tap twice (left, right)
    // Input frames (interleaved left, right) from the oldest the next output needs.
    std::vector<float> History;
    size_t Base = 0;    // the newest input frame the next output uses, counted in History
    uint32_t Phase = 0; // the next output's position past Base, in 1/Phases of a frame
};

// Designs the filter for a conversion and starts a silent stream. False (and the resampler
// unusable) for a rate of 0 or a ratio that needs more than ResamplerMostPhases phases.
bool ConfigureResampler(Resampler& resampler, uint32_t inRate, uint32_t outRate);

// Before any input: the stream is taken to have held this level so far (silence otherwise), so
// joining a signal that rests at a level makes no step.
void PrimeResampler(Resampler& resampler, float left, float right);

// Takes interleaved stereo input frames and appends the output frames they complete; returns
// how many were appended.
size_t ResampleStereo(Resampler& resampler, std::span<const float> input,
                      std::vector<float>& output);
