// picture_preview FILE OUT.png [BASS MIDDLE TREBLE]: the Big Psyco picture of FILE (the program
// or its data file), read as the program reads it, written as a PNG with each colour band
// darkened as the music's band levels (0..63, all 63 when not given) darken it on screen.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "screens/appended_data.h"
#include "screens/appended_picture.h"
#include "tools/data_store/psyco_picture.h"

namespace {

constexpr int FullLevel = 63;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: picture_preview FILE OUT.png [BASS MIDDLE TREBLE]\n");
        return 2;
    }
    std::array<int, 3> levels = {FullLevel, FullLevel, FullLevel};
    for (int band = 0; argc == 6 && band < 3; ++band) {
        levels[band] = std::clamp(std::atoi(argv[3 + band]), 0, FullLevel);
    }

    AppendedDataPath = argv[1];
    std::array<uint8_t, PicturePaletteBytes> palette{};
    if (!LoadAppendedPicture(palette)) {
        std::fprintf(stderr, "picture_preview: %s carries no sound picture\n", argv[1]);
        return 1;
    }
    for (int band = 0; band < 3; ++band) {
        const int darkening = FullLevel - levels[band];
        for (int colour = PsycoBands[band].First; colour <= PsycoBands[band].Last; ++colour) {
            const uint8_t* rgb = palette.data() + colour * 3;
            SetDacColour(uint8_t(colour), {uint8_t(std::max(rgb[0] - darkening, 0)),
                                           uint8_t(std::max(rgb[1] - darkening, 0)),
                                           uint8_t(std::max(rgb[2] - darkening, 0))});
        }
    }
    if (!WriteScreenshotPng(argv[2])) {
        std::fprintf(stderr, "picture_preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
