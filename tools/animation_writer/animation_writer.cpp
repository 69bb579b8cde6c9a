/*
 * Serialises a FlicFile into the bytes of an FLI or FLC animation, and codes pictures and palettes
 * into its chunks. BuildFlicFile writes the header, the top-level chunks, then each frame through
 * PutFrame and PutChunk. It patches the total size, and for FLC the first two frame offsets, once
 * their positions are known. The picture coders share CutIntoPieces, which splits a stretch of a
 * Line into repeat and copy pieces. ByteRunChunk emits those pieces row by row, while
 * PutDeltaPackets finds the changed stretches between two Lines, skips to them and emits their
 * pieces. Delta FLI works in bytes, delta FLC in pixel pairs, and every number is written
 * little-endian.
 */
#include "tools/animation_writer/animation_writer.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The header is padded with zeros to this size, so the top-level chunks always start at byte 128.
constexpr size_t HeaderBytes = 128;
constexpr size_t ChunkHeaderBytes = 6;
constexpr uint16_t FliMagic = 0xAF11;
constexpr uint16_t FlcMagic = 0xAF12;
constexpr uint16_t FliWidth = 320;
constexpr uint16_t FliHeight = 200;
constexpr uint16_t BitsPerPixel = 8;
constexpr size_t FirstFrameField = 80; // FLC: offsets of the first and second frames
constexpr size_t SecondFrameField = 84;

constexpr size_t LongestPacket = 127; // units a signed count byte holds either way
constexpr size_t LongestSkip = 255;   // bytes a skip byte holds
// Fewer unchanged units than this between two changes are coded over rather than skipped.
constexpr size_t ShortestSkippedGap = 4;

// Little-endian, low byte first: 0xAF12 is written as 12 AF.
void PutWord(std::vector<uint8_t>& bytes, uint16_t word) {
    bytes.push_back(uint8_t(word & 0xFF));
    bytes.push_back(uint8_t(word >> 8));
}

void PutDoubleWord(std::vector<uint8_t>& bytes, uint32_t value) {
    PutWord(bytes, uint16_t(value & 0xFFFF));
    PutWord(bytes, uint16_t(value >> 16));
}

// Overwrites two bytes already reserved, so at + 1 must lie inside the vector.
void SetWord(std::vector<uint8_t>& bytes, size_t at, uint16_t word) {
    bytes[at] = uint8_t(word & 0xFF);
    bytes[at + 1] = uint8_t(word >> 8);
}

void SetDoubleWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    SetWord(bytes, at, uint16_t(value & 0xFFFF));
    SetWord(bytes, at + 2, uint16_t(value >> 16));
}

void PutChunk(std::vector<uint8_t>& bytes, const FlicChunkData& chunk) {
    // The stored size counts the 6-byte header itself, so 10 data bytes give 16.
    PutDoubleWord(bytes, uint32_t(ChunkHeaderBytes + chunk.Data.size()));
    PutWord(bytes, chunk.Type);
    bytes.insert(bytes.end(), chunk.Data.begin(), chunk.Data.end());
}

void PutFrame(std::vector<uint8_t>& bytes, const FlicFrame& frame) {
    // The chunks are coded into a separate buffer first because the frame header, which comes
    // before them, needs their total size.
    std::vector<uint8_t> body;
    for (const FlicChunkData& chunk : frame.Chunks) {
        PutChunk(body, chunk);
    }
    constexpr uint32_t FrameHeaderBytes = 16;
    PutDoubleWord(bytes, uint32_t(FrameHeaderBytes + body.size()));
    PutWord(bytes, FlicChunk::Frame);
    PutWord(bytes, uint16_t(frame.Chunks.size()));
    PutDoubleWord(bytes, 0); // delay and reserved: the header's speed holds
    PutDoubleWord(bytes, 0); // width and height: the header's size holds
    bytes.insert(bytes.end(), body.begin(), body.end());
}

// One line of `units` units of unitBytes bytes (pixels or pixel pairs).
struct Line {
    const uint8_t* Pixels = nullptr;
    size_t Units = 0;
    size_t UnitBytes = 1;

    // Address of unit index; with UnitBytes 2, unit 3 starts at byte 6.
    const uint8_t* Unit(size_t index) const { return Pixels + index * UnitBytes; }
    bool SameUnits(size_t a, size_t b) const {
        return std::memcmp(Unit(a), Unit(b), UnitBytes) == 0;
    }
};

// The units from `first` that repeat its value, up to `end` and LongestPacket.
size_t RunLength(const Line& line, size_t first, size_t end) {
    // Starts at 1 because a unit always matches itself, so the result lies in 1..LongestPacket
    // whenever first < end.
    size_t length = 1;
    while (first + length < end && length < LongestPacket &&
           line.SameUnits(first, first + length)) {
        ++length;
    }
    return length;
}

// Cuts units first..end into repeats (runs of at least shortestRun equal units) and copies,
// each at most LongestPacket units: piece(repeat, first unit, units).
void CutIntoPieces(const Line& line, size_t first, size_t end, size_t shortestRun,
                   const std::function<void(bool, size_t, size_t)>& piece) {
    size_t at = first;
    while (at < end) {
        const size_t run = RunLength(line, at, end);
        if (run >= shortestRun) {
            piece(true, at, run);
            at += run;
            continue;
        }
        size_t copied = 0;
        // The first test always passes because the run at `at` was too short, so copied is at
        // least 1 and the loop always advances. Example with shortestRun 3 on A B B C C C: A, B
        // and B each start runs shorter than 3 and are copied, then C starts a run of 3, giving a
        // copy of 3 and a repeat of 3.
        while (at + copied < end && copied < LongestPacket &&
               RunLength(line, at + copied, end) < shortestRun) {
            ++copied;
        }
        piece(false, at, copied);
        at += copied;
    }
}

// Delta packets of one line: (skip bytes, signed count, data), a positive count copying units
// and a negative one repeating a unit. Returns the number of packets.
size_t PutDeltaPackets(std::vector<uint8_t>& bytes, const Line& before, const Line& after,
                       size_t shortestRun) {
    const auto changed = [&](size_t unit) {
        return std::memcmp(before.Unit(unit), after.Unit(unit), after.UnitBytes) != 0;
    };
    // A skip byte counts bytes, so one skip covers at most 255 units for bytes or 127 units (254
    // bytes) for pairs.
    const size_t longestSkip = LongestSkip / after.UnitBytes;
    size_t packets = 0;
    // cursor is the unit the reader stands on after the packets written so far; first is the start
    // of the next changed stretch.
    size_t cursor = 0;
    size_t first = 0;
    while (true) {
        while (first < after.Units && !changed(first)) {
            ++first;
        }
        if (first == after.Units) {
            return packets;
        }
        // Grows the stretch over unchanged gaps shorter than ShortestSkippedGap, stopping before a
        // longer gap or one that runs to the line's end. Example: with units 5, 6 and 9 changed,
        // end goes 5, 6, 7, then 10 over the gap 7..8, and stops there.
        size_t end = first;
        while (end < after.Units) {
            size_t gap = 0;
            while (end + gap < after.Units && !changed(end + gap)) {
                ++gap;
            }
            if (gap >= ShortestSkippedGap || end + gap == after.Units) {
                break;
            }
            end += gap + 1;
        }
        // A stretch further away than one skip byte reaches is approached by packets with a count
        // of 0, each moving on longestSkip units.
        while (first - cursor > longestSkip) {
            bytes.push_back(uint8_t(longestSkip * after.UnitBytes));
            bytes.push_back(0); // copies nothing: only moves on
            cursor += longestSkip;
            ++packets;
        }
        // Only the first piece of the stretch carries the skip; the lambda zeroes it so later
        // pieces follow directly.
        size_t skip = first - cursor;
        CutIntoPieces(after, first, end, shortestRun, [&](bool repeat, size_t unit, size_t units) {
            bytes.push_back(uint8_t(skip * after.UnitBytes));
            skip = 0;
            // The cast keeps the two's-complement byte, so a repeat of 5 writes 0xFB.
            bytes.push_back(uint8_t(repeat ? -int(units) : int(units)));
            const size_t dataUnits = repeat ? 1 : units;
            bytes.insert(bytes.end(), after.Unit(unit), after.Unit(unit + dataUnits));
            ++packets;
        });
        cursor = end;
        first = end;
    }
}

// Row y as units of unitBytes bytes; with pairs an odd width leaves its last pixel out of the line
// (321 pixels give 160 units).
Line PictureLine(const FlicPicture& picture, size_t y, size_t unitBytes) {
    return {&picture.Pixels[y * picture.Width], picture.Width / unitBytes, unitBytes};
}

// Compares a full row of before.Width pixels, so both pictures must share a size.
bool SameLine(const FlicPicture& before, const FlicPicture& after, size_t y) {
    const auto from = before.Pixels.begin() + y * before.Width;
    return std::equal(from, from + before.Width, after.Pixels.begin() + y * after.Width);
}

// A repeat piece needs at least 3 equal bytes in byte-coded lines, or 2 equal pairs in pair-coded
// lines; shorter runs are copied.
constexpr size_t ShortestByteRun = 3;
constexpr size_t ShortestPairRun = 2;
// ORed with a pixel value to form the word that carries an odd-width line's last pixel in its low
// byte.
constexpr uint16_t LastByteOpcode = 0x8000;

} // namespace

std::vector<uint8_t> BuildFlicFile(const FlicFile& file) {
    const bool fli = file.Kind == FlicKind::Fli;
    std::vector<uint8_t> bytes;
    PutDoubleWord(bytes, 0); // the size, set at the end
    PutWord(bytes, fli ? FliMagic : FlcMagic);
    // With LastFrameIsRing the ring frame is written but not counted, so 49 frames give a count of
    // 48.
    PutWord(bytes, uint16_t(file.Frames.size() - (file.LastFrameIsRing ? 1 : 0)));
    PutWord(bytes, fli ? FliWidth : file.Width);
    PutWord(bytes, fli ? FliHeight : file.Height);
    PutWord(bytes, BitsPerPixel);
    PutWord(bytes, 0); // flags
    // Both kinds keep the speed at the same offset, but FLI as a word and FLC as a double word.
    if (fli) {
        PutWord(bytes, uint16_t(file.Speed));
    } else {
        PutDoubleWord(bytes, file.Speed);
    }
    bytes.resize(HeaderBytes, 0);
    for (const FlicChunkData& chunk : file.Before) {
        PutChunk(bytes, chunk);
    }
    for (size_t frame = 0; frame < file.Frames.size(); ++frame) {
        // Only FLC records frame offsets, and only for frames 0 and 1, each taken as the file
        // position just before that frame is written.
        if (!fli && frame < 2) {
            SetDoubleWord(bytes, frame == 0 ? FirstFrameField : SecondFrameField,
                          uint32_t(bytes.size()));
        }
        PutFrame(bytes, file.Frames[frame]);
    }
    SetDoubleWord(bytes, 0, uint32_t(bytes.size()));
    return bytes;
}

// Writes a packet count of 1, then the packet's skip of `first` entries, its colour count and 3
// bytes a colour.
FlicChunkData ColourChunk(uint16_t type, uint8_t first, std::span<const FlicColour> colours) {
    FlicChunkData chunk{type, {}};
    PutWord(chunk.Data, 1);
    chunk.Data.push_back(first);
    chunk.Data.push_back(uint8_t(colours.size())); // 256 is written as 0
    for (const FlicColour& colour : colours) {
        chunk.Data.insert(chunk.Data.end(), colour.begin(), colour.end());
    }
    return chunk;
}

// Each row starts with a packet-count byte patched afterwards and capped at 255. Example: the row
// 7 7 7 7 1 2 codes as count 2, then 04 07 for the repeat, then FE 01 02 for the copy.
FlicChunkData ByteRunChunk(const FlicPicture& picture) {
    FlicChunkData chunk{FlicChunk::ByteRun, {}};
    for (size_t y = 0; y < picture.Height; ++y) {
        const Line line = PictureLine(picture, y, 1);
        const size_t countAt = chunk.Data.size();
        chunk.Data.push_back(0);
        size_t packets = 0;
        CutIntoPieces(line, 0, line.Units, ShortestByteRun, [&](bool repeat, size_t at, size_t n) {
            // Here a positive count repeats and a negative one copies.
            chunk.Data.push_back(uint8_t(repeat ? int(n) : -int(n)));
            chunk.Data.insert(chunk.Data.end(), line.Unit(at), line.Unit(at + (repeat ? 1 : n)));
            ++packets;
        });
        chunk.Data[countAt] = uint8_t(std::min<size_t>(packets, 255));
    }
    return chunk;
}

FlicChunkData CopyChunk(const FlicPicture& picture) {
    return {FlicChunk::Copy, picture.Pixels};
}

FlicChunkData BlackChunk() {
    return {FlicChunk::Black, {}};
}

FlicChunkData DeltaFliChunk(const FlicPicture& before, const FlicPicture& after) {
    FlicChunkData chunk{FlicChunk::DeltaFli, {}};
    size_t first = 0;
    size_t end = after.Height;
    while (first < end && SameLine(before, after, first)) {
        ++first;
    }
    while (end > first && SameLine(before, after, end - 1)) {
        --end;
    }
    // When no row changed, first has run to the height; the start is then written as 0, with 0
    // lines.
    PutWord(chunk.Data, uint16_t(first == end ? 0 : first));
    PutWord(chunk.Data, uint16_t(end - first));
    // Unchanged rows between the first and last changed rows are still coded, each as a count byte
    // of 0.
    for (size_t y = first; y < end; ++y) {
        const size_t countAt = chunk.Data.size();
        chunk.Data.push_back(0);
        chunk.Data[countAt] = uint8_t(PutDeltaPackets(chunk.Data, PictureLine(before, y, 1),
                                                      PictureLine(after, y, 1), ShortestByteRun));
    }
    return chunk;
}

FlicChunkData DeltaFlcChunk(const FlicPicture& before, const FlicPicture& after) {
    FlicChunkData chunk{FlicChunk::DeltaFlc, {}};
    PutWord(chunk.Data, 0); // the coded lines, set at the end
    uint16_t codedLines = 0;
    size_t skippedLines = 0;
    const bool oddWidth = after.Width % 2 != 0;
    for (size_t y = 0; y < after.Height; ++y) {
        // Unchanged rows are only counted; the count is flushed as one negative word before the
        // next coded row, and a trailing run after the last coded row is not written.
        if (SameLine(before, after, y)) {
            ++skippedLines;
            continue;
        }
        if (skippedLines > 0) {
            // A run of 3 lines is written as 0xFFFD.
            PutWord(chunk.Data, uint16_t(-int(skippedLines))); // a negative count of lines
            skippedLines = 0;
        }
        if (oddWidth) {
            // The last pixel of row y is at (y + 1) * Width - 1, outside the pairs, and it is
            // written whenever the row is coded, changed or not.
            PutWord(chunk.Data, uint16_t(LastByteOpcode | after.Pixels[(y + 1) * after.Width - 1]));
        }
        const size_t countAt = chunk.Data.size();
        PutWord(chunk.Data, 0);
        const size_t packets = PutDeltaPackets(chunk.Data, PictureLine(before, y, 2),
                                               PictureLine(after, y, 2), ShortestPairRun);
        SetWord(chunk.Data, countAt, uint16_t(packets));
        ++codedLines;
    }
    // Patched last because the line count is known only after every row has been seen.
    SetWord(chunk.Data, 0, codedLines);
    return chunk;
}
