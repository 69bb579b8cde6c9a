/*
 * Builds test pictures and FLIC animations from a deterministic generator, so each seed always
 * gives the same pixels. NoisePicture fills a fresh picture, ChangedPicture alters a copy of one,
 * and DeltaAnimation chains pictures into frames: the first frame carries the palette and a byte
 * run, and each later frame is a delta from the picture before it.
 */
#include "support/animation_pictures.h"

#include <algorithm>

namespace {

// Linear congruential step on the caller's state; only the upper 16 bits are returned, since the
// low bits of such a sequence repeat with short periods.
uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
}

} // namespace

FlicPicture NoisePicture(uint16_t width, uint16_t height, uint32_t seed, int colours) {
    FlicPicture picture{width, height, std::vector<uint8_t>(size_t(width) * height)};
    uint32_t state = seed;
    for (uint8_t& pixel : picture.Pixels) {
        pixel = uint8_t(NextRandom(state) % uint32_t(colours));
    }
    return picture;
}

FlicPicture ChangedPicture(const FlicPicture& base, uint32_t seed, int count) {
    FlicPicture picture = base;
    uint32_t state = seed;
    // `count` must be above zero, because it is used as a modulus and a stride.
    for (size_t at = NextRandom(state) % size_t(count); at < picture.Pixels.size();
         at += size_t(count)) {
        // The added amount is 1..200, so after the 8-bit wrap the pixel never keeps its old value.
        picture.Pixels[at] = uint8_t(picture.Pixels[at] + 1 + NextRandom(state) % 200);
    }
    // `Height` must be non-zero. The line gets colour `uint8_t(seed)` and may overwrite pixels
    // changed above.
    const size_t line = NextRandom(state) % picture.Height;
    const auto row = picture.Pixels.begin() + line * picture.Width;
    std::fill(row, row + picture.Width, uint8_t(seed));
    return picture;
}

std::vector<FlicColour> TestPalette() {
    std::vector<FlicColour> colours(256);
    for (int entry = 0; entry < 256; ++entry) {
        colours[entry] = {uint8_t(entry % 64), uint8_t(entry / 4), uint8_t(63 - entry % 64)};
    }
    return colours;
}

// `pictures` must not be empty, because its first element sets the size and the first frame.
FlicFile DeltaAnimation(FlicKind kind, const std::vector<FlicPicture>& pictures, bool ring) {
    FlicFile file{.Kind = kind,
                  .Width = pictures[0].Width,
                  .Height = pictures[0].Height,
                  .LastFrameIsRing = ring};
    const auto delta = kind == FlicKind::Fli ? DeltaFliChunk : DeltaFlcChunk;
    file.Frames.push_back(
        {{ColourChunk(FlicChunk::Colour64, 0, TestPalette()), ByteRunChunk(pictures[0])}});
    for (size_t frame = 1; frame < pictures.size(); ++frame) {
        file.Frames.push_back({{delta(pictures[frame - 1], pictures[frame])}});
    }
    if (ring) {
        file.Frames.push_back({{delta(pictures.back(), pictures[0])}});
    }
    return file;
}
