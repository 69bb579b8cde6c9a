#include "screens/animation_file.h"

#include <algorithm>

#include "platform/dos/file_reading.h"
#include "screens/animation_chunks.h"
#include "screens/appended_data.h"

namespace {

constexpr size_t HeaderBytes = 128;
constexpr size_t SizeField = 0;
constexpr size_t MagicField = 4;
constexpr size_t FramesField = 6;
constexpr size_t WidthField = 8;
constexpr size_t HeightField = 10;
constexpr size_t SpeedField = 16;

constexpr uint16_t FliMagic = 0xAF11;
constexpr uint16_t FlcMagic = 0xAF12;
constexpr uint16_t FliWidth = 320;
constexpr uint16_t FliHeight = 200;
constexpr uint64_t FliTicksPerSecond = 70; // an FLI's speed counts these
constexpr uint64_t MicrosecondsPerSecond = 1'000'000;
constexpr uint64_t MicrosecondsPerMillisecond = 1'000; // an FLC's speed counts these

constexpr size_t ChunkHeaderBytes = 6; // size, type
constexpr size_t ChunkTypeField = 4;
constexpr uint16_t FrameChunkType = 0xF1FA;
constexpr size_t FrameHeaderBytes = 16; // size, type, sub-chunk count, delay, reserved, size
constexpr size_t SubChunkCountField = 6;

constexpr std::array<std::string_view, 4> ResultTexts = {
    "",
    "Error loading file.",
    "Error: animation file too large.",
    "Error: damaged animation file.",
};

struct ChunkHeader {
    size_t Size = 0;
    uint16_t Type = 0;
};

// The chunk at `at` when its header and its whole size lie before `end`.
bool ReadChunkHeader(std::span<const uint8_t> bytes, size_t at, size_t end, ChunkHeader& chunk) {
    if (end - at < ChunkHeaderBytes) {
        return false;
    }
    chunk.Size = LittleEndianDoubleWord(&bytes[at]);
    chunk.Type = LittleEndianWord(&bytes[at + ChunkTypeField]);
    return chunk.Size >= ChunkHeaderBytes && chunk.Size <= end - at;
}

bool ReadHeader(std::span<const uint8_t> bytes, Animation& animation) {
    if (bytes.size() < HeaderBytes) {
        return false;
    }
    const uint16_t magic = LittleEndianWord(&bytes[MagicField]);
    animation.PlayedFrames = LittleEndianWord(&bytes[FramesField]);
    if (magic == FliMagic) {
        animation.Width = FliWidth;
        animation.Height = FliHeight;
        animation.FrameMicroseconds =
            LittleEndianWord(&bytes[SpeedField]) * MicrosecondsPerSecond / FliTicksPerSecond;
    } else if (magic == FlcMagic) {
        animation.Width = LittleEndianWord(&bytes[WidthField]);
        animation.Height = LittleEndianWord(&bytes[HeightField]);
        animation.FrameMicroseconds =
            LittleEndianDoubleWord(&bytes[SpeedField]) * MicrosecondsPerMillisecond;
    } else {
        return false;
    }
    return animation.PlayedFrames > 0 && animation.Width > 0 && animation.Height > 0 &&
           animation.Width <= LargestAnimationWidth && animation.Height <= LargestAnimationHeight;
}

// Finds the frame chunks: the played ones and the ring frame after them, when there is one.
// The chunks stop where the header's size says the file ends, or at the end of what was read.
bool FindFrames(std::span<const uint8_t> bytes, Animation& animation) {
    const uint32_t declared = LittleEndianDoubleWord(&bytes[SizeField]);
    if (declared < HeaderBytes || declared > bytes.size()) {
        return false;
    }
    const size_t wanted = size_t(animation.PlayedFrames) + 1;
    for (size_t at = HeaderBytes; at < declared;) {
        ChunkHeader chunk;
        if (!ReadChunkHeader(bytes, at, declared, chunk)) {
            return false;
        }
        if (chunk.Type == FrameChunkType && animation.Frames.size() < wanted) {
            if (chunk.Size < FrameHeaderBytes) {
                return false;
            }
            animation.Frames.push_back({at, chunk.Size});
        }
        at += chunk.Size;
    }
    return animation.Frames.size() >= animation.PlayedFrames;
}

// Where a picture of `size` pixels goes on a screen of `screen` pixels along one axis: the
// first pixel taken, the first pixel written and how many.
struct Placement {
    size_t From = 0, To = 0, Count = 0;
};

Placement PlaceAxis(size_t size, size_t screen) {
    const size_t count = std::min(size, screen);
    return {(size - count) / 2, (screen - count) / 2, count};
}

} // namespace

std::string_view AnimationResultText(AnimationResult result) {
    return ResultTexts[static_cast<size_t>(result)];
}

void StartCanvas(AnimationCanvas& canvas, uint16_t width, uint16_t height) {
    canvas.Width = width;
    canvas.Height = height;
    canvas.Pixels.assign(size_t(width) * height, 0);
    canvas.RowsWritten.assign(height, 0);
    canvas.Palette = {};
    canvas.PaletteChanged = true;
}

bool HasRingFrame(const Animation& animation) {
    return animation.Frames.size() > animation.PlayedFrames;
}

AnimationResult ParseAnimation(std::vector<uint8_t> bytes, Animation& animation) {
    animation = Animation{};
    if (!ReadHeader(bytes, animation) || !FindFrames(bytes, animation)) {
        return AnimationResult::Damaged;
    }
    animation.Bytes = std::move(bytes);
    AnimationCanvas canvas;
    AnimationLoop loop;
    for (size_t frame = 0; frame < animation.Frames.size(); ++frame) {
        // Quirk: a file whose checking would write more pixels than any real one (each line
        // written and then cleared by a black chunk, over and over) is refused as damaged
        // rather than keeping the user waiting for minutes.
        if (!AdvanceAnimation(animation, loop, canvas) || canvas.Work > LargestCheckingWork) {
            return AnimationResult::Damaged;
        }
    }
    return AnimationResult::Ok;
}

AnimationResult ReadAnimationFile(std::string_view path, Animation& animation) {
    ReadOnlyFile file;
    if (!OpenReadOnly(path, file)) {
        return AnimationResult::CannotRead;
    }
    if (file.Size > LargestAnimationFile) {
        return AnimationResult::TooLarge;
    }
    std::vector<uint8_t> bytes(file.Size);
    if (!ReadFileAt(file, 0, bytes.data(), bytes.size())) {
        return AnimationResult::CannotRead;
    }
    return ParseAnimation(std::move(bytes), animation);
}

bool DecodeFrame(const Animation& animation, size_t frame, AnimationCanvas& canvas) {
    const AnimationFrame& place = animation.Frames[frame];
    const std::span<const uint8_t> bytes = animation.Bytes;
    const uint16_t subChunks = LittleEndianWord(&bytes[place.Offset + SubChunkCountField]);
    const size_t end = place.Offset + place.Size;
    size_t at = place.Offset + FrameHeaderBytes;
    for (uint16_t index = 0; index < subChunks; ++index) {
        ChunkHeader chunk;
        if (!ReadChunkHeader(bytes, at, end, chunk) ||
            !DecodeChunk(chunk.Type,
                         bytes.subspan(at + ChunkHeaderBytes, chunk.Size - ChunkHeaderBytes),
                         canvas)) {
            return false;
        }
        at += chunk.Size;
    }
    return true;
}

bool AdvanceAnimation(const Animation& animation, AnimationLoop& loop, AnimationCanvas& canvas) {
    const size_t frame = loop.Next;
    if (frame == 0) {
        StartCanvas(canvas, animation.Width, animation.Height);
    }
    // After the ring frame the picture is the first frame again, so the second one follows;
    // with a single played frame the ring frame is that second one.
    if (frame == animation.PlayedFrames) {
        loop.Next = 1;
    } else if (frame + 1 < animation.PlayedFrames) {
        loop.Next = frame + 1;
    } else {
        loop.Next = HasRingFrame(animation) ? animation.PlayedFrames : 0;
    }
    return DecodeFrame(animation, frame, canvas);
}

void PlaceCanvas(const AnimationCanvas& canvas,
                 std::span<uint8_t, LinearWidth * LinearHeight> screen) {
    std::fill(screen.begin(), screen.end(), 0);
    const Placement across = PlaceAxis(canvas.Width, LinearWidth);
    const Placement down = PlaceAxis(canvas.Height, LinearHeight);
    for (size_t row = 0; row < down.Count; ++row) {
        const auto from = canvas.Pixels.begin() + (down.From + row) * canvas.Width + across.From;
        std::copy_n(from, across.Count, screen.begin() + (down.To + row) * LinearWidth + across.To);
    }
}
