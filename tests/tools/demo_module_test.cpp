// The demo module built from code: its layout, read straight from the bytes, and the effect
// commands its played patterns use.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The header is a 20-byte title, 31 descriptions of 30 bytes, the length and restart bytes, 128
// orders and a 4-byte tag: 20 + 930 + 2 + 128 + 4 = 1084, which matches the offsets below.
constexpr size_t HeaderBytes = 1084;
constexpr size_t SongLengthOffset = 950;
constexpr size_t OrdersOffset = 952;
constexpr size_t TagOffset = 1080;
// A pattern is 64 rows of 4 tracks, with 4 bytes per cell.
constexpr size_t PatternBytes = 1024;
constexpr int SampleCount = 31;

// These are the 36 periods a played note may carry; the well-formedness test checks each nonzero
// period against this list.
constexpr std::array<uint16_t, 36> PlainScale = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

struct Cell {
    int Sample;
    int Period;
    int Command;
    int Param;
};

struct SampleInfo {
    size_t Length;     // bytes
    size_t LoopStart;  // bytes
    size_t LoopLength; // bytes; 2 = plays once
    int Volume;
};

class DemoModuleTest : public ::testing::Test {
protected:
    // The file is read once for the whole suite. A missing file leaves Bytes empty, and each
    // test's first assertion then reports it.
    static void SetUpTestSuite() {
        std::ifstream file(CORV_DEMO_MODULE, std::ios::binary);
        Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Words are stored big-endian: the high byte comes first.
    static size_t Word(size_t offset) { return size_t(Bytes[offset]) << 8 | Bytes[offset + 1]; }

    // Description `index` starts at 20 + 30 * index. Its length and loop fields are stored in
    // words and doubled here to bytes, and its volume is the single byte at offset 25.
    static SampleInfo Sample(int index) {
        const size_t at = 20 + size_t(index) * 30;
        return {Word(at + 22) * 2, Word(at + 26) * 2, Word(at + 28) * 2, Bytes[at + 25]};
    }

    static int SongLength() { return Bytes[SongLengthOffset]; }
    static int Order(int position) { return Bytes[OrdersOffset + size_t(position)]; }

    // Byte 0's high nibble and byte 2's high nibble give the sample number, and byte 0's low
    // nibble with byte 1 give the 12-bit period. Byte 2's low nibble is the command. For example,
    // the bytes 0x1A, 0xBC, 0xFD, 0x42 give sample 0x1F, period 0xABC, command 0xD and parameter
    // 0x42.
    static Cell CellAt(int pattern, int row, int track) {
        const uint8_t* b = &Bytes[HeaderBytes + size_t(pattern) * PatternBytes + size_t(row) * 16 +
                                  size_t(track) * 4];
        return {(b[0] & 0xF0) | b[2] >> 4, (b[0] & 0x0F) << 8 | b[1], b[2] & 0x0F, b[3]};
    }

    static std::vector<uint8_t> Bytes;
};

std::vector<uint8_t> DemoModuleTest::Bytes;

TEST_F(DemoModuleTest, IsAWellFormedFourChannelModule) {
    ASSERT_GT(Bytes.size(), HeaderBytes) << "cannot read " << CORV_DEMO_MODULE;
    EXPECT_EQ(std::string(Bytes.begin() + TagOffset, Bytes.begin() + TagOffset + 4), "M.K.");

    const int length = SongLength();
    ASSERT_GE(length, 1);
    ASSERT_LE(length, 128);
    int highest = 0;
    // All 128 order slots count toward the highest pattern number, played or not, because the file
    // holds patterns 0 through that number.
    for (int position = 0; position < 128; ++position) {
        highest = std::max(highest, Order(position));
        if (position >= length) {
            EXPECT_EQ(Order(position), 0) << "unplayed order position " << position;
        }
    }

    size_t sampleBytes = 0;
    for (int i = 0; i < SampleCount; ++i) {
        const SampleInfo sample = Sample(i);
        sampleBytes += sample.Length;
        EXPECT_LE(sample.Volume, 64) << "sample " << i + 1;
        // A loop of 2 bytes means the sample plays once, so only longer loops must lie inside the
        // sample.
        if (sample.LoopLength > 2) {
            EXPECT_LE(sample.LoopStart + sample.LoopLength, sample.Length) << "sample " << i + 1;
        }
    }
    const size_t patternCount = size_t(highest) + 1;
    // The file must end exactly after the patterns and the sample data, with nothing missing or
    // left over.
    EXPECT_EQ(Bytes.size(), HeaderBytes + patternCount * PatternBytes + sampleBytes);

    // Every note of a played pattern is a note of the scale and names a sample with data.
    for (int position = 0; position < length; ++position) {
        for (int row = 0; row < 64; ++row) {
            for (int track = 0; track < 4; ++track) {
                const Cell cell = CellAt(Order(position), row, track);
                if (cell.Period != 0) {
                    EXPECT_NE(std::find(PlainScale.begin(), PlainScale.end(), cell.Period),
                              PlainScale.end())
                        << "position " << position << " row " << row << " track " << track;
                }
                if (cell.Sample != 0) {
                    // Sample numbers in cells are 1-based, so 0 names no sample.
                    EXPECT_GT(Sample(cell.Sample - 1).Length, 0u)
                        << "position " << position << " row " << row << " track " << track;
                }
            }
        }
    }
}

TEST_F(DemoModuleTest, PlayedPatternsUseEveryEffectAndEndInABackwardJump) {
    ASSERT_GT(Bytes.size(), HeaderBytes) << "cannot read " << CORV_DEMO_MODULE;
    const int length = SongLength();
    ASSERT_GE(length, 2);

    std::bitset<16> commands;
    std::bitset<16> extended;
    std::set<int> speeds;
    for (int position = 0; position < length; ++position) {
        for (int row = 0; row < 64; ++row) {
            for (int track = 0; track < 4; ++track) {
                const Cell cell = CellAt(Order(position), row, track);
                // Command 0 with parameter 0 is an empty effect column, not an arpeggio.
                if (cell.Command != 0 || cell.Param != 0) {
                    commands.set(size_t(cell.Command));
                }
                if (cell.Command == 0xE) {
                    // The high nibble of an E command's parameter selects one of its 16
                    // sub-commands.
                    extended.set(size_t(cell.Param >> 4));
                }
                // Only F parameters from 1 to 31 are gathered here as speeds.
                if (cell.Command == 0xF && cell.Param >= 1 && cell.Param <= 31) {
                    speeds.insert(cell.Param);
                }
            }
        }
    }
    for (size_t command = 0; command < 16; ++command) {
        EXPECT_TRUE(commands.test(command)) << "command " << std::hex << std::uppercase << command;
    }
    for (size_t sub = 0; sub < 16; ++sub) {
        EXPECT_TRUE(extended.test(sub)) << "command E" << std::hex << std::uppercase << sub;
    }
    EXPECT_GE(speeds.size(), 3u);

    const int last = length - 1;
    bool jumpsBack = false;
    for (int row = 0; row < 64; ++row) {
        for (int track = 0; track < 4; ++track) {
            const Cell cell = CellAt(Order(last), row, track);
            // Command B's parameter is taken as a target position, and a target below the last
            // position counts as a jump backward.
            if (cell.Command == 0xB && cell.Param < last) {
                jumpsBack = true;
            }
        }
    }
    EXPECT_TRUE(jumpsBack) << "the last position has no backward position jump";
}

} // namespace
