// Feeds arbitrary bytes to the configuration file reader: a file it accepts has the header and
// gives the palette at offset 53; any other leaves the palette alone.

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/config_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("cfg", data, size);
    Palette palette = DefaultPalette;
    const bool taken = ReadConfigFileAt(path, palette);
    const bool sound =
        size >= ConfigFileBytes && std::equal(ConfigHeader.begin(), ConfigHeader.end(), data + 1);
    if (taken != sound) {
        __builtin_trap();
    }
    if (taken ? !std::equal(palette.begin(), palette.end(), data + ConfigPaletteOffset)
              : palette != DefaultPalette) {
        __builtin_trap();
    }
    return 0;
}
