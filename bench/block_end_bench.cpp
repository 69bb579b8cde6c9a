// One block end (mix, tick, combine) with all four voices sounding, at the sizes the devices
// use: the largest block (909 frames, SB 16 ASP Stereo at 46000 Hz) must be mixed well within
// the 20 ms it plays for, or the interrupt's overrun path lowers the rate.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "engine/block_end.h"
#include "engine/output_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "modules/mod_loader.h"

#include "busy_song.h"

namespace {

// Arguments: the device, the requested rate.
void BlockEndWithFourVoices(benchmark::State& state) {
    LoadFourLoopingVoices();
    ResetOutputHardware();
    InitEngine();
    Player.Device = uint8_t(state.range(0));
    Player.MixRate = uint16_t(state.range(1));
    StartSong();
    Player.LoopSong = 1;
    // Past row 0, so every voice sounds.
    for (int i = 0; i < 12; ++i) {
        BlockEnd();
    }
    for (auto _ : state) {
        BlockEnd();
        benchmark::DoNotOptimize(SoundBlock.OutputArea[SoundBlock.WriteHalf]);
    }
    state.counters["frames"] = Player.BlockLength;
    state.counters["rate"] = Player.MixRate.load();
    state.SetItemsProcessed(int64_t(state.iterations()) * Player.BlockLength);
    StopPlayback();
    FreeModule();
}

} // namespace

BENCHMARK(BlockEndWithFourVoices)
    ->ArgNames({"device", "rate"})
    ->Args({DeviceSb16Stereo, 46000}) // the largest block: 909 frames at 45454 Hz
    ->Args({DeviceSoundBlasterPro, 22050})
    ->Args({DevicePcSpeaker, 18000});
