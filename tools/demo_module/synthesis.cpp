#include "tools/demo_module/synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/demo_module/notes.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double FullScale = 120.0; // peak of a normalised sample, a little below 127

// Linear congruential generator: cheap, and the same sequence on every machine.
struct NoiseSource {
    uint32_t State = 0;
};

double NextNoise(NoiseSource& noise) {
    noise.State = noise.State * 1664525u + 1013904223u;
    return double(noise.State >> 8) / 8388608.0 - 1.0; // 24 bits into -1 .. 1
}

// Scales the wave so that its largest excursion becomes `peak` and rounds it to bytes.
std::vector<int8_t> Quantize(const std::vector<double>& wave, double peak) {
    double largest = 0.0;
    for (double value : wave) {
        largest = std::max(largest, std::fabs(value));
    }
    const double scale = largest > 0.0 ? peak / largest : 0.0;
    std::vector<int8_t> bytes(wave.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        bytes[i] = int8_t(std::clamp(std::lround(wave[i] * scale), -128L, 127L));
    }
    return bytes;
}

// A linear fade to silence over the last `length` values, so a one-shot sample ends quietly.
void FadeTail(std::vector<double>& wave, size_t length) {
    length = std::min(length, wave.size());
    for (size_t i = 0; i < length; ++i) {
        wave[wave.size() - 1 - i] *= double(i) / double(length);
    }
}

// One-shot sample of a wave.
SynthSample OneShot(const std::vector<double>& wave) {
    SynthSample sample;
    sample.Data = Quantize(wave, FullScale);
    return sample;
}

// A wave that repeats every `cycle.size()` values, faded in over `attack` values and then
// looped. The loop holds exactly one repetition and starts where the fade ends, so it joins
// seamlessly.
SynthSample FadedInLoop(const std::vector<double>& cycle, size_t attack) {
    std::vector<double> wave(attack + cycle.size());
    for (size_t i = 0; i < wave.size(); ++i) {
        double gain = 1.0;
        if (i < attack) {
            const double rise = std::sin(0.5 * Pi * double(i) / double(attack));
            gain = rise * rise;
        }
        wave[i] = cycle[i % cycle.size()] * gain;
    }
    SynthSample sample;
    sample.Data = Quantize(wave, FullScale);
    sample.LoopStart = uint32_t(attack);
    sample.LoopLength = uint32_t(cycle.size());
    return sample;
}

// Adds `cycles` whole periods of a harmonic series over `wave`, so the result still repeats
// exactly after wave.size() values. Amplitude of harmonic k is amplitudes[k - 1].
template <size_t N>
void AddPartials(std::vector<double>& wave, int cycles, const std::array<double, N>& amplitudes,
                 double weight, NoiseSource& phases) {
    for (size_t k = 1; k <= N; ++k) {
        const double phase = Pi * (NextNoise(phases) + 1.0);
        const double step = 2.0 * Pi * double(cycles) * double(k) / double(wave.size());
        for (size_t i = 0; i < wave.size(); ++i) {
            wave[i] += weight * amplitudes[k - 1] * std::sin(step * double(i) + phase);
        }
    }
}

} // namespace

SynthSample SynthesizeKick() {
    const double rate = PlaybackRate("C-2");
    NoiseSource noise{0x6B1C4u};
    std::vector<double> wave(2344);
    double phase = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = double(i) / rate;
        const double frequency = 46.0 + 124.0 * std::exp(-t / 0.035);
        phase += 2.0 * Pi * frequency / rate;
        const double body = std::sin(phase) * std::exp(-t / 0.12);
        const double click = 0.35 * NextNoise(noise) * std::exp(-t / 0.002);
        wave[i] = std::tanh(1.6 * (body + click)); // a little saturation for punch
    }
    FadeTail(wave, 200);
    return OneShot(wave);
}

SynthSample SynthesizeSnare() {
    const double rate = PlaybackRate("C-3");
    NoiseSource noise{0x5A7E3u};
    std::vector<double> wave(3680);
    double phase = 0.0;
    double smooth = 0.0;
    double slow = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = double(i) / rate;
        const double frequency = 185.0 * (1.0 + 0.5 * std::exp(-t / 0.012));
        phase += 2.0 * Pi * frequency / rate;
        const double body = 0.7 * std::sin(phase) * std::exp(-t / 0.045);
        // Noise, softened a little and stripped of its rumble.
        smooth += 0.55 * (NextNoise(noise) - smooth);
        slow += 0.02 * (smooth - slow);
        const double rattle = (smooth - slow) * std::exp(-t / 0.07);
        wave[i] = body + 1.3 * rattle;
    }
    FadeTail(wave, 400);
    return OneShot(wave);
}

SynthSample SynthesizeHiHat() {
    const double rate = PlaybackRate("C-3");
    // Inharmonic square partials give the metallic ring under the noise.
    constexpr std::array<double, 6> Partials = {410.6, 608.8, 739.2, 1045.4, 1080.0, 1600.0};
    NoiseSource noise{0x4A7u};
    std::vector<double> wave(5020);
    double previous = 0.0;
    double previousDifference = 0.0;
    for (size_t i = 0; i < wave.size(); ++i) {
        const double t = double(i) / rate;
        double metal = 0.0;
        for (double frequency : Partials) {
            metal += std::fmod(t * frequency, 1.0) < 0.5 ? 1.0 : -1.0;
        }
        const double raw = 0.12 * metal + NextNoise(noise);
        // Two differences: a steep high-pass that leaves only the sizzle.
        const double difference = raw - previous;
        const double bright = difference - previousDifference;
        previous = raw;
        previousDifference = difference;
        wave[i] = bright * std::exp(-t / 0.085);
    }
    FadeTail(wave, 600);
    return OneShot(wave);
}

SynthSample SynthesizeBass() {
    constexpr size_t Cycle = 64;
    constexpr size_t AttackCycles = 24;
    constexpr int Harmonics = 24;
    constexpr double Duty = 0.3;
    constexpr size_t Attack = Cycle * AttackCycles;
    std::vector<double> wave(Attack + Cycle);
    for (size_t i = 0; i < wave.size(); ++i) {
        // Brightness and level settle during the attack and hold in the looped cycle.
        const double settled = std::min(double(i), double(Attack)) / double(Attack);
        const double closing = 1.0 - std::exp(-4.0 * settled);
        const double darkness = 0.04 + 0.30 * closing;
        const double level = 1.0 - 0.25 * closing;
        double value = 0.0;
        for (int k = 1; k <= Harmonics; ++k) {
            const double coefficient = std::sin(Pi * k * Duty) / (Pi * k);
            const double angle = 2.0 * Pi * double(k) * double(i % Cycle) / double(Cycle);
            value += coefficient * std::exp(-darkness * (k - 1)) * std::sin(angle);
        }
        wave[i] = level * value;
    }
    // The first cycle rises from silence instead of starting at full swing.
    for (size_t i = 0; i < Cycle / 2; ++i) {
        wave[i] *= double(i) / double(Cycle / 2);
    }

    SynthSample sample;
    sample.Data = Quantize(wave, FullScale);
    sample.LoopStart = uint32_t(Attack);
    sample.LoopLength = uint32_t(Cycle);
    return sample;
}

SynthSample SynthesizeLead() {
    // 128 cycles of 32 bytes, with copies at 127 and 129 cycles for a slow chorus beat.
    constexpr size_t Loop = 4096;
    constexpr std::array<int, 3> Cycles = {127, 128, 129};
    constexpr std::array<double, 3> Weights = {0.8, 1.0, 0.8};
    std::array<double, 15> saw{}; // harmonics up to the fifteenth stay below half the rate
    for (size_t k = 1; k <= saw.size(); ++k) {
        saw[k - 1] = (1.0 / double(k)) / (1.0 + (double(k) / 9.0) * (double(k) / 9.0));
    }
    NoiseSource phases{0x1EADu};
    std::vector<double> cycle(Loop, 0.0);
    for (size_t copy = 0; copy < Cycles.size(); ++copy) {
        AddPartials(cycle, Cycles[copy], saw, Weights[copy], phases);
    }
    return FadedInLoop(cycle, 256);
}

SynthSample SynthesizeChordPad(bool minor) {
    // Just intonation keeps the three tones periodic together; the loop holds a whole number
    // of cycles of every tone and of its detuned copies.
    constexpr std::array<int, 3> MinorRatios = {10, 12, 15};
    constexpr std::array<int, 3> MajorRatios = {4, 5, 6};
    constexpr std::array<double, 6> Soft = {1.0, 0.45, 0.22, 0.12, 0.07, 0.04};
    const std::array<int, 3>& ratios = minor ? MinorRatios : MajorRatios;
    const size_t loop = minor ? 3840 : 4096;
    const int rootCycles = int(loop / 32);
    NoiseSource phases{minor ? 0x3E11u : 0x3A1Bu};
    std::vector<double> cycle(loop, 0.0);
    for (int ratio : ratios) {
        const int cycles = rootCycles * ratio / ratios[0];
        AddPartials(cycle, cycles, Soft, 1.0, phases);
        AddPartials(cycle, cycles - 1, Soft, 0.6, phases);
        AddPartials(cycle, cycles + 1, Soft, 0.6, phases);
    }
    return FadedInLoop(cycle, 1024);
}

SynthSample SynthesizePluck() {
    // y[i] = g (y[i-31] / 4 + y[i-32] / 2 + y[i-33] / 4): the symmetric smoothing delays by
    // exactly 32, so the string is in tune with the other 32-byte instruments.
    constexpr size_t Delay = 32;
    constexpr double Loss = 0.995;
    NoiseSource noise{0x9E3779u};
    std::vector<double> wave(6144, 0.0);
    double previous = 0.0;
    for (size_t i = 0; i <= Delay; ++i) {
        const double raw = NextNoise(noise);
        wave[i] = 0.5 * (raw + previous);
        previous = raw;
    }
    double mean = 0.0;
    for (size_t i = 0; i <= Delay; ++i) {
        mean += wave[i] / double(Delay + 1);
    }
    for (size_t i = 0; i <= Delay; ++i) {
        wave[i] -= mean; // a DC offset would never decay
    }
    for (size_t i = Delay + 1; i < wave.size(); ++i) {
        wave[i] = Loss *
                  (0.25 * wave[i - Delay + 1] + 0.5 * wave[i - Delay] + 0.25 * wave[i - Delay - 1]);
    }
    FadeTail(wave, 512);
    return OneShot(wave);
}

SynthSample SynthesizeChipSquare() {
    // Byte 0 low, bytes 1..16 high, 17..31 low: the invert loop starts at byte 1, so it first
    // narrows the high half (a pulse-width sweep) and a later pass from the start widens it.
    constexpr int8_t High = 96;
    constexpr int8_t Low = -96;
    SynthSample sample;
    // Quirk: two spare bytes follow the loop (lengths are even), as the invert loop's walk also
    // inverts the byte at the loop end.
    sample.Data.assign(34, 0);
    for (size_t i = 0; i < 32; ++i) {
        sample.Data[i] = (i >= 1 && i <= 16) ? High : Low;
    }
    sample.LoopStart = 0;
    sample.LoopLength = 32;
    return sample;
}
