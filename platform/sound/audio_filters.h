#pragma once
// Two small filters of the sound path: the second-order low-pass that stands for the Sound
// Blaster Pro's output filter, and the coupling capacitor at the amplifier's input, which keeps
// the steady level of an output (a parallel-port DAC at rest, the speaker's mean duty) off the
// host's sound device, as every real amplifier does.

#include <array>
#include <cstddef>
#include <cstdint>

// A Butterworth low-pass of second order (a biquad), one per side.
struct LowPassFilter {
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    std::array<std::array<double, 2>, 2> State{}; // [side][delay]
};

void ConfigureLowPass(LowPassFilter& filter, double cornerHz, uint32_t rate);
float FilterLowPass(LowPassFilter& filter, int side, float input);
// As if the side's input had rested at `level` for ever.
void PrimeLowPass(LowPassFilter& filter, int side, float level);

// A first-order high-pass with its corner far below hearing (OutputCouplingHz).
constexpr double OutputCouplingHz = 5.0;

struct OutputCoupling {
    float Pole = 0;
    std::array<float, 2> PreviousInput{};
    std::array<float, 2> PreviousOutput{};
};

// Starts discharged: as if the input had been silent so far.
void ConfigureOutputCoupling(OutputCoupling& coupling, uint32_t rate);
// As if the input had rested at these levels for ever, so joining a running output makes no
// click.
void ChargeOutputCoupling(OutputCoupling& coupling, float left, float right);
// Filters interleaved stereo frames in place.
void CoupleOutput(OutputCoupling& coupling, float* frames, size_t frameCount);
