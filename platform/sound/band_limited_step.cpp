#include "platform/sound/band_limited_step.h"

#include "platform/sound/kaiser_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Phases of a sample period the residual is tabulated at; between two, it is interpolated in a
// straight line (the error stays below -115 dB).
constexpr int Phases = 512;
// The Kaiser window's shape: with BlepHalfWidth 6, about 109 dB of stop band.
constexpr double KaiserBeta = 11.0;
// Integration steps per table phase.
constexpr int Substeps = 8;

// The kernel at x samples from its centre: a sinc with its cut-off at half the sample rate,
// under the window.
double Kernel(double x) {
    return Sinc(x) * KaiserWindow(x / BlepHalfWidth, KaiserBeta);
}

// Rows of BlepTaps: row p holds the residual for a lead of p / Phases, the last row (a lead of
// a whole period) the limit the rows approach, for the interpolation.
struct ResidualTable {
    std::vector<float> Rows;

    ResidualTable() {
        // The step: the kernel's running integral, by Simpson's rule on each substep, from
        // -BlepHalfWidth to +BlepHalfWidth, scaled to end at exactly 1.
        const int points = static_cast<int>(BlepTaps) * Phases * Substeps;
        const double dx = 1.0 / (Phases * Substeps);
        std::vector<double> step(static_cast<size_t>(points) + 1);
        for (int i = 1; i <= points; ++i) {
            const double x0 = -BlepHalfWidth + (i - 1) * dx;
            step[static_cast<size_t>(i)] =
                step[static_cast<size_t>(i) - 1] +
                dx / 6 * (Kernel(x0) + 4 * Kernel(x0 + dx / 2) + Kernel(x0 + dx));
        }
        const double total = step.back();
        Rows.resize(static_cast<size_t>(Phases + 1) * BlepTaps);
        for (int p = 0; p <= Phases; ++p) {
            for (size_t k = 0; k < BlepTaps; ++k) {
                // Sample k - BlepHalfWidth after the first one at or after the step sits
                // k - BlepHalfWidth + lead periods after the step.
                const int at = (static_cast<int>(k) * Phases + p) * Substeps;
                const double banded = step[static_cast<size_t>(at)] / total;
                const double plain = static_cast<int>(k) >= BlepHalfWidth ? 1.0 : 0.0;
                Rows[static_cast<size_t>(p) * BlepTaps + k] = static_cast<float>(banded - plain);
            }
        }
    }
};

const ResidualTable& Table() {
    static const ResidualTable table;
    return table;
}

} // namespace

void BlepResidual(double lead, std::array<float, BlepTaps>& out) {
    const double position = std::clamp(lead, 0.0, 1.0) * Phases;
    const int p = std::min(static_cast<int>(position), Phases - 1);
    const auto fraction = static_cast<float>(position - p);
    const float* row = &Table().Rows[static_cast<size_t>(p) * BlepTaps];
    const float* next = row + BlepTaps;
    for (size_t k = 0; k < BlepTaps; ++k) {
        out[k] = row[k] + (next[k] - row[k]) * fraction;
    }
}
