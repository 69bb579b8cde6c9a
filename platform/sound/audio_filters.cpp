#include "platform/sound/audio_filters.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace {

// Below anything a 16-bit output can show; flushing keeps decaying state out of the slow
// denormal range during long silences.
constexpr double Negligible = 1e-25;

double Flushed(double value) {
    return std::fabs(value) < Negligible ? 0.0 : value;
}

} // namespace

void ConfigureLowPass(LowPassFilter& filter, double cornerHz, uint32_t rate) {
    // Bilinear transform with the corner prewarped, so it sits where asked at any rate.
    const double k = std::tan(std::numbers::pi * cornerHz / rate);
    const double q = std::numbers::sqrt2 / 2; // Butterworth: maximally flat
    const double norm = 1 / (1 + k / q + k * k);
    filter.B0 = k * k * norm;
    filter.B1 = 2 * filter.B0;
    filter.B2 = filter.B0;
    filter.A1 = 2 * (k * k - 1) * norm;
    filter.A2 = (1 - k / q + k * k) * norm;
    filter.State = {};
}

float FilterLowPass(LowPassFilter& filter, int side, float input) {
    // Transposed direct form II: two state values per side.
    std::array<double, 2>& s = filter.State[side];
    const double x = input;
    const double y = filter.B0 * x + s[0];
    s[0] = Flushed(filter.B1 * x - filter.A1 * y + s[1]);
    s[1] = Flushed(filter.B2 * x - filter.A2 * y);
    return static_cast<float>(y);
}

void PrimeLowPass(LowPassFilter& filter, int side, float level) {
    // The state that makes a steady input come out unchanged (the filter's gain at 0 Hz is 1).
    const double x = level;
    filter.State[side] = {x - filter.B0 * x, filter.B2 * x - filter.A2 * x};
}

void ChargeOutputCoupling(OutputCoupling& coupling, float left, float right) {
    coupling.PreviousInput = {left, right};
    coupling.PreviousOutput = {0, 0};
}

void ConfigureOutputCoupling(OutputCoupling& coupling, uint32_t rate) {
    coupling = OutputCoupling{};
    coupling.Pole = static_cast<float>(std::exp(-2 * std::numbers::pi * OutputCouplingHz / rate));
}

void CoupleOutput(OutputCoupling& coupling, float* frames, size_t frameCount) {
    for (size_t i = 0; i < frameCount; ++i) {
        for (int side = 0; side < 2; ++side) {
            float& sample = frames[2 * i + side];
            const auto output =
                static_cast<float>(Flushed(coupling.Pole * (coupling.PreviousOutput[side] + sample -
                                                            coupling.PreviousInput[side])));
            coupling.PreviousInput[side] = sample;
            coupling.PreviousOutput[side] = output;
            sample = output;
        }
    }
}
