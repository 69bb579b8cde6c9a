// Feeds arbitrary bytes to the module loader and to `--info`, then reads everything a player
// would read from the result and times the song as the load flow does before playing it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/module_info.h"
#include "app/timing_scan.h"
#include "modules/mod_loader.h"

namespace {

std::string ScratchPath() {
    return "/tmp/corvantinelle-fuzz-" + std::to_string(getpid()) + ".mod";
}

void WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

unsigned TouchEverything() {
    unsigned sum = 0;
    const Module& song = LoadedModule;
    for (int i = 0; i < MaxSamples; ++i) {
        for (const int8_t value : SampleData(i))
            sum += uint8_t(value);
        const SampleHeader& header = song.Samples[i];
        // A converted description never claims more data than exists, past what was read.
        if (song.DescriptionsConverted && header.LoopEnd != 0 && header.LoopEnd > header.Length)
            __builtin_trap();
    }
    for (const uint8_t pattern : song.Orders)
        for (int row = 0; row < PatternRows; ++row)
            for (const uint8_t byte : PatternRow(pattern, row))
                sum += byte;
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = ScratchPath();
    WriteScratch(path, data, size);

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
        std::abs(total) > MaxScannedRows * LongestRowTicks)
        __builtin_trap();
    FreeModule();

    std::ostringstream out, errors;
    PrintModuleInfo(path, out, errors);
    return 0;
}
