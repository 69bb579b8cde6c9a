// Feeds arbitrary bytes to the animation reader as a file; whatever it accepts is played round
// its loop twice onto the screen, and the same bytes go to every sub-chunk decoder directly,
// onto a canvas whose size comes from the input.

#include <array>
#include <cstdint>
#include <string>

#include "scratch_file.h"
#include "screens/animation_chunks.h"
#include "screens/animation_file.h"

namespace {

constexpr std::array<uint16_t, 8> ChunkTypes = {
    AnimationChunk::Colour256, AnimationChunk::DeltaFlc,     AnimationChunk::Colour64,
    AnimationChunk::DeltaFli,  AnimationChunk::Black,        AnimationChunk::ByteRun,
    AnimationChunk::Copy,      AnimationChunk::PostageStamp,
};

void PlayTwice(const Animation& animation) {
    AnimationCanvas canvas;
    AnimationLoop loop;
    std::array<uint8_t, LinearWidth * LinearHeight> screen{};
    for (size_t step = 0; step < 2 * animation.Frames.size(); ++step) {
        if (!AdvanceAnimation(animation, loop, canvas)) {
            __builtin_trap(); // every frame decoded once already
        }
        PlaceCanvas(canvas, screen);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Animation animation;
    if (ReadAnimationFile(WriteScratchFile("fli", data, size), animation) == AnimationResult::Ok) {
        PlayTwice(animation);
    }

    if (size < 2) {
        return 0;
    }
    AnimationCanvas canvas;
    StartCanvas(canvas, uint16_t(data[0] % 40 + 1), uint16_t(data[1] % 30 + 1));
    for (const uint16_t type : ChunkTypes) {
        DecodeChunk(type, {data + 2, size - 2}, canvas);
    }
    return 0;
}
