// A whole render of the demo module into a WAV file, at the device's own rate and resampled to
// the two standard rates: what `--out-rate` adds to a render's time.

#include <cstdio>
#include <filesystem>
#include <sstream>

#include <benchmark/benchmark.h>

#include "app/render.h"

namespace {

void BM_RenderDemo(benchmark::State& state) {
    ProgramOptions options;
    options.FileSpecs = {CORV_DEMO_MODULE};
    options.RenderPath = (std::filesystem::temp_directory_path() / "corvantinelle_bench.wav");
    options.Device = DeviceSb16Stereo;
    options.MixRate = HighestRateRequest;
    options.OutRate = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        std::ostringstream out, errors;
        if (RenderSong(options, false, out, errors) != 0) {
            state.SkipWithError(errors.str().c_str());
            break;
        }
    }
    std::remove(options.RenderPath.c_str());
}
// 0: the device's own rate (45,454 Hz).
BENCHMARK(BM_RenderDemo)->Arg(0)->Arg(44100)->Arg(48000)->Unit(benchmark::kMillisecond);

} // namespace
