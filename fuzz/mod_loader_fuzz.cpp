// Feeds arbitrary bytes to the module loader and to `--info`, then reads everything a player
// would read from the result, times the song as the load flow does before playing it, and plays
// a few hundred ticks of it through the engine on a device and rate taken from the input.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/module_info.h"
#include "app/timing_scan.h"
#include "engine/block_end.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "modules/mod_loader.h"
#include "scratch_file.h"

namespace {

unsigned TouchEverything() {
    unsigned sum = 0;
    const Module& song = LoadedModule;
    for (int i = 0; i < MaxSamples; ++i) {
        for (const int8_t value : SampleData(i)) {
            sum += uint8_t(value);
        }
        const SampleHeader& header = song.Samples[i];
        // A converted description never claims more data than exists, past what was read.
        if (song.DescriptionsConverted && header.LoopEnd != 0 && header.LoopEnd > header.Length) {
            __builtin_trap();
        }
    }
    for (const uint8_t pattern : song.Orders) {
        for (int row = 0; row < PatternRows; ++row) {
            for (const uint8_t byte : PatternRow(pattern, row)) {
                sum += byte;
            }
        }
    }
    return sum;
}

// Block ends enough to read rows of several patterns at speed 6.
constexpr int PlayedBlocks = 400;

// The module as loaded, error or not, is played: every read stays inside what was loaded.
void PlaySomeTicks(const uint8_t* data, size_t size) {
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    Player.Device = uint8_t(choice % PlayDeviceCount);
    Player.MixRate = uint16_t(2000 + (size > 1 ? data[size - 2] : 0) * 180);
    Player.LoopSong = choice >> 7;
    InitEngine();
    StartSong();
    for (int block = 0; block < PlayedBlocks && !Player.SongEnded; ++block) {
        BlockEnd();
    }
    StopPlayback();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("mod", data, size);

    FreeModule();
    LoadModule(path);
    volatile unsigned sink = TouchEverything();
    (void)sink;
    // Whatever the load left, error or not, the scan ends within its row bound and leaves a
    // song length whose total entry exists.
    ScanSongTiming();
    constexpr int64_t LongestRowTicks = 31 * 16; // speed 31 with a delay of 15 periods
    const int64_t total = SongTotalTicks();
    if (LoadedModule.SongLength > OrderEntries ||
        std::abs(total) > MaxScannedRows * LongestRowTicks) {
        __builtin_trap();
    }
    PlaySomeTicks(data, size);
    FreeModule();

    std::ostringstream out, errors;
    PrintModuleInfo(path, InfoForm::Text, out, errors);
    PrintModuleInfo(path, InfoForm::Json, out, errors);
    return 0;
}
