// The program as a person uses it while music plays: what the state line reports, what the
// screen shows of it, the keys of the main loop and the full-screen picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

TEST(MainLoop, StateLineScreenAndKeysWhileTheDemoPlays) {
    const std::string first = TestTempPath("first.png"), second = TestTempPath("second.png");
    const std::string picture = TestTempPath("picture.png");
    const std::string script = WriteTempText(
        "play.script", std::string(ScriptStartWait) + "state\nscreenshot " + first +
                           "\nwait 400\nscreenshot " + second +
                           "\nkey l\nkey 2\nwait 800\nstate\nkey z\nwait 1500\nstate\nscreenshot " +
                           picture + "\nclick left\nwait 1500\nstate\nkey esc\n");
    const ProgramRun run = RunProgramWith("--video headless --audio null --device sb16 --script " +
                                          script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 4u) << run.Output;

    // Playing the demo on the chosen device, the main screen at the top, nothing open.
    EXPECT_EQ(Field(states[0], "module"), "\"demo.mod\"");
    EXPECT_EQ(Field(states[0], "title"), "\"Corvantinelle demo\"");
    EXPECT_EQ(Field(states[0], "playing"), "true");
    EXPECT_EQ(Field(states[0], "device_name"), "\"SB 16 ASP Stereo\"");
    EXPECT_EQ(Field(states[0], "view_top"), "0");
    EXPECT_EQ(Field(states[0], "active_dialog"), "0");
    EXPECT_EQ(Field(states[0], "big_psyco"), "false");
    EXPECT_NE(Field(states[0], "elapsed_ticks"), "0");
    EXPECT_EQ(Field(states[0], "voices"), "[1,1,1,1]");
    EXPECT_EQ(Field(states[0], "log_scale"), "true");

    // The music moves the big scope and the spectrum field between frames.
    RgbImage a, b;
    ASSERT_TRUE(ReadRgbPng(first, a));
    ASSERT_TRUE(ReadRgbPng(second, b));
    EXPECT_GT(DifferingPixels(a, b, 191, 169, 448, 299), 0) << "big scope";
    EXPECT_GT(DifferingPixels(a, b, 64, 337, 576, 476), 0) << "spectrum field";

    // L switches the scale; 2 switches the second screen voice, which plays voice 3.
    EXPECT_EQ(Field(states[1], "log_scale"), "false");
    EXPECT_EQ(Field(states[1], "voices"), "[1,1,1,0]");

    // Z shows the full-screen picture; a click brings the main screen back.
    EXPECT_EQ(Field(states[2], "big_psyco"), "true");
    RgbImage shown;
    ASSERT_TRUE(ReadRgbPng(picture, shown));
    EXPECT_NE(shown.Width, a.Width) << "the picture's own mode";
    EXPECT_EQ(Field(states[3], "big_psyco"), "false");
    EXPECT_EQ(Field(states[3], "playing"), "true");
}

} // namespace
