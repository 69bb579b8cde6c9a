// The module writer: where BuildModFile puts each field, and what SerializeModule refuses and
// how it describes a song it accepts. Offsets are counted here from the format, not taken from
// the writer, so a writer and a reader that agree on a wrong layout are still caught.

#include "tools/mod_writer/mod_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

size_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    return size_t(bytes[at]) << 8 | bytes[at + 1];
}

struct LayoutCase {
    const char* Tag;
    size_t Descriptions;  // sample descriptions in the header
    size_t PatternOffset; // title, descriptions, length, restart byte, orders, tag
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << "tag \"" << c.Tag << "\"";
}

class ModFileLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(ModFileLayoutTest, FieldsLieWhereTheFormatPutsThem) {
    const LayoutCase& c = GetParam();
    ModFile file;
    file.Title = "layout";
    file.Tag = c.Tag;
    file.Samples.push_back({.Name = "one", .LengthWords = 2, .Data = {1, 2, 3, 4}});
    file.Samples.push_back({.Name = "two",
                            .LengthWords = 3,
                            .Finetune = 15,
                            .Volume = 40,
                            .LoopStartWords = 1,
                            .LoopLengthWords = 2,
                            .Data = {-1}});
    file.SongLength = 2;
    file.RestartByte = 5;
    file.Orders[0] = 1;
    file.Orders[100] = 2; // past the song, yet it sets how many patterns the file holds
    file.Patterns.resize(2);
    file.Patterns[1][63][3] = {.Sample = 0x1F, .Period = 0xABC, .Command = 0xD, .Param = 0x42};

    const std::vector<uint8_t> bytes = BuildModFile(file);
    ASSERT_EQ(PatternDataOffset(file), c.PatternOffset);
    const size_t samples = c.PatternOffset + 3 * 1024;
    ASSERT_EQ(SampleDataOffset(file), samples);
    ASSERT_EQ(bytes.size(), samples + 4 + 6);

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 7), std::string("layout\0", 7));
    const size_t second = 20 + 30;
    EXPECT_EQ(std::string(bytes.begin() + second, bytes.begin() + second + 3), "two");
    EXPECT_EQ(Word(bytes, second + 22), 3u);
    EXPECT_EQ(bytes[second + 24], 15);
    EXPECT_EQ(bytes[second + 25], 40);
    EXPECT_EQ(Word(bytes, second + 26), 1u);
    EXPECT_EQ(Word(bytes, second + 28), 2u);
    // Slots not given are empty descriptions: no length, full volume, the one-shot loop.
    const size_t last = 20 + 30 * (c.Descriptions - 1);
    EXPECT_EQ(Word(bytes, last + 22), 0u);
    EXPECT_EQ(bytes[last + 25], 64);
    EXPECT_EQ(Word(bytes, last + 28), 1u);

    const size_t orders = 20 + 30 * c.Descriptions;
    EXPECT_EQ(bytes[orders], 2);
    EXPECT_EQ(bytes[orders + 1], 5);
    EXPECT_EQ(bytes[orders + 2], 1);
    EXPECT_EQ(bytes[orders + 2 + 100], 2);
    EXPECT_EQ(
        std::string(bytes.begin() + long(orders) + 130, bytes.begin() + long(c.PatternOffset)),
        c.Tag);

    // The last cell of pattern 1: sample split over two nibbles, period in twelve bits.
    const size_t cell = c.PatternOffset + 1024 + 63 * 16 + 3 * 4;
    EXPECT_EQ(bytes[cell], 0x1A);
    EXPECT_EQ(bytes[cell + 1], 0xBC);
    EXPECT_EQ(bytes[cell + 2], 0xFD);
    EXPECT_EQ(bytes[cell + 3], 0x42);
    // Pattern 2 was not given: it is written empty.
    for (size_t at = c.PatternOffset + 2048; at < samples; ++at) {
        ASSERT_EQ(bytes[at], 0) << "offset " << at;
    }

    // The data given, then a ramp for the part of the length it does not cover.
    const std::vector<uint8_t> data(bytes.begin() + long(samples), bytes.end());
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 0xFF, 1 * 7 + 1, 2 * 7 + 1, 3 * 7 + 1,
                                          4 * 7 + 1, 5 * 7 + 1}));
}

INSTANTIATE_TEST_SUITE_P(Forms, ModFileLayoutTest,
                         testing::Values(LayoutCase{"M.K.", 31, 1084}, LayoutCase{"FLT4", 31, 1084},
                                         LayoutCase{"", 15, 600}));

// A song the format holds: one sample that plays once and one that loops, two patterns of which
// the order list plays only the first.
ModSong GoodSong() {
    ModSong song;
    song.Title = "good";
    song.Samples[0] = {.Name = "once", .Finetune = 9, .Volume = 64, .Data = {10, 20, 30, 40}};
    song.Samples[30] = {.Name = "looped",
                        .Volume = 12,
                        .Data = std::vector<int8_t>(16, -3),
                        .LoopStart = 4,
                        .LoopLength = 12};
    song.Orders = {0, 0, 0};
    song.Patterns.resize(2);
    song.Patterns[0][1][2] = {.Sample = 31, .Period = 428, .Command = 0xF, .Param = 6};
    return song;
}

TEST(SerializeModuleTest, DescribesTheSongInTheTaggedForm) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SerializeModule(GoodSong(), bytes, error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(bytes.size(), 1084 + 1024 + 4 + 16); // pattern 1 is never played, so not written

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "good");
    // A sample that plays once is described with the customary loop: start 0, one word.
    EXPECT_EQ(Word(bytes, 20 + 22), 2u);
    EXPECT_EQ(bytes[20 + 24], 9);
    EXPECT_EQ(Word(bytes, 20 + 26), 0u);
    EXPECT_EQ(Word(bytes, 20 + 28), 1u);
    // Loops are given in bytes and stored in words.
    const size_t looped = 20 + 30 * 30;
    EXPECT_EQ(Word(bytes, looped + 22), 8u);
    EXPECT_EQ(bytes[looped + 25], 12);
    EXPECT_EQ(Word(bytes, looped + 26), 2u);
    EXPECT_EQ(Word(bytes, looped + 28), 6u);

    EXPECT_EQ(bytes[950], 3);   // song length
    EXPECT_EQ(bytes[951], 127); // restart byte
    EXPECT_EQ(std::string(bytes.begin() + 1080, bytes.begin() + 1084), "M.K.");
    const size_t cell = 1084 + 1 * 16 + 2 * 4;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(cell), bytes.begin() + long(cell) + 4),
              (std::vector<uint8_t>{0x11, 0xAC, 0xFF, 6}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2108, bytes.begin() + 2112),
              (std::vector<uint8_t>{10, 20, 30, 40}));
}

struct RefusalCase {
    const char* Name;
    std::function<void(ModSong&)> Break;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

class SerializeRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(SerializeRefusalTest, ASongTheFormatCannotHoldIsRefusedWithAReason) {
    ModSong song = GoodSong();
    GetParam().Break(song);
    std::vector<uint8_t> bytes = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(SerializeModule(song, bytes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(bytes.empty());
}

const RefusalCase RefusalCases[] = {
    {"title of 21 characters", [](ModSong& s) { s.Title = std::string(21, 't'); }},
    {"no positions", [](ModSong& s) { s.Orders.clear(); }},
    {"129 positions", [](ModSong& s) { s.Orders.assign(129, 0); }},
    {"no patterns", [](ModSong& s) { s.Patterns.clear(); }},
    {"65 patterns", [](ModSong& s) { s.Patterns.resize(65); }},
    {"order naming a missing pattern", [](ModSong& s) { s.Orders.push_back(2); }},
    {"sample name of 23 characters", [](ModSong& s) { s.Samples[4].Name = std::string(23, 'n'); }},
    {"odd sample length", [](ModSong& s) { s.Samples[0].Data.push_back(0); }},
    {"sample of 65536 bytes", [](ModSong& s) { s.Samples[1].Data.resize(65536); }},
    {"loop start off a word", [](ModSong& s) { s.Samples[30].LoopStart = 3; }},
    {"loop length off a word", [](ModSong& s) { s.Samples[30].LoopLength = 9; }},
    {"loop of 4 bytes", [](ModSong& s) { s.Samples[30].LoopLength = 4; }},
    {"loop past the data", [](ModSong& s) { s.Samples[30].LoopStart = 6; }},
    {"finetune of 16", [](ModSong& s) { s.Samples[0].Finetune = 16; }},
    {"volume of 65", [](ModSong& s) { s.Samples[0].Volume = 65; }},
    {"cell naming sample 32", [](ModSong& s) { s.Patterns[1][0][0].Sample = 32; }},
    {"period of 13 bits", [](ModSong& s) { s.Patterns[0][0][0].Period = 0x1000; }},
    {"command 16", [](ModSong& s) { s.Patterns[0][63][3].Command = 16; }},
};

INSTANTIATE_TEST_SUITE_P(Breaks, SerializeRefusalTest, testing::ValuesIn(RefusalCases));

} // namespace
