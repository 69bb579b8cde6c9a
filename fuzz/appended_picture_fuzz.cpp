// Feeds arbitrary bytes to the Big Psyco picture reader as the program's own file, and to the
// run-length expansion directly, into a destination of a size taken from the input.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scratch_file.h"
#include "screens/appended_data.h"
#include "screens/appended_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("picture", data, size);
    AppendedDataPath = path;
    std::array<uint8_t, PicturePaletteBytes> palette{};
    if (LoadAppendedPicture(palette) && Video.Mode != LinearMode) {
        __builtin_trap();
    }

    const size_t destinationSize = size > 0 ? data[0] * 4u : 0;
    std::vector<uint8_t> destination(destinationSize, 0xEE);
    DecodeRunLength({data, size}, destination);
    return 0;
}
