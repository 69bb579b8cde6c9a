// One display frame's visual work on blocks of a busy song, with every display on: the five
// scopes, the VU meters, the FFT with its scale, the spectrum bars and the Psyco lights. The
// whole frame (with the read-outs and the capture) should take at most 1 ms.

#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "engine/block_end.h"
#include "engine/output_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "modules/mod_loader.h"
#include "platform/dos/video_memory.h"
#include "visual/capture.h"
#include "visual/decay_step.h"
#include "visual/fft.h"
#include "visual/psyco_lights.h"
#include "visual/scopes.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_settings.h"
#include "visual/vu_meters.h"

#include "busy_song.h"

namespace {

constexpr int CapturedBlocks = 16;
constexpr uint8_t FrameTicksOfOneBlock = 4;

using Samples = decltype(CaptureBuffer.Samples);

// The busy song played on the SB 16 in stereo at `rate`; the sample areas of consecutive blocks.
std::vector<Samples> CaptureBusyBlocks(uint16_t rate) {
    LoadFourLoopingVoices();
    ResetOutputHardware();
    InitEngine();
    Player.Device = DeviceSb16Stereo;
    Player.MixRate = rate;
    StartSong();
    Player.LoopSong = 1;
    for (int i = 0; i < 12; ++i) {
        BlockEnd();
    }
    std::vector<Samples> blocks;
    for (int i = 0; i < CapturedBlocks; ++i) {
        BlockEnd();
        CopyNewestBlock();
        blocks.push_back(CaptureBuffer.Samples);
    }
    StopPlayback();
    FreeModule();
    return blocks;
}

// The screen and every display's state as a fresh main screen has them.
void StartDisplays(uint8_t method) {
    InitGraphics();
    SetGraphicsMode(PlanarMode);
    SetDefaultSettings();
    SetSpectrumDefaults();
    SetColourEffectDefaults();
    InitCaptureBuffer();
    ResetVuMeters();
    SpectrumSettings.FftMethod = method;
}

// Arguments: the FFT method, the mixing rate.
void VisualFrame(benchmark::State& state) {
    const std::vector<Samples> blocks = CaptureBusyBlocks(uint16_t(state.range(1)));
    StartDisplays(uint8_t(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        CaptureBuffer.Samples = blocks[next++ % blocks.size()];
        DrawVoiceScopes();
        DrawMainBigScope();
        UpdateVuMeters(VuDecayStep(FrameTicksOfOneBlock));
        RunFft();
        ScaleBars();
        DrawSpectrumBars(BarDecayStep(FrameTicksOfOneBlock, SpectrumSettings.BarFallGain));
        UpdatePsycoLights(CurrentLightBands(), ColourDecayStep(FrameTicksOfOneBlock));
        benchmark::DoNotOptimize(Video.Planes[0][0]);
    }
    state.counters["groups"] = CaptureShape.Groups;
}
// Method 5 (stereo, 128 points twice) is the heaviest transform; method 1 (mono) waits for the
// display's blanking before each light's colour.
BENCHMARK(VisualFrame)
    ->ArgNames({"method", "rate"})
    ->Args({5, 44100})
    ->Args({5, 18000})
    ->Args({1, 44100})
    ->Unit(benchmark::kMicrosecond);

// The parts of a frame one by one, at 44100 Hz (882 groups a block).
enum class FramePart { Scopes, VuMeters, Fft, Bars };

void VisualFramePart(benchmark::State& state, FramePart part, uint8_t method) {
    const std::vector<Samples> blocks = CaptureBusyBlocks(44100);
    StartDisplays(method);
    size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CaptureBuffer.Samples = blocks[next++ % blocks.size()];
        RunFft();
        ScaleBars();
        state.ResumeTiming();
        switch (part) {
        case FramePart::Scopes:
            DrawVoiceScopes();
            DrawMainBigScope();
            break;
        case FramePart::VuMeters:
            UpdateVuMeters(VuDecayStep(FrameTicksOfOneBlock));
            break;
        case FramePart::Fft:
            RunFft();
            ScaleBars();
            break;
        case FramePart::Bars:
            DrawSpectrumBars(BarDecayStep(FrameTicksOfOneBlock, SpectrumSettings.BarFallGain));
            break;
        }
        benchmark::DoNotOptimize(Video.Planes[0][0]);
    }
}
BENCHMARK_CAPTURE(VisualFramePart, scopes, FramePart::Scopes, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VisualFramePart, vu_meters, FramePart::VuMeters, 5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VisualFramePart, fft_method_1, FramePart::Fft, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VisualFramePart, fft_method_5, FramePart::Fft, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VisualFramePart, bars_method_5, FramePart::Bars, 5)
    ->Unit(benchmark::kMicrosecond);

// The frame's copy of the mix buffer, holding the emulated CPU.
void CaptureCopy(benchmark::State& state) {
    for (auto _ : state) {
        CopyNewestBlock();
        benchmark::DoNotOptimize(CaptureBuffer.Samples[0]);
    }
}
BENCHMARK(CaptureCopy)->Unit(benchmark::kMicrosecond);

} // namespace
