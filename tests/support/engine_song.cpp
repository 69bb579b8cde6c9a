#include "support/engine_song.h"

#include <vector>

#include "modules/mod_loader.h"
#include "support/mod_writer.h"

bool LoadTinySong() {
    TestModule song;
    song.Samples.push_back(FlatLoopingSample(TinySongSampleValue));
    song.SongLength = 1;
    song.Patterns.resize(1);
    song.Patterns[0][0][0] = {.Sample = 1, .Period = TinySongPeriod};
    FreeModule();
    LoadModule(WriteTempFile("engine_tiny.mod", BuildModFile(song)));
    return LoadedModule.LoadError == LoadOk;
}
