// The Help dialog as a person uses it: F1 opens it in the lower-left panel on the first page,
// "Next" and "Prev" turn pages, "Ok" gives the panel back, and F1 reopens on the page left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

TEST(HelpViewerRun, TurnsPagesClosesAndReopensWhereItWas) {
    const std::string first = TestTempPath("first.png"), second = TestTempPath("second.png");
    const std::string closed = TestTempPath("closed.png"), reopened = TestTempPath("again.png");
    // With the view at the end of the screen (line 330 at the top), "Next" is at (353, 780) and
    // "Ok" at (101, 780) on the screen.
    const std::string script = WriteTempText(
        "help.script", std::string(ScriptStartWait) + "key f1\nwait 3000\nstate\nscreenshot " +
                           first + "\nmove 353 780\nwait 700\nclick left\nwait 700\nscreenshot " +
                           second + "\nmove 101 780\nwait 700\nclick left\nwait 700\nstate\n" +
                           "screenshot " + closed + "\nkey f1\nwait 1000\nstate\nscreenshot " +
                           reopened + "\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --audio null --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 3u) << run.Output;
    EXPECT_EQ(Field(states[0], "active_dialog"), "1");
    EXPECT_EQ(Field(states[0], "view_top"), "330");
    EXPECT_EQ(Field(states[1], "active_dialog"), "0");
    EXPECT_EQ(Field(states[2], "active_dialog"), "1");

    RgbImage page1, page2, panel, again;
    ASSERT_TRUE(ReadRgbPng(first, page1));
    ASSERT_TRUE(ReadRgbPng(second, page2));
    ASSERT_TRUE(ReadRgbPng(closed, panel));
    ASSERT_TRUE(ReadRgbPng(reopened, again));
    // Rows of the shown window: the text frame is at 225..430, "Prev" at 440..460.
    constexpr int TextTop = 226, TextBottom = 429, ButtonTop = 441, ButtonBottom = 459;
    EXPECT_GT(DifferingPixels(page1, page2, 16, TextTop, 388, TextBottom), 500) << "next page";
    EXPECT_GT(DifferingPixels(page1, page2, 253, ButtonTop, 311, ButtonBottom), 20)
        << "Prev enabled on the second page";
    EXPECT_GT(DifferingPixels(page2, panel, 16, TextTop, 388, TextBottom), 500)
        << "the sample list back";
    // Reopened on the second page ("Prev" enabled); the pointer is elsewhere in the button row.
    EXPECT_EQ(DifferingPixels(page2, again, 16, TextTop, 388, TextBottom), 0);
    EXPECT_EQ(DifferingPixels(page2, again, 253, ButtonTop, 311, ButtonBottom), 0);
}

} // namespace
