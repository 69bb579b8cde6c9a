#include "platform/dos/mouse_driver.h"
#include "platform/dos/rom_fonts.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of this test's own: test processes may run side by side (ctest -j, several build
// folders), so a fixed name in the shared temporary folder would be pulled away under them.
fs::path OwnTempFolder(const char* stem) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(::testing::TempDir()) /
           (std::string(stem) + "_" + test->name() + "_" + std::to_string(std::random_device{}()));
}

// 6-bit DAC component to the 8 bits of the picture: the top bits repeat in the bottom ones, so
// that 63 becomes 255 and full white stays white.
uint8_t Expand(uint8_t component) {
    return static_cast<uint8_t>(component << 2 | component >> 4);
}

class HeadlessDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = OwnTempFolder("corv_headless");
        fs::create_directories(dir);
        ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, ""));
        ASSERT_EQ(MouseDriverReset(), 0xFFFF); // the driver's own pointer stays hidden
    }
    void TearDown() override {
        CloseDisplay();
        SetVideoMode(TextMode);
        fs::remove_all(dir);
    }
    RgbImage Screenshot() {
        const std::string path = (dir / "screen.png").string();
        EXPECT_TRUE(WriteScreenshotPng(path));
        RgbImage image;
        EXPECT_TRUE(ReadRgbPng(path, image));
        return image;
    }
    void ExpectPixel(const RgbImage& image, int x, int y, DacColour colour) {
        const uint8_t* pixel = image.At(x, y);
        ASSERT_EQ(pixel[0], Expand(colour.Red)) << "red at " << x << "," << y;
        ASSERT_EQ(pixel[1], Expand(colour.Green)) << "green at " << x << "," << y;
        ASSERT_EQ(pixel[2], Expand(colour.Blue)) << "blue at " << x << "," << y;
    }
    fs::path dir;
};

// A colour for every pixel of the 64 KB planes, different from its neighbours across, down and
// across a byte boundary, so that a wrong bit order, row length or start shows.
uint8_t PatternColour(int offset, int bit) {
    return static_cast<uint8_t>((offset * 5 + bit * 3) % 16);
}

TEST_F(HeadlessDisplayTest, PlanarScreenshotShowsTheWindowFromTheStartAddressWrapping) {
    SetVideoMode(PlanarMode);
    for (int offset = 0; offset < PlaneBytes; ++offset) {
        for (int bit = 0; bit < 8; ++bit) {
            const uint8_t colour = PatternColour(offset, bit);
            for (int plane = 0; plane < PlaneCount; ++plane) {
                if ((colour >> plane) & 1) {
                    Video.Planes[plane][offset] |= static_cast<uint8_t>(1 << bit);
                }
            }
        }
    }
    // Distinct DAC values, among them the ends of the 6-bit range.
    for (int i = 0; i < 16; ++i) {
        SetDacColour(static_cast<uint8_t>(i),
                     {static_cast<uint8_t>(i * 4 + 3), static_cast<uint8_t>(63 - i * 4),
                      static_cast<uint8_t>(i == 0 ? 0 : i * 2 + 33)});
    }
    // Not a whole row, and 69 rows before the end of the planes: the rest comes from offset 0.
    constexpr uint16_t Start = 60000;
    SetCrtcStart(Start);
    EXPECT_EQ(PlanarPixel(9, 3), PatternColour(3 * 80 + 1, 6));

    const RgbImage image = Screenshot();
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const int offset = (Start + y * 80 + x / 8) % 65536;
            ASSERT_NO_FATAL_FAILURE(
                ExpectPixel(image, x, y, Video.Dac[PatternColour(offset, 7 - x % 8)]));
        }
    }
}

TEST_F(HeadlessDisplayTest, LinearScreenshotUsesTheDefaultPalette) {
    SetVideoMode(LinearMode);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            Video.Linear[y * 320 + x] = static_cast<uint8_t>(x ^ y);
        }
    }
    // A few entries of the palette a mode set loads.
    struct Entry {
        int Index;
        DacColour Colour;
    };
    const Entry defaults[] = {{0, {0, 0, 0}},     {1, {0, 0, 42}},   {6, {42, 21, 0}},
                              {15, {63, 63, 63}}, {16, {0, 0, 0}},   {31, {63, 63, 63}},
                              {32, {0, 0, 63}},   {40, {63, 0, 0}},  {44, {63, 63, 0}},
                              {57, {39, 31, 63}}, {104, {0, 0, 28}}, {247, {11, 12, 16}},
                              {255, {0, 0, 0}}};
    for (const Entry& entry : defaults) {
        EXPECT_EQ(Video.Dac[entry.Index].Red, entry.Colour.Red) << entry.Index;
        EXPECT_EQ(Video.Dac[entry.Index].Green, entry.Colour.Green) << entry.Index;
        EXPECT_EQ(Video.Dac[entry.Index].Blue, entry.Colour.Blue) << entry.Index;
    }
    const RgbImage image = Screenshot();
    ASSERT_EQ(image.Width, 320);
    ASSERT_EQ(image.Height, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_NO_FATAL_FAILURE(ExpectPixel(image, x, y, Video.Dac[(x ^ y) & 0xFF]));
        }
    }
}

TEST_F(HeadlessDisplayTest, TextScreenshotDrawsGlyphsInTheirAttributeColours) {
    SetVideoMode(TextMode);
    const std::span<const uint8_t> font = RomFont8x16();
    ASSERT_GE(font.size(), 256u * 16);
    // Yellow on blue at row 2, column 5; bit 7 (blinking) must not brighten the background.
    Video.Text[2 * 80 + 5] = 0x9E00 | 'A';
    Video.CursorRow = 24;
    Video.CursorColumn = 79;

    const RgbImage image = Screenshot();
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 400);
    int foregroundPixels = 0;
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 8; ++x) {
            const bool set = (font['A' * 16 + line] >> (7 - x)) & 1;
            foregroundPixels += set;
            ASSERT_NO_FATAL_FAILURE(
                ExpectPixel(image, 5 * 8 + x, 2 * 16 + line, set ? Video.Dac[14] : Video.Dac[1]));
        }
    }
    EXPECT_GT(foregroundPixels, 0);
    // A blank cell is all background; the cursor is the two bottom lines of its cell.
    ASSERT_NO_FATAL_FAILURE(ExpectPixel(image, 6 * 8 + 3, 2 * 16 + 8, Video.Dac[0]));
    ASSERT_NO_FATAL_FAILURE(ExpectPixel(image, 79 * 8, 24 * 16 + 15, Video.Dac[7]));
    ASSERT_NO_FATAL_FAILURE(ExpectPixel(image, 79 * 8, 24 * 16 + 13, Video.Dac[0]));
}

TEST_F(HeadlessDisplayTest, ScreenshotShowsTheDriverPointerOnlyWhileItShows) {
    SetVideoMode(PlanarMode);
    MouseDriverSetPosition(200, 100);
    const RgbImage hidden = Screenshot();
    MouseDriverShow();
    const RgbImage shown = Screenshot();
    // The pointer's hot spot is its top-left pixel, drawn in black on the white tip's outline;
    // what differs lies right of and below it.
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (hidden.At(x, y)[0] != shown.At(x, y)[0] ||
                hidden.At(x, y)[1] != shown.At(x, y)[1]) {
                ++differing;
                EXPECT_TRUE(x >= 200 && x < 216 && y >= 100 && y < 116) << x << "," << y;
            }
        }
    }
    EXPECT_GT(differing, 20);
    EXPECT_EQ(shown.At(201, 103)[0], 255); // inside the arrow: white
}

TEST_F(HeadlessDisplayTest, TextScreenTeletypesAndScrolls) {
    SetVideoMode(TextMode);
    testing::internal::CaptureStdout();
    for (int line = 0; line < 26; ++line) {
        WriteTextScreen("L" + std::to_string(line) + "\n");
    }
    WriteTextScreen("ab\rX\x82");
    const std::string echoed = testing::internal::GetCapturedStdout();
    // Lines 0 and 1 scrolled off the 25 rows; the cursor sits on the last row.
    EXPECT_EQ(Video.Text[0], 0x0700 | 'L');
    EXPECT_EQ(Video.Text[1], 0x0700 | '2');
    EXPECT_EQ(Video.Text[23 * 80 + 1], 0x0700 | '2');
    EXPECT_EQ(Video.Text[23 * 80 + 2], 0x0700 | '5');
    EXPECT_EQ(Video.Text[24 * 80 + 0], 0x0700 | 'X'); // the carriage return went back
    EXPECT_EQ(Video.Text[24 * 80 + 1], 0x0782);
    EXPECT_EQ(Video.Text[24 * 80 + 2], 0x0720);
    EXPECT_EQ(Video.CursorRow, 24);
    EXPECT_EQ(Video.CursorColumn, 2);
    // The terminal gets the same text in UTF-8.
    EXPECT_NE(echoed.find("L25\nab\rX\xC3\xA9"), std::string::npos);
}

} // namespace
