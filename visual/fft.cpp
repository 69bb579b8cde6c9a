#include "visual/fft.h"

#include <algorithm>

#include "visual/capture.h"
#include "visual/spectrum_settings.h"

std::array<uint16_t, MaxFftPoints> SpectrumValues{};

namespace {

constexpr int TwiddleShift = 14; // Q14

// Which channels feed a transform: all four (mono), or one stereo side's two, doubled.
enum class FftInput : uint8_t { Mono, Left, Right };

struct FftData {
    std::array<int16_t, MaxFftPoints> Re{};
    std::array<int16_t, MaxFftPoints> Im{};
};

// The signed upper 8 bits of a channel's value.
int8_t HighByte(uint16_t group, uint8_t channel) {
    return static_cast<int8_t>(CapturedValue(group, channel) >> 8);
}

// One point's input: high bytes summed in 8 bits, wrapping, then widened with their sign.
int16_t InputPoint(uint16_t group, FftInput input) {
    switch (input) {
    case FftInput::Mono:
        return static_cast<int8_t>(HighByte(group, 1) + HighByte(group, 2) + HighByte(group, 3) +
                                   HighByte(group, 4));
    case FftInput::Left:
        return static_cast<int8_t>(2 *
                                   static_cast<int8_t>(HighByte(group, 1) + HighByte(group, 4)));
    case FftInput::Right:
        return static_cast<int8_t>(2 *
                                   static_cast<int8_t>(HighByte(group, 2) + HighByte(group, 3)));
    }
    return 0;
}

int BitReverse(int k, int bits) {
    int reversed = 0;
    for (int bit = 0; bit < bits; ++bit) {
        reversed = reversed << 1 | ((k >> bit) & 1);
    }
    return reversed;
}

// N points spread evenly over the block, F / N groups apart in 8-bit fixed point, loaded in
// bit-reversed order as the transform wants them.
void LoadPoints(FftData& data, int points, int bits, FftInput input) {
    const uint32_t step = (uint32_t{CaptureShape.Groups} << 8) / uint32_t(points);
    uint32_t position = 0;
    for (int k = 0; k < points; ++k) {
        const int at = BitReverse(k, bits);
        data.Re[at] = InputPoint(static_cast<uint16_t>(position >> 8), input);
        data.Im[at] = 0;
        position += step;
    }
}

// In-place decimation in time without scaling between stages; 16-bit values that wrap.
void Transform(FftData& data, int points) {
    const Twiddle* w = TwiddleTable.data();
    for (int half = 1; half < points; half *= 2) {
        for (int j = 0; j < half; ++j, ++w) {
            for (int k = j; k < points - 1; k += 2 * half) {
                const int q = k + half;
                const int32_t re = data.Re[q], im = data.Im[q];
                const auto tRe = static_cast<int16_t>((re * w->Re - im * w->Im) >> TwiddleShift);
                const auto tIm = static_cast<int16_t>((re * w->Im + im * w->Re) >> TwiddleShift);
                data.Re[q] = static_cast<int16_t>(data.Re[k] - tRe);
                data.Im[q] = static_cast<int16_t>(data.Im[k] - tIm);
                data.Re[k] = static_cast<int16_t>(data.Re[k] + tRe);
                data.Im[k] = static_cast<int16_t>(data.Im[k] + tIm);
            }
        }
    }
}

// The power divided by the number of points: its bits 6..21 for 64 points, 7..22 for 128.
// Quirk: a power beyond those bits shows as the largest value instead of wrapping to a small
// one, so that a loud pure tone draws a full bar rather than a short one.
void StorePowers(const FftData& data, int points, int bits, uint16_t* out) {
    for (int bin = 0; bin < points / 2; ++bin) {
        const int32_t re = data.Re[bin], im = data.Im[bin];
        const uint32_t power = uint32_t(re * re) + uint32_t(im * im);
        out[bin] = static_cast<uint16_t>(std::min<uint32_t>(power >> bits, 0xFFFF));
    }
}

void RunSide(int points, int bits, FftInput input, uint16_t* out) {
    FftData data;
    LoadPoints(data, points, bits, input);
    Transform(data, points);
    StorePowers(data, points, bits, out);
}

} // namespace

void RunFft() {
    const FftLayout& layout = CurrentFftLayout();
    const int points = layout.Points;
    const int bits = points == MaxFftPoints ? 7 : 6;
    if (!layout.Stereo) {
        RunSide(points, bits, FftInput::Mono, SpectrumValues.data());
        return;
    }
    RunSide(points, bits, FftInput::Right, SpectrumValues.data() + points / 2);
    RunSide(points, bits, FftInput::Left, SpectrumValues.data());
}
