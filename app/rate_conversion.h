#pragma once
// `--out-rate`: a render's samples, as the device made them, resampled band-limited to a rate
// every player takes (44,100 or 48,000 Hz, say) on their way into the WAV file. The file keeps
// the device's channels and holds 16-bit samples: resampled values fall between the 8-bit
// steps. Frame n of the file sits at the device's frame n x in / out, the first at the first.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/wav_file.h"
#include "platform/sound/resampler.h"

// Flat to 90% of half the lower rate; what folds back lands above that, 80 dB down.
constexpr ResamplerDesign FileResampling{
    .StopBandDb = 80.0, .PassFraction = 0.9, .AliasFreePassBand = true};

struct RateConversion {
    Resampler Filter;
    uint16_t Channels = 1;
    uint64_t InFrames = 0;  // device frames taken
    uint64_t OutFrames = 0; // file frames written
    std::vector<float> Input, Output;
    std::vector<int16_t> Samples;
};

// Starts a conversion of `channels`-channel frames from `inRate` to `outRate`.
bool StartRateConversion(RateConversion& conversion, uint32_t inRate, uint32_t outRate,
                         uint16_t channels);

// Resamples whole frames of the device's samples (8-bit unsigned or 16-bit signed) into `wav`,
// a 16-bit file at the output rate. False when writing failed.
bool ConvertIntoWav(RateConversion& conversion, WavFile& wav, std::span<const uint8_t> samples);
bool ConvertIntoWav(RateConversion& conversion, WavFile& wav, std::span<const int16_t> samples);

// Writes the frames still held back by the filter, so the file lasts as long as the device's
// sound did: ceil(in frames x out / in) frames in all. False when writing failed.
bool FinishRateConversion(RateConversion& conversion, WavFile& wav);
