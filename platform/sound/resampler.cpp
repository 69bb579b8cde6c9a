#include "platform/sound/resampler.h"

#include "platform/sound/kaiser_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// The transition band, as a fraction of the lower rate: from the pass band's edge to half
// that rate.
constexpr double TransitionFraction = (1.0 - ResamplerPassFraction) / 2;

// The filter's length is a whole number of blocks of this many taps (the design's length with
// zero taps added at the oldest end, which changes nothing it does). A block's products go to
// accumulators of their own, so the compiler can do them side by side in vector registers.
constexpr uint32_t TapBlock = 4;
constexpr uint32_t BlockValues = 2 * TapBlock; // stereo: each tap twice

} // namespace

bool ConfigureResampler(Resampler& r, uint32_t inRate, uint32_t outRate) {
    r = Resampler{};
    if (inRate == 0 || outRate == 0) {
        return false;
    }
    const uint32_t common = std::gcd(inRate, outRate);
    if (outRate / common > ResamplerMostPhases) {
        return false;
    }
    r.InRate = inRate;
    r.OutRate = outRate;
    r.Phases = outRate / common;
    r.Advance = inRate / common;

    // All frequencies in cycles per input frame.
    const double lower = std::min(inRate, outRate);
    const double transition = TransitionFraction * lower / inRate;
    const double stop = 0.5 * lower / inRate;
    const double cutoff = stop - transition / 2; // the middle of the transition band
    // Kaiser's estimates for the window's shape and the filter's length.
    const double a = ResamplerStopBandDb;
    const double beta = 0.1102 * (a - 8.7);
    const uint32_t designTaps =
        static_cast<uint32_t>(std::ceil((a - 7.95) / (2.285 * 2 * std::numbers::pi * transition))) +
        1;
    r.Taps = (designTaps + TapBlock - 1) / TapBlock * TapBlock;
    const uint32_t padding = r.Taps - designTaps;
    const double half = designTaps / 2.0;
    const double delay = (designTaps - 1) / 2.0;

    // Each row holds every tap twice in a row, once for each side of an input frame.
    r.Coefficients.assign(size_t{r.Phases} * r.Taps * 2, 0.0f);
    for (uint32_t phase = 0; phase < r.Phases; ++phase) {
        float* row = &r.Coefficients[(size_t{phase} * r.Taps + padding) * 2];
        std::vector<double> taps(designTaps);
        double sum = 0;
        for (uint32_t j = 0; j < designTaps; ++j) {
            // Distance of input frame j of the window from the filter's centre.
            const double t = static_cast<double>(j) - (designTaps - 1) + delay -
                             static_cast<double>(phase) / r.Phases;
            taps[j] = 2 * cutoff * Sinc(2 * cutoff * t) * KaiserWindow(t / half, beta);
            sum += taps[j];
        }
        for (uint32_t j = 0; j < designTaps; ++j) {
            row[2 * j] = row[2 * j + 1] = static_cast<float>(taps[j] / sum);
        }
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

size_t ResampleStereo(Resampler& r, std::span<const float> input, std::vector<float>& output) {
    if (r.Taps == 0) {
        return 0;
    }
    r.History.insert(r.History.end(), input.begin(), input.end());
    const size_t frames = r.History.size() / 2;
    size_t produced = 0;
    while (r.Base < frames) {
        const float* row = &r.Coefficients[size_t{r.Phase} * r.Taps * 2];
        const float* in = &r.History[(r.Base + 1 - r.Taps) * 2];
        std::array<float, BlockValues> sums{}; // even: left, odd: right
        for (size_t j = 0; j < size_t{r.Taps} * 2; j += BlockValues) {
            for (size_t k = 0; k < BlockValues; ++k) {
                sums[k] += row[j + k] * in[j + k];
            }
        }
        float left = 0, right = 0;
        for (size_t k = 0; k < BlockValues; k += 2) {
            left += sums[k];
            right += sums[k + 1];
        }
        output.push_back(left);
        output.push_back(right);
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
