// The Big Psyco picture: its run-length coding and its reading into the 256-colour mode.

#include "screens/appended_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "gfx/graphics_state.h"
#include "screens/appended_data.h"
#include "support/data_store_files.h"
#include "support/temp_files.h"

namespace {

// Tests the run-length coding of the appended picture and its loading into the 256-colour mode. A
// count below 0x80 followed by a value fills that many pixels, with value 0 skipping them instead;
// 0x80 plus a count copies that many following bytes. ReadAppendedPicture reads a 768-byte
// palette, a length word and the coded image from the stored data; LoadAppendedPicture switches to
// the linear mode with a black DAC and hands the palette back in the caller's array. Each failure
// leaves the mode, the screen and the caller's palette as they were.
TEST(DecodeRunLength, ExpandsCopyFillAndSkipRuns) {
    const struct {
        const char* Why;
        std::vector<uint8_t> Coded;
        std::vector<uint8_t> Expected; // the destination starts as 0xEE everywhere
    } cases[] = {
        {"copy run", {0x83, 1, 2, 3}, {1, 2, 3, 0xEE}},
        {"fill run", {3, 9}, {9, 9, 9, 0xEE}},
        {"skip run leaves the pixels", {2, 0, 0x81, 5}, {0xEE, 0xEE, 5, 0xEE}},
        {"fill of 0 pixels uses two bytes", {0, 7, 1, 4}, {4, 0xEE, 0xEE, 0xEE}},
        {"copy of 0 bytes uses one", {0x80, 2, 6}, {6, 6, 0xEE, 0xEE}},
        {"exactly to the end", {4, 1}, {1, 1, 1, 1}},
        {"nothing", {}, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> destination(4, 0xEE);
        EXPECT_TRUE(DecodeRunLength(c.Coded, destination)) << c.Why;
        EXPECT_EQ(destination, c.Expected) << c.Why;
    }
}

// A run that would not fit, or coded bytes that end inside a run, stop the expansion.
TEST(DecodeRunLength, RefusesRunsPastEitherEnd) {
    const struct {
        const char* Why;
        std::vector<uint8_t> Coded;
    } cases[] = {
        {"fill past the end", {5, 1}},
        {"skip past the end", {3, 0, 2, 0}},
        {"copy past the end", {0x85, 1, 2, 3, 4, 5}},
        {"copy longer than the coded bytes", {0x83, 1, 2}},
        {"fill without its value", {2}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> destination(4, 0xEE);
        // Each case would otherwise write past the four destination bytes or read past the coded
        // ones.
        EXPECT_FALSE(DecodeRunLength(c.Coded, destination)) << c.Why;
    }
}

StoreFileContent PictureStore(std::vector<uint8_t> coded) {
    StoreFileContent content = SmallStore();
    content.PicturePalette.resize(PicturePaletteBytes);
    for (int i = 0; i < PicturePaletteBytes; ++i) {
        // Every byte is a valid 6-bit value, and entry i holds i % 64, so it can be checked by
        // position.
        content.PicturePalette[size_t(i)] = uint8_t(i % 64);
    }
    content.CodedPicture = std::move(coded);
    content.Before.assign(3000, 0x90);
    return content;
}

TEST(AppendedPicture, ReadsThePaletteAndExpandsTheImage) {
    // Row 0: 10 pixels of colour 5, 300 skipped, then 3 copied; nothing further.
    const std::vector<uint8_t> coded = {10, 5, 100, 0, 100, 0, 100, 0, 0x83, 7, 8, 9};
    const std::string path = WriteStoreFile("program", PictureStore(coded));
    AppendedPicture picture;
    // Prefilled with 0x33, so the zeros checked below show the reader clears the image before
    // expanding it.
    picture.Pixels.fill(0x33);
    ASSERT_TRUE(ReadAppendedPicture(path, picture));
    EXPECT_EQ(picture.Palette[0], 0);
    EXPECT_EQ(picture.Palette[767], 767 % 64);
    EXPECT_EQ(picture.Pixels[0], 5);
    EXPECT_EQ(picture.Pixels[9], 5);
    EXPECT_EQ(picture.Pixels[10], 0);
    EXPECT_EQ(picture.Pixels[309], 0);
    EXPECT_EQ(picture.Pixels[310], 7);
    EXPECT_EQ(picture.Pixels[312], 9);
    EXPECT_EQ(picture.Pixels[313], 0);
    EXPECT_EQ(picture.Pixels[63999], 0);
}

TEST(AppendedPicture, RefusesPicturesThatBreakTheLayout) {
    std::vector<uint8_t> tooLarge;
    // 504 runs of 127 pixels make 64008, eight past 320 x 200.
    for (int run = 0; run < 504; ++run) { // 504 x 127 pixels are more than 64000
        tooLarge.insert(tooLarge.end(), {127, 1});
    }
    std::vector<uint8_t> lyingLength = StoreFileBytes(PictureStore({10, 5}));
    // The picture's length word sits 768 bytes after its offset: make it claim 0xFFFF bytes.
    const size_t trailer = lyingLength.size() - 8;
    // The picture's offset is the trailer's second doubleword.
    const uint32_t pictureOffset = LittleEndianDoubleWord(&lyingLength[trailer + 4]);
    lyingLength[pictureOffset + 768] = 0xFF;
    lyingLength[pictureOffset + 769] = 0xFF;
    std::vector<uint8_t> truncated = StoreFileBytes(PictureStore({10, 5}));
    // The same content gives the same offset; erasing up to the trailer but not through it keeps
    // the trailer and leaves only 100 palette bytes.
    truncated.erase(truncated.begin() + pictureOffset + 100, truncated.end() - 8);

    const struct {
        const char* Why;
        std::vector<uint8_t> Bytes;
    } cases[] = {
        {"more than 320 x 200 pixels", StoreFileBytes(PictureStore(tooLarge))},
        {"a run cut off by the length", StoreFileBytes(PictureStore({0x85, 1, 2}))},
        {"a length past the data", lyingLength},
        {"a palette cut short", truncated},
        {"no trailer", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        AppendedPicture picture;
        EXPECT_FALSE(ReadAppendedPicture(WriteTempFile("bad", c.Bytes), picture)) << c.Why;
    }
}

TEST(AppendedPicture, LoadingShowsItInTheBlackPictureMode) {
    // Codes 9, 9, 9, 9, then three skipped pixels, then 1 and 2: the ten bytes checked below.
    AppendedDataPath = WriteStoreFile("program", PictureStore({4, 9, 3, 0, 0x82, 1, 2}));
    SetGraphicsMode(PlanarMode);
    std::array<uint8_t, PicturePaletteBytes> palette;
    palette.fill(0xAA);

    ASSERT_TRUE(LoadAppendedPicture(palette));
    EXPECT_EQ(Video.Mode, LinearMode);
    // The picture is shown behind a black DAC; its colours reach the caller only through
    // `palette`.
    for (const DacColour& entry : Video.Dac) {
        EXPECT_EQ(entry.Red, 0);
        EXPECT_EQ(entry.Green, 0);
        EXPECT_EQ(entry.Blue, 0);
    }
    EXPECT_EQ(palette[5], 5);
    EXPECT_EQ(palette[700], 700 % 64);
    const std::vector<uint8_t> start(Video.Linear.begin(), Video.Linear.begin() + 10);
    EXPECT_EQ(start, (std::vector<uint8_t>{9, 9, 9, 9, 0, 0, 0, 1, 2, 0}));
    // Cleared so later tests do not read this file.
    AppendedDataPath.clear();
}

// A picture that cannot be shown leaves the main screen and the caller's palette alone.
TEST(AppendedPicture, AFailedLoadChangesNothing) {
    SetGraphicsMode(PlanarMode);
    // A marker pixel that shows whether the planar screen was touched.
    Video.Planes[0][0] = 0x5A;
    std::array<uint8_t, PicturePaletteBytes> palette;
    palette.fill(0xAA);
    for (const std::string& path :
         {TestTempPath("missing"), WriteStoreFile("program", PictureStore({0x90, 1}))}) {
        AppendedDataPath = path;
        EXPECT_FALSE(LoadAppendedPicture(palette)) << path;
        EXPECT_EQ(Video.Mode, PlanarMode);
        EXPECT_EQ(Video.Planes[0][0], 0x5A);
        EXPECT_TRUE(
            std::all_of(palette.begin(), palette.end(), [](uint8_t v) { return v == 0xAA; }));
    }
    AppendedDataPath.clear();
}

} // namespace
