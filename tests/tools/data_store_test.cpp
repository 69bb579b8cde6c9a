// The data the build appends to the program: the coders, the store the build made and the
// step that appends it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "screens/appended_data.h"
#include "screens/appended_picture.h"
#include "screens/help_store.h"
#include "support/data_store_files.h"
#include "support/temp_files.h"
#include "tools/data_store/help_coding.h"
#include "tools/data_store/run_length_coding.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::vector<uint8_t> bytes(fs::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

TEST(RunLengthCoding, ExpandsBackToThePixels) {
    std::vector<std::vector<uint8_t>> images;
    images.emplace_back(PicturePixels, 0);
    images.emplace_back(PicturePixels, 209);
    std::vector<uint8_t> mixed(PicturePixels);
    for (size_t i = 0; i < mixed.size(); ++i) {
        mixed[i] = (i / 300) % 2 ? uint8_t(i * 7 % 251) : uint8_t(i / 1000);
    }
    images.push_back(mixed);
    std::vector<uint8_t> pairs(PicturePixels);
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = uint8_t(i / 2 % 3);
    }
    images.push_back(pairs);

    for (const std::vector<uint8_t>& image : images) {
        const std::vector<uint8_t> coded = EncodeRunLength(image);
        // Never more than a copy run's byte per 127 pixels beyond the pixels themselves.
        EXPECT_LE(coded.size(), PicturePixels + PicturePixels / 127 + 1);
        std::vector<uint8_t> expanded(PicturePixels, 0);
        ASSERT_TRUE(DecodeRunLength(coded, expanded));
        EXPECT_EQ(expanded, image);
    }
    EXPECT_EQ(EncodeRunLength(std::vector<uint8_t>(PicturePixels, 0)).size(), 2u * 504);
}

TEST(HelpCoding, RefusesLinesThePageCannotHold) {
    std::vector<uint8_t> text;
    std::string error;
    EXPECT_FALSE(CodeHelpPage({}, text, error));
    // 'a' everywhere, except where its coded form would be a carriage return.
    std::string longest(255, 'a');
    for (size_t i = 0; i < longest.size(); ++i) {
        if ((uint8_t(i + 0x8E) ^ 13) == 'a') {
            longest[i] = 'b';
        }
    }
    EXPECT_TRUE(CodeHelpPage({longest}, text, error)) << error;
    EXPECT_FALSE(CodeHelpPage({longest + 'b'}, text, error));
    // Position 127 of a line is coded with 127 + 0x8E = 13 (mod 256): "\0" would read as its end.
    EXPECT_FALSE(CodeHelpPage({std::string(127, 'a') + '\0'}, text, error));
}

TEST(HelpCoding, ReadsPageFilesLineByLine) {
    const std::string path = TestTempPath("page.txt");
    std::ofstream(path) << "TITLE\n\nbody text\n";
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ReadHelpPageFile(path, lines, error)) << error;
    EXPECT_EQ(lines, (std::vector<std::string>{"TITLE", "", "body text"}));
    std::ofstream(path) << "tab\there\n";
    EXPECT_FALSE(ReadHelpPageFile(path, lines, error));
    EXPECT_NE(error.find(":1:"), std::string::npos) << error;
}

// The Help dialog draws a page's lines in font 4 from (25, 560), 14 lines apart, inside a
// frame whose inner edge is at x = 388 and y = 759.
constexpr int HelpTextLeft = 25;
constexpr int HelpTextTop = 560;
constexpr int HelpFrameInnerRight = 388;
constexpr int HelpFrameInnerBottom = 759;

TEST(BuiltDataStore, EveryHelpPageFitsTheHelpWindow) {
    HelpStore = {};
    ASSERT_TRUE(LoadHelpStore(CORV_DATA_STORE));
    EXPECT_GE(HelpStore.Pages.size(), 10u);
    InitGraphics();
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SelectFont(ProgramFontSlot);
    ASSERT_EQ(Graphics.FontHeight, 14);
    for (size_t page = 0; page < HelpStore.Pages.size(); ++page) {
        uint16_t position = 1;
        int top = HelpTextTop;
        for (bool end = false; !end; top += Graphics.FontHeight) {
            const HelpLine line = NextHelpLine(HelpStore.Pages[page], position);
            end = line.EndOfPage;
            // The width counts the gap after the last character, which may touch the frame.
            EXPECT_LE(HelpTextLeft + TextWidth(line.Text) - 2, HelpFrameInnerRight)
                << "page " << page + 1 << ": " << line.Text;
            EXPECT_LE(top + Graphics.FontHeight - 1, HelpFrameInnerBottom)
                << "page " << page + 1 << " has too many lines";
        }
    }
    HelpStore = {};
}

// Colour 0 and colours 210..255 are black and unused; each of the three bands the music pulses
// covers a good part of the picture.
TEST(BuiltDataStore, ThePictureUsesTheThreeBands) {
    const auto picture = std::make_unique<AppendedPicture>();
    ASSERT_TRUE(ReadAppendedPicture(CORV_DATA_STORE, *picture));
    for (const int colour : {0, 210, 233, 255}) {
        for (int component = 0; component < 3; ++component) {
            EXPECT_EQ(picture->Palette[size_t(colour * 3 + component)], 0) << colour;
        }
    }
    EXPECT_TRUE(std::all_of(picture->Palette.begin() + 210 * 3, picture->Palette.end(),
                            [](uint8_t v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(picture->Palette.begin(), picture->Palette.end(),
                            [](uint8_t v) { return v <= 63; }));
    std::array<int, 3> bandPixels = {};
    for (const uint8_t pixel : picture->Pixels) {
        ASSERT_GE(pixel, 1);
        ASSERT_LE(pixel, 209);
        ++bandPixels[pixel <= 57 ? 0 : pixel <= 119 ? 1 : 2];
    }
    for (const int pixels : bandPixels) {
        EXPECT_GT(pixels, PicturePixels / 20);
    }
}

// The program carries the very store the build made, after its own image.
TEST(BuiltDataStore, TheProgramCarriesIt) {
    const std::vector<uint8_t> program = ReadWhole(CORV_PROGRAM);
    const std::vector<uint8_t> store = ReadWhole(CORV_DATA_STORE);
    ASSERT_GT(program.size(), store.size());
    const size_t image = program.size() - store.size();
    EXPECT_TRUE(std::equal(store.begin(), store.end() - 8, program.begin() + ptrdiff_t(image)));
    const uint8_t* trailer = program.data() + program.size() - 8;
    EXPECT_EQ(LittleEndianDoubleWord(trailer), image);
    EXPECT_EQ(LittleEndianDoubleWord(trailer + 4),
              image + LittleEndianDoubleWord(store.data() + store.size() - 4));
    // Nothing else ends the image than the program: its first bytes are an executable's.
    EXPECT_EQ(std::string(program.begin() + 1, program.begin() + 4), "ELF");
}

TEST(AppendStep, AppendsOnceHoweverOftenItRuns) {
    const std::vector<uint8_t> image(4321, 0xC3);
    const std::string program = WriteTempFile("program", image);
    const std::string store = WriteStoreFile("store.dat", SmallStore());
    const std::string command = std::string(CORV_APPEND_TOOL) + " " + program + " " + store;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const uint64_t once = fs::file_size(program);
    EXPECT_EQ(once, image.size() + fs::file_size(store));
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fs::file_size(program), once);

    HelpStore = {};
    EXPECT_TRUE(LoadHelpStore(program));
    EXPECT_EQ(HelpStore.Pages.size(), 1u);
    HelpStore = {};
}

} // namespace
