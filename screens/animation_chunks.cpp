#include "screens/animation_chunks.h"

#include <algorithm>

#include "screens/appended_data.h"

namespace {

// Reads the data of one chunk front to back; every read says whether the bytes were there.
struct ByteSource {
    std::span<const uint8_t> Bytes;
    size_t At = 0;

    bool Take(size_t count, std::span<const uint8_t>& taken) {
        if (count > Bytes.size() - At) {
            return false;
        }
        taken = Bytes.subspan(At, count);
        At += count;
        return true;
    }
    bool Byte(uint8_t& value) {
        std::span<const uint8_t> taken;
        if (!Take(1, taken)) {
            return false;
        }
        value = taken[0];
        return true;
    }
    // Counts stored as signed bytes: positive and negative mean different kinds of packet.
    bool SignedByte(int& value) {
        uint8_t byte = 0;
        if (!Byte(byte)) {
            return false;
        }
        value = static_cast<int8_t>(byte);
        return true;
    }
    bool Word(uint16_t& value) {
        std::span<const uint8_t> taken;
        if (!Take(2, taken)) {
            return false;
        }
        value = LittleEndianWord(taken.data());
        return true;
    }
};

// One line of the canvas, written only within its width; counts the pixels it writes.
struct CanvasLine {
    std::span<uint8_t> Pixels;
    uint8_t& Written; // the line's mark in RowsWritten
    uint64_t& Work;
    size_t X = 0;

    bool Skip(size_t count) {
        if (count > Pixels.size() - X) {
            return false;
        }
        X += count;
        return true;
    }
    bool Copy(std::span<const uint8_t> bytes) {
        if (bytes.size() > Pixels.size() - X) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), Pixels.begin() + X);
        X += bytes.size();
        Work += bytes.size();
        Written |= !bytes.empty();
        return true;
    }
    // The pattern (one or two bytes) written count times.
    bool Repeat(std::span<const uint8_t> pattern, size_t count) {
        if (count * pattern.size() > Pixels.size() - X) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            std::copy(pattern.begin(), pattern.end(), Pixels.begin() + X);
            X += pattern.size();
        }
        Work += count * pattern.size();
        Written |= count != 0;
        return true;
    }
};

CanvasLine LineOf(AnimationCanvas& canvas, size_t y) {
    return {std::span(canvas.Pixels).subspan(y * canvas.Width, canvas.Width), canvas.RowsWritten[y],
            canvas.Work};
}

// Only the lines written since the picture was last black need clearing, so that a file of
// nothing but black chunks costs no more than its size.
void ClearToBlack(AnimationCanvas& canvas) {
    for (size_t y = 0; y < canvas.Height; ++y) {
        if (canvas.RowsWritten[y] != 0) {
            const auto row = canvas.Pixels.begin() + y * canvas.Width;
            std::fill(row, row + canvas.Width, 0);
            canvas.RowsWritten[y] = 0;
            canvas.Work += canvas.Width;
        }
    }
}

constexpr size_t PixelBytes = 1;
constexpr size_t PixelPairBytes = 2;
constexpr size_t PaletteEntryBytes = 3;
constexpr size_t WholePaletteCount = 256; // what a copy count of 0 stands for

// Packets of (entries to skip, entries to set, red green blue of each), components shifted
// down to the DAC's six bits.
bool DecodeColours(std::span<const uint8_t> data, int shift, AnimationCanvas& canvas) {
    ByteSource in{data};
    uint16_t packets = 0;
    if (!in.Word(packets)) {
        return false;
    }
    size_t entry = 0;
    for (uint16_t packet = 0; packet < packets; ++packet) {
        uint8_t skip = 0, count = 0;
        if (!in.Byte(skip) || !in.Byte(count)) {
            return false;
        }
        entry += skip;
        const size_t entries = count == 0 ? WholePaletteCount : count;
        std::span<const uint8_t> colours;
        if (entries > DacEntries - std::min<size_t>(entry, DacEntries) ||
            !in.Take(entries * PaletteEntryBytes, colours)) {
            return false;
        }
        for (size_t i = 0; i < entries; ++i, ++entry) {
            const uint8_t* rgb = &colours[i * PaletteEntryBytes];
            // The DAC keeps six bits and ignores the rest.
            canvas.Palette[entry] = {uint8_t(rgb[0] >> shift & 0x3F),
                                     uint8_t(rgb[1] >> shift & 0x3F),
                                     uint8_t(rgb[2] >> shift & 0x3F)};
        }
    }
    canvas.PaletteChanged = true;
    return true;
}

// A count of 0 or more copies that many units (pixels, or pixel pairs); a negative one repeats
// the following unit.
bool DecodePacket(ByteSource& in, int count, size_t unitBytes, CanvasLine& line) {
    std::span<const uint8_t> bytes;
    if (count >= 0) {
        return in.Take(size_t(count) * unitBytes, bytes) && line.Copy(bytes);
    }
    return in.Take(unitBytes, bytes) && line.Repeat(bytes, size_t(-count));
}

// The packets of one line of a delta: (columns to skip, signed count) and the count's data.
bool DecodeDeltaPackets(ByteSource& in, size_t packets, size_t unitBytes, CanvasLine& line) {
    for (size_t packet = 0; packet < packets; ++packet) {
        uint8_t skip = 0;
        int count = 0;
        if (!in.Byte(skip) || !line.Skip(skip) || !in.SignedByte(count) ||
            !DecodePacket(in, count, unitBytes, line)) {
            return false;
        }
    }
    return true;
}

// Every line: a packet count (ignored: lines are filled to their width instead, as writers did
// not all keep it right), then packets until the line is full. The counts have the opposite
// sense of the delta packets': positive repeats, negative copies.
bool DecodeByteRun(std::span<const uint8_t> data, AnimationCanvas& canvas) {
    ByteSource in{data};
    for (size_t y = 0; y < canvas.Height; ++y) {
        CanvasLine line = LineOf(canvas, y);
        uint8_t ignored = 0;
        if (!in.Byte(ignored)) {
            return false;
        }
        while (line.X < line.Pixels.size()) {
            int count = 0;
            if (!in.SignedByte(count) || !DecodePacket(in, -count, PixelBytes, line)) {
                return false;
            }
        }
    }
    return true;
}

// The first changed line and the number of lines, then per line a packet count and packets of
// (columns to skip, count): a positive count copies that many bytes, a negative one repeats the
// following byte.
bool DecodeDeltaFli(std::span<const uint8_t> data, AnimationCanvas& canvas) {
    ByteSource in{data};
    uint16_t firstLine = 0, lines = 0;
    if (!in.Word(firstLine) || !in.Word(lines) || size_t(firstLine) + lines > canvas.Height) {
        return false;
    }
    for (size_t y = firstLine; y < size_t(firstLine) + lines; ++y) {
        CanvasLine line = LineOf(canvas, y);
        uint8_t packets = 0;
        if (!in.Byte(packets) || !DecodeDeltaPackets(in, packets, PixelBytes, line)) {
            return false;
        }
    }
    return true;
}

// The two top bits of a line's opcode words.
constexpr uint16_t OpcodeKind = 0xC000;
constexpr uint16_t PacketCountKind = 0x0000;
constexpr uint16_t LastByteKind = 0x8000;
constexpr uint16_t LineSkipKind = 0xC000;

// The number of coded lines; each starts with opcode words: a line skip (the word as a negative
// number), the last pixel of an odd-width line (low byte), then the packet count. Packets are
// (columns to skip, count): a positive count copies that many pixel pairs, a negative one
// repeats the following pair.
bool DecodeDeltaFlc(std::span<const uint8_t> data, AnimationCanvas& canvas) {
    ByteSource in{data};
    uint16_t codedLines = 0;
    if (!in.Word(codedLines)) {
        return false;
    }
    size_t y = 0;
    for (uint16_t coded = 0; coded < codedLines; ++coded) {
        uint16_t opcode = 0;
        bool hasLastByte = false;
        uint8_t lastByte = 0;
        for (;;) {
            if (!in.Word(opcode)) {
                return false;
            }
            const uint16_t kind = opcode & OpcodeKind;
            if (kind == PacketCountKind) {
                break;
            }
            if (kind == LineSkipKind) {
                y += size_t(0x10000 - opcode); // a negative 16-bit count of lines
            } else if (kind == LastByteKind) {
                hasLastByte = true;
                lastByte = uint8_t(opcode & 0xFF);
            } else {
                return false;
            }
        }
        if (y >= canvas.Height) {
            return false;
        }
        CanvasLine line = LineOf(canvas, y);
        if (!DecodeDeltaPackets(in, opcode, PixelPairBytes, line)) {
            return false;
        }
        if (hasLastByte) {
            line.Pixels.back() = lastByte;
        }
        ++y;
    }
    return true;
}

bool DecodeCopy(std::span<const uint8_t> data, AnimationCanvas& canvas) {
    if (data.size() < canvas.Pixels.size()) {
        return false;
    }
    std::copy_n(data.begin(), canvas.Pixels.size(), canvas.Pixels.begin());
    std::fill(canvas.RowsWritten.begin(), canvas.RowsWritten.end(), 1);
    canvas.Work += canvas.Pixels.size();
    return true;
}

} // namespace

bool DecodeChunk(uint16_t type, std::span<const uint8_t> data, AnimationCanvas& canvas) {
    switch (type) {
    case AnimationChunk::Colour256:
        return DecodeColours(data, 2, canvas);
    case AnimationChunk::Colour64:
        return DecodeColours(data, 0, canvas);
    case AnimationChunk::DeltaFlc:
        return DecodeDeltaFlc(data, canvas);
    case AnimationChunk::DeltaFli:
        return DecodeDeltaFli(data, canvas);
    case AnimationChunk::Black:
        ClearToBlack(canvas);
        return true;
    case AnimationChunk::ByteRun:
        return DecodeByteRun(data, canvas);
    case AnimationChunk::Copy:
        return DecodeCopy(data, canvas);
    default:
        return true;
    }
}
