#pragma once
// FLI and FLC animations, read whole into memory and checked before anything is shown.
//
// A file is a 128-byte header (size, magic 0xAF11 for FLI or 0xAF12 for FLC, frame count,
// width, height, speed), then chunks of a 32-bit size (header included) and a 16-bit type, all
// little-endian. Frame chunks (0xF1FA) carry sub-chunks that change the palette or the pixels
// of the previous frame; every other chunk is passed over. After the counted frames may come a
// ring frame, which turns the last frame back into the first so that the loop runs without a
// full picture.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos/video_memory.h"

enum class AnimationResult : uint8_t { Ok, CannotRead, TooLarge, Damaged };

// The user's words for each fault; empty for Ok. One line each, for the message box.
std::string_view AnimationResultText(AnimationResult result);

constexpr uint64_t LargestAnimationFile = 64ull << 20;
// FLI pictures are always 320 x 200; FLC ones say their size, up to this.
constexpr uint16_t LargestAnimationWidth = 1280;
constexpr uint16_t LargestAnimationHeight = 1024;

// Where a frame chunk lies in the file, its header included.
struct AnimationFrame {
    size_t Offset = 0;
    size_t Size = 0;
};

struct Animation {
    std::vector<uint8_t> Bytes; // the whole file
    uint16_t Width = 0, Height = 0;
    uint64_t FrameMicroseconds = 0; // how long each frame shows
    uint16_t PlayedFrames = 0;      // the header's count, at least 1
    // The played frames, then the ring frame when the file has one.
    std::vector<AnimationFrame> Frames;
};

bool HasRingFrame(const Animation& animation);

// The picture as the frames so far made it, at the animation's own size, one byte a pixel,
// and its 256 colours as 6-bit components.
struct AnimationCanvas {
    uint16_t Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
    std::array<DacColour, DacEntries> Palette{};
    bool PaletteChanged = false;      // set by a colour chunk, cleared by whoever loads the DAC
    std::vector<uint8_t> RowsWritten; // 1 for each line written since the picture was black
    uint64_t Work = 0;                // pixels written so far
};

// Which frame the loop decodes next: the played frames in order, then the ring frame and the
// played frames from the second on, again and again; without a ring frame the loop starts
// over from a black canvas.
struct AnimationLoop {
    size_t Next = 0;
};

// No file the program can read needs more pixels written to check it: its codings write at most
// 64 pixels a byte.
constexpr uint64_t LargestCheckingWork = 64 * LargestAnimationFile;

// Takes the file's bytes apart and decodes every played frame and the ring frame once. Ok only
// when all of it is sound: a bad magic, no frames, a size out of range, a chunk running past
// its frame or the file, data running past the picture, or more than LargestCheckingWork
// pixels to write make it Damaged.
AnimationResult ParseAnimation(std::vector<uint8_t> bytes, Animation& animation);

// Reads the file (at most LargestAnimationFile bytes) and parses it.
AnimationResult ReadAnimationFile(std::string_view path, Animation& animation);

// A black canvas of that size with a black palette, as a loop starts.
void StartCanvas(AnimationCanvas& canvas, uint16_t width, uint16_t height);

// Decodes one frame onto the canvas. False when the frame is damaged; what was decoded before
// the damage stays.
bool DecodeFrame(const Animation& animation, size_t frame, AnimationCanvas& canvas);

// Decodes the loop's next frame and moves the loop on; the first frame starts from a black
// canvas with a black palette. False when the frame is damaged.
bool AdvanceAnimation(const Animation& animation, AnimationLoop& loop, AnimationCanvas& canvas);

// The canvas on the 320 x 200 screen: a larger picture cropped around its centre, a smaller one
// centred on black.
void PlaceCanvas(const AnimationCanvas& canvas,
                 std::span<uint8_t, LinearWidth * LinearHeight> screen);
