#include "app/rate_conversion.h"

#include <algorithm>

namespace {

// Samples are carried as floats on the 16-bit scale, so a steady level comes out exactly.
constexpr float EightBitStep = 256.0f;
constexpr float EightBitSilence = 128.0f;

// To the nearest 16-bit value, clipped: a band-limited full-scale edge overshoots a little.
// Shifted to be positive, so truncation rounds (and no library call is made per sample).
int16_t ToSample(float value) {
    constexpr float Offset = 32768.0f;
    const float shifted = std::clamp(value + Offset + 0.5f, 0.0f, 65535.0f);
    return static_cast<int16_t>(static_cast<int32_t>(shifted) - 32768);
}

// The filter's output frames into the file; at most `limit` frames in all.
bool WriteConverted(RateConversion& c, WavFile& wav, uint64_t limit) {
    const size_t frames = std::min<uint64_t>(c.Output.size() / 2, limit - c.OutFrames);
    c.Samples.resize(frames * c.Channels);
    int16_t* sample = c.Samples.data();
    for (size_t i = 0; i < frames; ++i) {
        for (uint16_t side = 0; side < c.Channels; ++side) {
            *sample++ = ToSample(c.Output[2 * i + side]);
        }
    }
    c.Output.clear();
    c.OutFrames += frames;
    return AppendWavSamples(wav, c.Samples);
}

// Device frames onto the filter's input as stereo frames (a mono frame on both sides).
template <typename Sample, typename Scale>
bool Convert(RateConversion& c, WavFile& wav, std::span<const Sample> samples, Scale scale) {
    const size_t frames = samples.size() / c.Channels;
    c.Input.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        c.Input[2 * i] = scale(samples[i * c.Channels]);
        c.Input[2 * i + 1] = scale(samples[i * c.Channels + c.Channels - 1]);
    }
    c.InFrames += frames;
    ResampleStereo(c.Filter, c.Input, c.Output);
    return WriteConverted(c, wav, UINT64_MAX);
}

} // namespace

bool StartRateConversion(RateConversion& c, uint32_t inRate, uint32_t outRate, uint16_t channels) {
    c = RateConversion{};
    c.Channels = channels;
    if (!ConfigureResampler(c.Filter, inRate, outRate, FileResampling)) {
        return false;
    }
    CentreResampler(c.Filter);
    return true;
}

bool ConvertIntoWav(RateConversion& c, WavFile& wav, std::span<const uint8_t> samples) {
    return Convert(c, wav, samples,
                   [](uint8_t s) { return (float(s) - EightBitSilence) * EightBitStep; });
}

bool ConvertIntoWav(RateConversion& c, WavFile& wav, std::span<const int16_t> samples) {
    return Convert(c, wav, samples, [](int16_t s) { return float(s); });
}

bool FinishRateConversion(RateConversion& c, WavFile& wav) {
    const uint64_t total = (c.InFrames * c.Filter.OutRate + c.Filter.InRate - 1) / c.Filter.InRate;
    // The sound ends in silence: it carries the last outputs through the filter's delay.
    const std::vector<float> silence(size_t{c.Filter.Delay + 1} * 2, 0.0f);
    ResampleStereo(c.Filter, silence, c.Output);
    return WriteConverted(c, wav, total);
}
