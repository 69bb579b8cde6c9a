#pragma once
// The spectrum of a stretch of sound, for tests that look for tones and spurs.

#include <cstddef>
#include <vector>

// The level of each frequency bin of the first `size` samples (a power of two), in dB relative
// to a full-scale sine (amplitude 1): bin k is k x rate / size Hz, for k up to size / 2. A
// 7-term Blackman-Harris window keeps every tone's leakage below -160 dB a few dozen bins away.
std::vector<double> SpectrumDb(const std::vector<float>& samples, size_t size);
