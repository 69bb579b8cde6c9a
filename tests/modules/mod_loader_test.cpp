/*
 * Tests for the MOD loader. Each test describes a song as a ModFile, serialises it with
 * BuildModFile, writes it to a temp file and loads it into the global LoadedModule. It then checks
 * the header fields, the pattern rows through PatternRow and the sample bytes through SampleData.
 * Cases cover the tag that selects 31 or 15 samples, loop conversion and repair, pattern counts
 * from the order list, truncated files, memory shortage, and FreeModule. The fixture clears the
 * module before each test and, afterwards, frees it and restores the free-memory limit that one
 * test lowers.
 */
#include "modules/mod_loader.h"

#include <gtest/gtest.h>

#include "platform/dos/memory.h"
#include "support/temp_files.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

// Every test starts from a cleared module and leaves none loaded, with the allocation limit back
// at 64 MiB.
class ModLoaderTest : public testing::Test {
protected:
    void SetUp() override { ClearModule(); }
    void TearDown() override {
        FreeModule();
        SetLargestFreeBlock(64u << 20);
    }

    // Frees first so an earlier load's buffers go before the next. The returned reference is the
    // global LoadedModule, so a later Load changes what it shows; BothTagsLoadTheSameSong copies
    // the first result for that reason.
    const Module& Load(const std::vector<uint8_t>& bytes) {
        FreeModule();
        LoadModule(WriteTempFile("loader.mod", bytes));
        return LoadedModule;
    }
};

// Seven samples of 10 to 16 words, two orders playing patterns 0 and 1, and one note in pattern 1,
// row 5, cell 2.
ModFile SevenSamples() {
    ModFile m;
    m.Title = "seven samples";
    for (int i = 0; i < 7; ++i) {
        m.Samples.push_back({.Name = "s" + std::to_string(i + 1), .LengthWords = uint16_t(10 + i)});
    }
    m.SongLength = 2;
    m.Orders[0] = 0;
    m.Orders[1] = 1;
    m.Patterns.resize(2);
    m.Patterns[1][5][2] = {.Sample = 3, .Period = 428, .Command = 0xC, .Param = 0x20};
    return m;
}

// mk uses the default tag; the copy keeps it intact when the FLT4 load overwrites LoadedModule.
TEST_F(ModLoaderTest, BothTagsLoadTheSameSong) {
    ModFile m = SevenSamples();
    const Module mk = Load(BuildModFile(m));
    m.Tag = "FLT4";
    const Module& flt = Load(BuildModFile(m));

    EXPECT_EQ(mk.LoadError, LoadOk);
    EXPECT_EQ(flt.LoadError, LoadOk);
    EXPECT_EQ(flt.SampleCount, 31);
    EXPECT_EQ(flt.PatternData, mk.PatternData);
    for (int i = 0; i < MaxSamples; ++i) {
        EXPECT_EQ(flt.SampleBuffers[i], mk.SampleBuffers[i]) << "sample " << i + 1;
    }
    EXPECT_EQ(std::string(flt.Signature.begin(), flt.Signature.end()), "FLT4");
    // A row is 4 cells of 4 bytes, so cell 2 starts at byte 8. Period 428 is 0x1AC, split into
    // 0x01 and 0xAC.
    const std::span<const uint8_t> row = PatternRow(1, 5);
    ASSERT_EQ(row.size(), 16u);
    EXPECT_EQ(row[8], 0x01);  // cell 2: sample high nibble, period high bits
    EXPECT_EQ(row[9], 0xAC);  // 428 low byte
    EXPECT_EQ(row[10], 0x3C); // sample low nibble 3, command C
    EXPECT_EQ(row[11], 0x20);
}

// The file carries 20 samples, but tag CD81 selects the 15-sample layout, so entries 16 to 31 stay
// empty.
TEST_F(ModLoaderTest, AnyOtherTagMeansFifteenSamples) {
    ModFile m = SevenSamples();
    m.Samples.resize(20, ModFileSample{.Name = "late", .LengthWords = 2});
    m.Tag = "CD81";
    const Module& song = Load(BuildModFile(m));
    EXPECT_EQ(song.SampleCount, 15);
    for (int i = 15; i < MaxSamples; ++i) {
        EXPECT_EQ(song.Samples[i].Length, 0) << i;
        EXPECT_EQ(song.Samples[i].Name[0], 0) << i;
    }
}

// An empty tag gives the 15-sample layout. Sample 7 is 16 words, so SampleData(6) is 32 bytes,
// with the four given bytes at its start.
TEST_F(ModLoaderTest, FifteenSampleFileLoadsFromItsOwnOffsets) {
    ModFile m = SevenSamples();
    m.Tag.clear();
    m.Samples[6].Data = {1, 2, 3, 4};
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    EXPECT_EQ(song.SampleCount, 15);
    EXPECT_EQ(song.SongLength, 2);
    EXPECT_EQ(song.PatternCount, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(song.Title.data())), "seven samples");
    EXPECT_EQ(PatternRow(1, 5)[11], 0x20);
    ASSERT_EQ(SampleData(6).size(), 32u);
    EXPECT_EQ(SampleData(6)[0], 1);
    EXPECT_EQ(SampleData(6)[3], 4);
}

// The first three fields are the file's values in words; the last three are the loaded values in
// bytes.
struct LoopCase {
    uint16_t lengthWords, loopStartWords, loopLengthWords;
    uint16_t length, loopStart, loopEnd;
};

// Lengths double from words to bytes. In the first case, start 100 words becomes 200 bytes and
// length 200 words gives end 200 + 400 = 600. In the fifth, end 900 + 200 = 1100 passes 1000, so
// the loop moves back 100 bytes to 800–1000.
TEST_F(ModLoaderTest, LoopPointsAreConvertedAndRepaired) {
    const LoopCase cases[] = {
        {500, 100, 200, 1000, 200, 600},  // an ordinary loop
        {500, 0, 1, 1000, 0, 0},          // end 2 is too short to loop
        {500, 0, 2, 1000, 0, 0},          // end 4 too
        {500, 0, 3, 1000, 0, 6},          // end 6 loops
        {500, 450, 100, 1000, 800, 1000}, // end beyond the sample: moved back
        {500, 600, 50, 1000, 600, 1000},  // start beyond the end: both repairs
        {500, 950, 50, 1000, 0, 1000},    // the second repair would go below zero
        {0, 0, 1, 0, 0, 0},               // empty sample
        // A loop of no length ends where it starts: played, it would hold the byte at its
        // start for ever, a fault; the sample plays once instead.
        {500, 100, 0, 1000, 200, 0},
    };
    // One sample per case in order, so sample i answers case i.
    ModFile m;
    for (const LoopCase& c : cases) {
        m.Samples.push_back({.LengthWords = c.lengthWords,
                             .LoopStartWords = c.loopStartWords,
                             .LoopLengthWords = c.loopLengthWords});
    }
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(song.Samples[i].Length, cases[i].length);
        EXPECT_EQ(song.Samples[i].LoopStart, cases[i].loopStart);
        EXPECT_EQ(song.Samples[i].LoopEnd, cases[i].loopEnd);
    }
}

// Raw, the Volume field holds the file's finetune byte (see
// DescriptionsStayRawWhenThePatternsAreMissing). Conversion swaps the two bytes without masking
// finetune, so 0x1F arrives whole.
TEST_F(ModLoaderTest, VolumeAndUnmaskedFinetuneSwapPlaces) {
    ModFile m;
    m.Samples.push_back({.LengthWords = 2, .Finetune = 0x1F, .Volume = 40});
    const Module& song = Load(BuildModFile(m));
    EXPECT_EQ(song.Samples[0].Volume, 40);
    EXPECT_EQ(song.Samples[0].Finetune, 0x1F);
}

// The second sample's data must follow the patterns directly, with nothing reserved for the empty
// first one.
TEST_F(ModLoaderTest, ZeroLengthSampleTakesNoRoom) {
    ModFile m;
    m.Samples.push_back({.LengthWords = 0});
    m.Samples.push_back({.LengthWords = 2, .Data = {10, 20, 30, 40}});
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    EXPECT_TRUE(SampleData(0).empty());
    EXPECT_EQ(std::vector<int8_t>(SampleData(1).begin(), SampleData(1).end()),
              (std::vector<int8_t>{10, 20, 30, 40}));
}

// Order 100 lies past SongLength 1 yet still counts: highest entry 9 gives 10 patterns of 1024
// bytes, 10240 in all. The sample is read after all ten.
TEST_F(ModLoaderTest, EveryOrderEntryCountsForThePatterns) {
    ModFile m;
    m.SongLength = 1;
    m.Orders[100] = 9;
    m.Samples.push_back({.LengthWords = 2, .Data = {5, 6, 7, 8}});
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    EXPECT_EQ(song.PatternCount, 10);
    EXPECT_EQ(song.PatternBytes, 10240u);
    EXPECT_EQ(SampleData(0)[0], 5);
}

// Order entry 255 asks for 256 patterns; the count must not wrap to none, or the sample data
// would be read from inside the patterns.
TEST_F(ModLoaderTest, HighestOrderEntryLoadsAllPatterns) {
    ModFile m;
    m.Orders[0] = 255;
    m.Patterns.resize(256);
    m.Patterns[255][63][3] = {.Command = 0xF, .Param = 0x06};
    m.Samples.push_back({.LengthWords = 2, .Data = {5, 6, 7, 8}});
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    EXPECT_EQ(song.PatternCount, 256);
    EXPECT_EQ(PatternRow(255, 63)[15], 0x06);
    EXPECT_TRUE(PatternRow(256, 0).empty());
    EXPECT_EQ(SampleData(0)[0], 5);
}

// A sample of 32,768 words or more keeps its first 65,534 bytes, and the next sample is still
// read from its own place in the file.
TEST_F(ModLoaderTest, OverlongSampleDoesNotShiftTheNextOne) {
    // 40000 words is 80000 bytes, capped to 65534. The loop converts normally, 100 and 50 words to
    // 200 and 300 bytes, and sample 2 is read after all 80000 bytes.
    ModFile m;
    m.Samples.push_back({.LengthWords = 40000, .LoopStartWords = 100, .LoopLengthWords = 50});
    m.Samples.push_back({.LengthWords = 2, .Data = {-1, -2, -3, -4}});
    const Module& song = Load(BuildModFile(m));
    ASSERT_EQ(song.LoadError, LoadOk);
    EXPECT_EQ(song.Samples[0].Length, 65534);
    EXPECT_EQ(song.Samples[0].LoopStart, 200);
    EXPECT_EQ(song.Samples[0].LoopEnd, 300);
    EXPECT_EQ(SampleData(0).size(), 65534u);
    EXPECT_EQ(std::vector<int8_t>(SampleData(1).begin(), SampleData(1).end()),
              (std::vector<int8_t>{-1, -2, -3, -4}));
}

TEST_F(ModLoaderTest, TruncatedFilesStopWhereTheDataEnds) {
    const ModFile m = SevenSamples();
    const std::vector<uint8_t> whole = BuildModFile(m);
    // File offset where sample data begins, just past the patterns.
    const size_t samples = SampleDataOffset(m);
    // Sample 7 starts after samples 1..6 (10..15 words each).
    const size_t seventh = samples + 2 * (10 + 11 + 12 + 13 + 14 + 15);
    struct Cut {
        size_t bytes;
        uint8_t error;
        bool converted;
        int samplesWithData;
    };
    // Cuts go from an empty file, into the tag, and into the patterns, all giving LoadDataRead
    // with raw descriptions. At the sample data they give LoadSampleRead with converted
    // descriptions. Three bytes into sample 7, six samples are complete.
    const Cut cuts[] = {
        {0, LoadDataRead, false, 0},
        {1082, LoadDataRead, false, 0}, // inside the tag
        {1084 + 1000, LoadDataRead, false, 0},
        {samples, LoadSampleRead, true, 0},
        {seventh + 3, LoadSampleRead, true, 6},
        {whole.size(), LoadOk, true, 7},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.bytes);
        // LoadCount is read before each load; only a successful load raises it.
        const uint16_t loadsBefore = LoadedModule.LoadCount;
        const Module& song =
            Load(std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut.bytes)));
        EXPECT_EQ(song.LoadError, cut.error);
        EXPECT_EQ(song.DescriptionsConverted, cut.converted);
        EXPECT_EQ(song.LoadCount, loadsBefore + (cut.error == LoadOk ? 1 : 0));
        for (int i = 0; i < 7; ++i) {
            // Sample i holds 2 × (10 + i) bytes if it was read completely, otherwise nothing.
            EXPECT_EQ(SampleData(i).size(), i < cut.samplesWithData ? 2u * (10 + i) : 0u) << i;
        }
    }
}

TEST_F(ModLoaderTest, DescriptionsStayRawWhenThePatternsAreMissing) {
    const ModFile m = SevenSamples();
    std::vector<uint8_t> bytes = BuildModFile(m);
    // 10 bytes past the 1084-byte header, the patterns are cut off before conversion runs.
    bytes.resize(1084 + 10);
    const Module& song = Load(bytes);
    EXPECT_EQ(song.LoadError, LoadDataRead);
    // 10 words, big-endian 00 0A, as the bytes lie in memory.
    EXPECT_EQ(song.Samples[0].Length, 0x0A00);
    EXPECT_EQ(song.Samples[0].Volume, 0); // the finetune byte, not yet swapped
    EXPECT_EQ(song.Samples[0].Finetune, 64);
}

TEST_F(ModLoaderTest, MemoryShortageStopsAtPatternsOrAtTheSample) {
    const ModFile m = SevenSamples();
    const std::vector<uint8_t> bytes = BuildModFile(m);

    // The two patterns need 2048 bytes, one more than allowed, so loading stops before any pattern
    // is kept.
    SetLargestFreeBlock(2047);
    EXPECT_EQ(Load(bytes).LoadError, LoadNotEnoughMemory);
    EXPECT_FALSE(LoadedModule.DescriptionsConverted);
    EXPECT_TRUE(LoadedModule.PatternData.empty());

    SetLargestFreeBlock(2048 + 0); // the patterns fit; every sample is far smaller
    EXPECT_EQ(Load(bytes).LoadError, LoadOk);

    // Sample 3 at 3000 bytes exceeds the 2048 limit while samples 1 and 2 fit. The load stops
    // there, and sample 3 keeps its length with no data.
    SetLargestFreeBlock(2048);
    ModFile big = m;
    big.Samples[2].LengthWords = 1500; // 3000 bytes
    const Module& song = Load(BuildModFile(big));
    EXPECT_EQ(song.LoadError, LoadNotEnoughMemory);
    EXPECT_EQ(SampleData(1).size(), 22u);
    EXPECT_TRUE(SampleData(2).empty());
    EXPECT_EQ(song.Samples[2].Length, 3000);
}

// A failed open leaves LoadCount at 0, and the error indexes LoadErrorText.
TEST_F(ModLoaderTest, MissingFileKeepsTheCount) {
    LoadModule(testing::TempDir() + "no-such-file.mod");
    EXPECT_EQ(LoadedModule.LoadError, LoadFileNotFound);
    EXPECT_EQ(LoadedModule.LoadCount, 0);
    EXPECT_EQ(LoadErrorText[LoadedModule.LoadError], "File Not Found");
}

TEST_F(ModLoaderTest, FreeModuleReleasesWhatWasRead) {
    const ModFile m = SevenSamples();
    std::vector<uint8_t> bytes = BuildModFile(m);
    // One byte short makes sample 7's read fail while samples 1 to 6 load.
    bytes.resize(bytes.size() - 1); // sample 7 short: it keeps its length but has no data
    Load(bytes);
    FreeModule();
    EXPECT_EQ(LoadedModule.PatternBytes, 0u);
    EXPECT_TRUE(LoadedModule.PatternData.empty());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(LoadedModule.Samples[i].Length, 0) << i;
        EXPECT_TRUE(SampleData(i).empty()) << i;
    }
    // Sample 7's length survives FreeModule because no data was ever read for it.
    EXPECT_EQ(LoadedModule.Samples[6].Length, 32);
    EXPECT_TRUE(PatternRow(0, 0).empty());
}

} // namespace
