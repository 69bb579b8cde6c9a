#pragma once
// The FFT's precomputed constants, so that no sine or cosine is computed while it runs.

#include <array>
#include <cstddef>
#include <cstdint>

// 16384 x sin(pi x n / 64) for n = 0..32, truncated toward zero: a quarter wave in Q14, from
// which every twiddle factor of a 128-point transform follows by symmetry.
constexpr std::array<int16_t, 33> QuarterSine = {
    0,     803,   1605,  2404,  3196,  3980,  4756,  5519,  6269,  7005,  7723,
    8423,  9102,  9759,  10393, 11002, 11585, 12139, 12665, 13159, 13622, 14053,
    14449, 14810, 15136, 15426, 15678, 15892, 16069, 16206, 16305, 16364, 16384,
};

// One twiddle factor: 16384 x cos(angle) and -16384 x sin(angle), truncated toward zero.
struct Twiddle {
    int16_t Re = 0;
    int16_t Im = 0;
};

constexpr int MaxFftPoints = 128;

namespace fft_detail {

// Angle pi x m / 64, m = 0..63.
constexpr Twiddle TwiddleAt(int m) {
    const int cosine = m <= 32 ? QuarterSine[32 - m] : -QuarterSine[m - 32];
    const int sine = m <= 32 ? QuarterSine[m] : QuarterSine[64 - m];
    return {static_cast<int16_t>(cosine), static_cast<int16_t>(-sine)};
}

constexpr std::array<Twiddle, MaxFftPoints - 1> MakeTwiddleTable() {
    std::array<Twiddle, MaxFftPoints - 1> table{};
    std::size_t next = 0;
    for (int half = 1; half < MaxFftPoints; half *= 2) {
        for (int j = 0; j < half; ++j) {
            table[next++] = TwiddleAt(j * (64 / half)); // angle pi x j / half
        }
    }
    return table;
}

} // namespace fft_detail

// For each stage of half-size h = 1, 2, 4, ..., 64 in turn, the h factors of angles pi x j / h,
// j = 0..h-1. A 64-point transform uses the first 63, a 128-point one all 127.
constexpr std::array<Twiddle, MaxFftPoints - 1> TwiddleTable = fft_detail::MakeTwiddleTable();
