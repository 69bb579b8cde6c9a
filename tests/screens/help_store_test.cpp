// The help store: its page records, the line coding and the page list, read from files the
// tests lay out themselves.

#include "screens/help_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/video_memory.h"
#include "screens/appended_data.h"
#include "support/data_store_files.h"
#include "support/scoped_environment.h"
#include "support/temp_files.h"

namespace {

// Every line of a page, decoded as the Help dialog reads them.
std::vector<std::string> PageLines(const HelpPage& page) {
    // Positions are 1-based indexes into the page text, and NextHelpLine moves the position past
    // each line it reads. The guard ends the loop after 1000 lines if no line ever reports the end
    // of the page. The last line is kept as well.
    std::vector<std::string> lines;
    uint16_t position = 1;
    for (int guard = 0; guard < 1000; ++guard) {
        const HelpLine line = NextHelpLine(page, position);
        lines.push_back(line.Text);
        if (line.EndOfPage) {
            break;
        }
    }
    return lines;
}

class HelpStoreTest : public testing::Test {
protected:
    // HelpStore is global and is reset both before and after each test. Without this, pages from
    // one test would reach the next, and the refusal test depends on knowing exactly which pages
    // were loaded before.
    void SetUp() override { HelpStore = {}; }
    void TearDown() override { HelpStore = {}; }
};

// Checks that a freshly loaded store starts on page 0 and keeps each coded record byte for byte.
// Decoding each record must give back its lines, including an empty one.
TEST_F(HelpStoreTest, ReadsThePagesInOrderAndTheirLines) {
    const std::vector<std::vector<std::string>> pages = {
        {"FIRST", "", "Two lines after an empty one,", "and the last."},
        {"SECOND"},
        {"THIRD", "x"},
    };
    StoreFileContent content = SmallStore();
    content.Pages.clear();
    for (const auto& lines : pages) {
        content.Pages.push_back(CodedPage(lines));
    }
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("store.dat", content)));

    ASSERT_EQ(HelpStore.Pages.size(), 3u);
    EXPECT_EQ(HelpStore.CurrentPage, 0u);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(HelpStore.Pages[i].Text.size(), content.Pages[i].size());
        EXPECT_EQ(PageLines(HelpStore.Pages[i]), pages[i]);
    }
}

// The store after a program's image: the trailer's offsets count from the file's start.
TEST_F(HelpStoreTest, ReadsAStoreAppendedToAProgram) {
    StoreFileContent content = SmallStore();
    // Puts 5000 filler bytes before the store so the offsets in the trailer must skip them.
    content.Before.assign(5000, 0xE9);
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("program", content)));
    ASSERT_EQ(HelpStore.Pages.size(), 1u);
    EXPECT_EQ(PageLines(HelpStore.Pages[0]), std::vector<std::string>{"Hello"});
}

// Character i of a line is stored XOR (i + 0x8E); carriage return and form feed are not coded.
TEST_F(HelpStoreTest, DecodesEachCharacterWithItsPositionAndTheKey) {
    // The key restarts with every line: 'o' after the carriage return is again XOR 0x8E. "Hi!"
    // fills positions 1..3 and its carriage return is at 4, so the next read starts at 5. "ok"
    // then fills 5..6 with its carriage return at 7, so the position stops at 8, on the form feed.
    const HelpPage page = {
        {'H' ^ 0x8E, 'i' ^ 0x8F, '!' ^ 0x90, 13, 'o' ^ 0x8E, 'k' ^ 0x8F, 13, 12}};
    uint16_t position = 1;
    HelpLine line = NextHelpLine(page, position);
    EXPECT_EQ(line.Text, "Hi!");
    EXPECT_FALSE(line.EndOfPage);
    EXPECT_EQ(position, 5);
    line = NextHelpLine(page, position);
    EXPECT_EQ(line.Text, "ok");
    EXPECT_TRUE(line.EndOfPage);
    EXPECT_EQ(position, 8);
}

TEST_F(HelpStoreTest, APageOfOneEmptyLineIsACarriageReturnAndAFormFeed) {
    StoreFileContent content = SmallStore();
    content.Pages = {{13, 12}};
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("store.dat", content)));
    // The carriage return is at position 1, so the position ends at 2, on the form feed.
    uint16_t position = 1;
    const HelpLine line = NextHelpLine(HelpStore.Pages[0], position);
    EXPECT_EQ(line.Text, "");
    EXPECT_TRUE(line.EndOfPage);
    EXPECT_EQ(position, 2);
}

// The record may hold one byte after the form feed, which is never read.
TEST_F(HelpStoreTest, OneSpareByteAfterTheFormFeedIsAccepted) {
    StoreFileContent content = SmallStore();
    // Appends one uncoded byte after the form feed of the small store's page.
    content.Pages[0].push_back(0x55);
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("store.dat", content)));
    EXPECT_EQ(PageLines(HelpStore.Pages[0]), std::vector<std::string>{"Hello"});
}

// Data that breaks the layout is refused whole and leaves the pages read before as they were.
TEST_F(HelpStoreTest, RefusesStoresThatBreakTheLayout) {
    StoreFileContent good = SmallStore();
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("good.dat", good)));
    const std::vector<uint8_t> goodBytes = StoreFileBytes(good);

    // Builds a whole store whose only page record is `page`.
    const auto withPage = [&](std::vector<uint8_t> page) {
        StoreFileContent content = SmallStore();
        content.Pages = {std::move(page)};
        return StoreFileBytes(content);
    };
    // Overwrites the last 8 bytes with two little-endian 32-bit offsets, help first and then
    // picture. For example, help 0x01020304 becomes the bytes 04 03 02 01.
    const auto withTrailer = [&](uint32_t help, uint32_t picture) {
        std::vector<uint8_t> bytes = goodBytes;
        const size_t at = bytes.size() - 8;
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = uint8_t(help >> (8 * i));
            bytes[at + 4 + i] = uint8_t(picture >> (8 * i));
        }
        return bytes;
    };
    // 256 characters plus carriage return and form feed is one character over the 255 that
    // NextHelpLine returns for a line.
    std::vector<uint8_t> longLine(256, 'a' ^ 0x8E);
    longLine.insert(longLine.end(), {13, 12});
    std::vector<uint8_t> lyingLength = goodBytes;
    // Byte 0 is the low byte of the first record's 16-bit length, so the record now claims 240
    // bytes.
    lyingLength[0] = 0xF0; // the first page claims more than the data holds
    // One page record, then at once the trailer (both offsets 0).
    std::vector<uint8_t> noEndMark = {uint8_t(good.Pages[0].size()), 0};
    noEndMark.insert(noEndMark.end(), good.Pages[0].begin(), good.Pages[0].end());
    noEndMark.insert(noEndMark.end(), 8, 0);
    StoreFileContent noPages = SmallStore();
    noPages.Pages.clear();

    // Each case names its reason so that a failing expectation reports which layout rule was
    // missed.
    const struct {
        const char* Why;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"empty file", {}},
        {"shorter than a trailer", {1, 2, 3, 4, 5, 6, 7}},
        {"help store offset inside the trailer", withTrailer(uint32_t(goodBytes.size() - 8), 0)},
        {"help store offset past the file", withTrailer(0x7FFFFFFF, 0)},
        {"picture offset past the file", withTrailer(0, 0xFFFFFFFF)},
        {"a length longer than the data", lyingLength},
        {"no end mark", noEndMark},
        {"no page", StoreFileBytes(noPages)},
        {"an empty page", withPage({})},
        {"no carriage return", withPage({'a', 'b'})},
        {"no form feed", withPage({'a', 13})},
        {"two spare bytes", withPage({'a', 13, 12, 0, 0})},
        {"a line of 256 characters", withPage(longLine)},
    };
    // After every refused load, the one page from the good file loaded above must still be there,
    // unchanged.
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadHelpStore(WriteTempFile("bad.dat", c.Bytes))) << c.Why;
        ASSERT_EQ(HelpStore.Pages.size(), 1u) << c.Why;
        EXPECT_EQ(HelpStore.Pages[0].Text, good.Pages[0]) << c.Why;
    }
    // A missing path and a path to a directory are both refused.
    EXPECT_FALSE(LoadHelpStore(TestTempPath("missing.dat")));
    EXPECT_FALSE(LoadHelpStore(testing::TempDir()));
}

// Read directly, a page that breaks the rules still keeps every line inside its text.
TEST_F(HelpStoreTest, NextHelpLineStaysInsideABrokenPage) {
    // With no carriage return or form feed, the line runs to the end of the text and reports the
    // end of the page. Reading again past the end gives an empty line, still marked as the end.
    const HelpPage noEnd = {{'a' ^ 0x8E, 'b' ^ 0x8F}};
    uint16_t position = 1;
    HelpLine line = NextHelpLine(noEnd, position);
    EXPECT_EQ(line.Text, "ab");
    EXPECT_TRUE(line.EndOfPage);
    line = NextHelpLine(noEnd, position);
    EXPECT_EQ(line.Text, "");
    EXPECT_TRUE(line.EndOfPage);

    // Uncoded bytes and no line end: the line is cut at 255 characters, so the position is 1 + 255
    // = 256.
    const HelpPage longLine = {std::vector<uint8_t>(300, 'x')};
    position = 1;
    EXPECT_EQ(NextHelpLine(longLine, position).Text.size(), 255u);
    EXPECT_EQ(position, 256);
}

TEST_F(HelpStoreTest, PageMovesStopAtTheEnds) {
    StoreFileContent content = SmallStore();
    content.Pages = {CodedPage({"1"}), CodedPage({"2"}), CodedPage({"3"})};
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("store.dat", content)));
    EXPECT_TRUE(AtFirstHelpPage());
    EXPECT_FALSE(AtLastHelpPage());
    // Moving back from page 0 leaves the page unchanged.
    PreviousHelpPage();
    EXPECT_EQ(HelpStore.CurrentPage, 0u);
    NextHelpPage();
    NextHelpPage();
    EXPECT_TRUE(AtLastHelpPage());
    EXPECT_FALSE(AtFirstHelpPage());
    EXPECT_EQ(PageLines(CurrentHelpPage()), std::vector<std::string>{"3"});
    // Moving on from the last page (index 2) leaves it at 2.
    NextHelpPage();
    EXPECT_EQ(HelpStore.CurrentPage, 2u);
    PreviousHelpPage();
    EXPECT_EQ(PageLines(CurrentHelpPage()), std::vector<std::string>{"2"});
}

TEST_F(HelpStoreTest, WithOnePageItIsBothTheFirstAndTheLast) {
    ASSERT_TRUE(LoadHelpStore(WriteStoreFile("store.dat", SmallStore())));
    EXPECT_TRUE(AtFirstHelpPage());
    EXPECT_TRUE(AtLastHelpPage());
}

// The test program carries no store, so the data folders are searched; the first that holds
// a data file gives the pages and becomes the place the picture is read from.
TEST_F(HelpStoreTest, StartUpFindsTheDataFileInTheDataFolders) {
    // The home data folder is never created, and the first entry of XDG_DATA_DIRS does not exist.
    // Only the second entry holds corvantinelle/corvantinelle.dat, which shows that the search
    // goes on past folders without the file.
    const std::string home = TestTempPath("data-home");
    const std::string system = TestTempPath("data-system");
    std::filesystem::create_directories(system + "/corvantinelle");
    StoreFileContent content = SmallStore();
    content.Pages = {CodedPage({"from the system folder"})};
    const std::string file = system + "/corvantinelle/corvantinelle.dat";
    std::filesystem::rename(WriteStoreFile("store.dat", content), file);
    ScopedVariable dataHome("XDG_DATA_HOME", home);
    ScopedVariable dataDirs("XDG_DATA_DIRS", TestTempPath("elsewhere") + ":" + system);

    ASSERT_TRUE(LoadProgramHelpStore());
    // Finding the store also sets the path that the picture is later read from.
    EXPECT_EQ(AppendedDataPath, file);
    EXPECT_EQ(PageLines(CurrentHelpPage()), std::vector<std::string>{"from the system folder"});
}

TEST_F(HelpStoreTest, StartUpWithoutAStoreSaysSo) {
    ScopedVariable dataHome("XDG_DATA_HOME", TestTempPath("no-data-home"));
    ScopedVariable dataDirs("XDG_DATA_DIRS", TestTempPath("no-data-dirs"));
    // Text mode is set so that the message also lands on the text screen. The low byte of the
    // first text cell holds its first character.
    SetVideoMode(TextMode);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadProgramHelpStore());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Help file not found\n");
    EXPECT_EQ(Video.Text[0] & 0xFF, 'H');
    // When no store is found, the page list stays empty.
    EXPECT_TRUE(HelpStore.Pages.empty());
}

} // namespace
