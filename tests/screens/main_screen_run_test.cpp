// The main screen as a person sees it while the program plays the demo module: the top half,
// then the bottom half after the pointer has scrolled the view down.

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rgb6 {
    int Red, Green, Blue; // 6-bit components, as the palette has them
};

// The default palette's colours the checks look for.
constexpr Rgb6 Panel = {46, 35, 31};      // 4
constexpr Rgb6 Dim = {20, 0, 0};          // 10: title text, unlit grids and LEDs
constexpr Rgb6 Lit = {63, 0, 22};         // 11: lit LEDs, lit segments in the playing look
constexpr Rgb6 Black = {0, 0, 0};         // 0 and 12
constexpr Rgb6 LitSegment = {22, 63, 63}; // 9

bool Is(const RgbImage& image, int x, int y, Rgb6 colour) {
    const uint8_t* pixel = image.At(x, y);
    return pixel[0] >> 2 == colour.Red && pixel[1] >> 2 == colour.Green &&
           pixel[2] >> 2 == colour.Blue;
}

int Count(const RgbImage& image, int x1, int y1, int x2, int y2, Rgb6 colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += Is(image, x, y, colour);
        }
    }
    return count;
}

TEST(MainScreenRun, ShowsTheWholeScreenWhilePlayingTheDemoModule) {
    const std::string top = TestTempPath("main_top.png");
    const std::string later = TestTempPath("main_later.png");
    const std::string bottom = TestTempPath("main_bottom.png");
    const std::string script = WriteTempText(
        "main.script", std::string(ScriptStartWait) + "screenshot " + top +
                           "\nwait 150\nscreenshot " + later +
                           "\nmotion 0 2000\nwait 300\nscreenshot " + bottom + "\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --audio null --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;

    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(top, image));
    // Panel and windows.
    EXPECT_TRUE(Is(image, 0, 0, Panel));
    // Inside the windows, left of the columns the traces are drawn in.
    EXPECT_TRUE(Is(image, 7, 60, Black)) << "inside the first scope";
    EXPECT_TRUE(Is(image, 191, 240, Black)) << "inside the big scope";
    // The music plays: the Freq read-out in its playing look, 18078 Hz on the PC speaker
    // (the right segments of the 1, the top bar of the 8). A frame that found no new tick
    // (a machine slowed down by a sanitizer) shows the idle look, so one of two frames will do.
    RgbImage second;
    ASSERT_TRUE(ReadRgbPng(later, second));
    EXPECT_TRUE((Is(image, 78, 209, Lit) && Is(image, 82, 207, Lit)) ||
                (Is(second, 78, 209, Lit) && Is(second, 82, 207, Lit)));
    // The file name in the panel colour, the positions in lit segments, the voice LEDs lit.
    EXPECT_GT(Count(image, 16, 188, 112, 203, Panel), 50);
    EXPECT_GT(Count(image, 56, 236, 112, 299, LitSegment), 50);
    for (const int x : {34, 194, 354, 514}) {
        EXPECT_TRUE(Is(image, x, 147, Lit)) << x;
    }
    // The logo between the big scope and the spectrum field, the unlit spectrum grid.
    EXPECT_GT(Count(image, 208, 307, 423, 329, {58, 47, 41}), 100);
    EXPECT_TRUE(Is(image, 65, 341, Dim));

    ASSERT_TRUE(ReadRgbPng(bottom, image));
    const int shift = 330; // the view at the end of the virtual screen
    // The song title in its bar, the sample LEDs of the samples playing.
    EXPECT_GT(Count(image, 72, 497 - shift, 400, 510 - shift, Dim), 50);
    int lit = 0;
    for (int i = 0; i < 16; ++i) {
        lit += Is(image, 10, 532 + 17 * i - shift, Lit);
        lit += Is(image, 210, 532 + 17 * i - shift, Lit);
    }
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(Is(image, 100, 797 - shift, Panel)) << "below the sample rows";
}

} // namespace
