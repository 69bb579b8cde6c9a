// make_test_animation OUT.fli|OUT.flc: a few seconds of rings of colour round a centre that
// circles the picture, coded as a byte-run first frame, delta frames and a ring frame, so every
// part of the program's player has something to show. A name ending in ".flc" (any case) gives
// an FLC with its word-oriented deltas, anything else an FLI.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "tools/animation_writer/animation_writer.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

constexpr int FrameCount = 48;
constexpr uint32_t FliSpeed = 4;  // seventieths of a second: 17.5 frames a second
constexpr uint32_t FlcSpeed = 57; // the same in milliseconds
constexpr uint16_t Width = 320;
constexpr uint16_t Height = 200;
constexpr double RingsPerPixel = 0.1;
constexpr int ColourStepPerFrame = 6; // the rings flow outwards

// A hue circle of 256 colours at full brightness, 6-bit components.
std::vector<FlicColour> RainbowPalette() {
    std::vector<FlicColour> colours(256);
    for (int entry = 0; entry < 256; ++entry) {
        const double angle = 2 * std::numbers::pi * entry / 256;
        const auto component = [&](double shift) {
            return uint8_t(std::lround(31.5 + 31.5 * std::cos(angle - shift)));
        };
        colours[entry] = {component(0), component(2 * std::numbers::pi / 3),
                          component(4 * std::numbers::pi / 3)};
    }
    return colours;
}

FlicPicture RingsPicture(int frame) {
    FlicPicture picture{Width, Height, std::vector<uint8_t>(size_t(Width) * Height)};
    const double turn = 2 * std::numbers::pi * frame / FrameCount;
    const double centreX = Width / 2.0 + Width / 4.0 * std::cos(turn);
    const double centreY = Height / 2.0 + Height / 4.0 * std::sin(turn);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double distance = std::hypot(x - centreX, y - centreY);
            const int ring = int(distance * RingsPerPixel * 256 / 8);
            picture.Pixels[size_t(y) * Width + x] = uint8_t(ring - frame * ColourStepPerFrame);
        }
    }
    return picture;
}

bool EndsWithFlc(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return ending == ".flc";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_test_animation OUT.fli|OUT.flc\n");
        return 2;
    }
    const std::string path = argv[1];
    const bool flc = EndsWithFlc(path);
    FlicFile file;
    file.Kind = flc ? FlicKind::Flc : FlicKind::Fli;
    file.Width = Width;
    file.Height = Height;
    file.Speed = flc ? FlcSpeed : FliSpeed;
    file.LastFrameIsRing = true;
    const auto delta = flc ? DeltaFlcChunk : DeltaFliChunk;
    const std::vector<FlicColour> palette = RainbowPalette();
    const FlicPicture first = RingsPicture(0);
    file.Frames.push_back({{ColourChunk(FlicChunk::Colour64, 0, palette), ByteRunChunk(first)}});
    FlicPicture shown = first;
    for (int frame = 1; frame <= FrameCount; ++frame) {
        // The frame after the last is the ring frame: the first picture again.
        const FlicPicture next = frame < FrameCount ? RingsPicture(frame) : first;
        file.Frames.push_back({{delta(shown, next)}});
        shown = next;
    }
    std::string error;
    if (!WriteFileReplacing(path, BuildFlicFile(file), error)) {
        std::fprintf(stderr, "make_test_animation: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
