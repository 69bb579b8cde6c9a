/*
 * Computes a windowed spectrum in dB using an in-place radix-2 FFT.
 */
#include "support/spectrum.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace {

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Bit-reversal permutation: j is i with its bits reversed, advanced by adding one at the top
    // bit and carrying downwards. n must be a power of two.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (size_t length = 2; length <= n; length <<= 1) {
        // The negative angle makes this the forward transform; each pass merges pairs of
        // transforms of length/2 points.
        const double angle = -2 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> turn(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w(1);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> u = a[start + k];
                const std::complex<double> v = a[start + k + length / 2] * w;
                a[start + k] = u + v;
                a[start + k + length / 2] = u - v;
                w *= turn;
            }
        }
    }
}

} // namespace

std::vector<double> SpectrumDb(const std::vector<float>& samples, size_t size) {
    constexpr double Terms[] = {0.27105140069342,  -0.43329793923448, 0.21812299954311,
                                -0.06592544638803, 0.01081174209837,  -0.00077658482522,
                                0.00001388721735};
    std::vector<std::complex<double>> a(size);
    double gain = 0;
    for (size_t i = 0; i < size; ++i) {
        // The window value at i is a sum of cosines weighted by the listed coefficients.
        double w = 0;
        for (size_t t = 0; t < std::size(Terms); ++t) {
            w += Terms[t] * std::cos(2 * std::numbers::pi * static_cast<double>(t * i) /
                                     static_cast<double>(size));
        }
        // The window's sum, used to divide out its coherent gain.
        gain += w;
        a[i] = samples[i] * w;
    }
    Fft(a);
    // Only bins 0..size/2 are kept, since the input is real; a size of 8 gives 5 bins.
    std::vector<double> db(size / 2 + 1);
    for (size_t k = 0; k < db.size(); ++k) {
        // A sine of amplitude 1 puts half its amplitude into its bin, times the window's gain.
        const double amplitude = 2 * std::abs(a[k]) / gain;
        // The tiny offset keeps a zero bin finite instead of taking log10(0).
        db[k] = 20 * std::log10(amplitude + 1e-300);
    }
    return db;
}
