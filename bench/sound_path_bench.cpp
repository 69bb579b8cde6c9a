// The machine thread's sound path per millisecond step: the analog stage rebuilding a DAC
// written at 44,100 Hz into 192 samples, and the resampler turning them into 48 host frames.
// Together they must stay a small part of the 5% of a core the whole thread may use.

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/sound/analog_output.h"
#include "platform/sound/resampler.h"

namespace {

constexpr uint64_t StepNs = 1'000'000;
constexpr uint32_t HostRate = 48000;
constexpr uint64_t DacPeriodNs = 1'000'000'000 / 44100;

void BM_AnalogStageStep(benchmark::State& state) {
    MachineConfig config;
    AnalogOutput analog;
    ResetAnalogOutput(analog, config);
    std::vector<TapEvent> events;
    std::vector<float> frames;
    uint64_t now = 0, written = 0;
    for (auto _ : state) {
        events.clear();
        for (; written * DacPeriodNs < now + StepNs; ++written) {
            events.push_back(TapEvent{written * DacPeriodNs, TapSource::LptData, 0, 0,
                                      static_cast<int32_t>(written * 37 & 0xFF), 0});
        }
        QueueAnalogEvents(analog, events);
        now += StepNs;
        frames.clear();
        RenderAnalogOutput(analog, now, frames);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_AnalogStageStep);

void BM_ResamplerStep(benchmark::State& state) {
    Resampler resampler;
    ConfigureResampler(resampler, AnalogRate, HostRate);
    std::vector<float> input(2 * AnalogRate / 1000);
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<float>(i % 50) / 50.0f;
    }
    std::vector<float> output;
    for (auto _ : state) {
        output.clear();
        ResampleStereo(resampler, input, output);
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_ResamplerStep);

} // namespace
