/*
 * Writes a one-pattern module to a temporary file and loads it through the program's module
 * loader.
 */
#include "support/engine_song.h"

#include <vector>

#include "modules/mod_loader.h"
#include "support/temp_files.h"

ModFileSample FlatLoopingSample(int8_t value) {
    // Sixteen words are 32 bytes. A loop from word 0 over all 16 words repeats the whole sample,
    // so playback holds one level.
    return {.Name = "flat",
            .LengthWords = 16,
            .Volume = 64,
            .LoopStartWords = 0,
            .LoopLengthWords = 16,
            .Data = std::vector<int8_t>(32, value)};
}

bool LoadTinySong() {
    ModFile song;
    song.Samples.push_back(FlatLoopingSample(TinySongSampleValue));
    song.SongLength = 1;
    song.Patterns.resize(1);
    song.Patterns[0][0][0] = {.Sample = 1, .Period = TinySongPeriod};
    // The previous module is freed before loading, so an earlier test's module cannot stay loaded.
    FreeModule();
    LoadModule(WriteTempFile("engine_tiny.mod", BuildModFile(song)));
    return LoadedModule.LoadError == LoadOk;
}
