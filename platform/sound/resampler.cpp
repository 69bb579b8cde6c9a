#include "platform/sound/resampler.h"

#include "platform/sound/kaiser_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// The filter's length is a whole number of blocks of this many taps (the design's length with
// zero taps added at the oldest end, which changes nothing it does). A block's products go to
// accumulators of their own, so the compiler can do them side by side in vector registers.
constexpr uint32_t TapBlock = 4;
constexpr uint32_t BlockValues = 2 * TapBlock; // stereo: each tap twice

using StereoSums = std::array<float, BlockValues>; // even: left, odd: right

// One row of taps whose centre lies `shift` input frames (0..1) past the middle of its window,
// towards the newest frame; normalised to a sum of 1 and written twice each from `row` on.
void DesignRow(float* row, uint32_t designTaps, double cutoff, double beta, double shift) {
    const double delay = (designTaps - 1) / 2.0;
    std::vector<double> taps(designTaps);
    double sum = 0;
    for (uint32_t j = 0; j < designTaps; ++j) {
        // Distance of input frame j of the window from the filter's centre.
        const double t = static_cast<double>(j) - delay - shift;
        taps[j] = 2 * cutoff * Sinc(2 * cutoff * t) * KaiserWindow(t / (designTaps / 2.0), beta);
        sum += taps[j];
    }
    for (uint32_t j = 0; j < designTaps; ++j) {
        row[2 * j] = row[2 * j + 1] = static_cast<float>(taps[j] / sum);
    }
}

StereoSums Products(const float* row, const float* in, uint32_t taps) {
    StereoSums sums{};
    for (size_t j = 0; j < size_t{taps} * 2; j += BlockValues) {
        for (size_t k = 0; k < BlockValues; ++k) {
            sums[k] += row[j + k] * in[j + k];
        }
    }
    return sums;
}

float SideSum(const StereoSums& sums, size_t side) {
    float total = 0;
    for (size_t k = side; k < BlockValues; k += 2) {
        total += sums[k];
    }
    return total;
}

} // namespace

bool ConfigureResampler(Resampler& r, uint32_t inRate, uint32_t outRate,
                        const ResamplerDesign& design) {
    r = Resampler{};
    if (inRate == 0 || outRate == 0) {
        return false;
    }
    const uint32_t common = std::gcd(inRate, outRate);
    r.InRate = inRate;
    r.OutRate = outRate;
    r.Phases = outRate / common;
    r.Advance = inRate / common;
    r.Blended = r.Phases > ResamplerMostPhases;
    r.RowsPerPhase = static_cast<double>(ResamplerTablePhases) / r.Phases;

    // All frequencies in cycles per input frame.
    const double lower = std::min(inRate, outRate);
    const double passEdge = design.PassFraction * 0.5 * lower / inRate;
    const double stop = design.AliasFreePassBand ? lower / inRate - passEdge : 0.5 * lower / inRate;
    const double transition = stop - passEdge;
    const double cutoff = stop - transition / 2; // the middle of the transition band
    // Kaiser's estimates for the window's shape and the filter's length.
    const double a = design.StopBandDb;
    const double beta = 0.1102 * (a - 8.7);
    // An odd number, so that the filter's centre falls on an input frame.
    const uint32_t designTaps =
        static_cast<uint32_t>(std::ceil((a - 7.95) / (2.285 * 2 * std::numbers::pi * transition))) /
            2 * 2 +
        1;
    r.Delay = (designTaps - 1) / 2;
    r.Taps = (designTaps + TapBlock - 1) / TapBlock * TapBlock;
    const uint32_t padding = r.Taps - designTaps;

    const uint32_t rows = r.Blended ? ResamplerTablePhases + 1 : r.Phases;
    const uint32_t rowSteps = r.Blended ? ResamplerTablePhases : r.Phases;
    r.Coefficients.assign(size_t{rows} * r.Taps * 2, 0.0f);
    for (uint32_t row = 0; row < rows; ++row) {
        DesignRow(&r.Coefficients[(size_t{row} * r.Taps + padding) * 2], designTaps, cutoff, beta,
                  static_cast<double>(row) / rowSteps);
    }
    r.History.assign(size_t{r.Taps - 1} * 2, 0.0f); // silence before the stream
    r.Base = r.Taps - 1;
    return true;
}

void PrimeResampler(Resampler& r, float left, float right) {
    for (size_t i = 0; i + 1 < r.History.size(); i += 2) {
        r.History[i] = left;
        r.History[i + 1] = right;
    }
}

void CentreResampler(Resampler& r) {
    r.Base += r.Delay;
}

size_t ResampleStereo(Resampler& r, std::span<const float> input, std::vector<float>& output) {
    if (r.Taps == 0) {
        return 0;
    }
    r.History.insert(r.History.end(), input.begin(), input.end());
    const size_t frames = r.History.size() / 2;
    const size_t rowValues = size_t{r.Taps} * 2;
    size_t produced = 0;
    while (r.Base < frames) {
        const float* in = &r.History[(r.Base + 1 - r.Taps) * 2];
        StereoSums sums;
        if (r.Blended) {
            // The output's position between two rows of the table.
            const double position = r.Phase * r.RowsPerPhase;
            const auto first = static_cast<size_t>(position);
            const float weight = static_cast<float>(position - static_cast<double>(first));
            const float* row = &r.Coefficients[first * rowValues];
            sums = Products(row, in, r.Taps);
            const StereoSums next = Products(row + rowValues, in, r.Taps);
            for (size_t k = 0; k < BlockValues; ++k) {
                sums[k] += weight * (next[k] - sums[k]);
            }
        } else {
            sums = Products(&r.Coefficients[r.Phase * rowValues], in, r.Taps);
        }
        output.push_back(SideSum(sums, 0));
        output.push_back(SideSum(sums, 1));
        ++produced;
        r.Phase += r.Advance;
        r.Base += r.Phase / r.Phases;
        r.Phase %= r.Phases;
    }
    // Keep what the next output's window reaches back to.
    const size_t keepFrom = std::min(r.Base + 1 - r.Taps, frames);
    r.History.erase(r.History.begin(),
                    r.History.begin() + static_cast<std::ptrdiff_t>(keepFrom * 2));
    r.Base -= keepFrom;
    return produced;
}
