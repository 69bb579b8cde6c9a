// The Configuration dialog as a person uses it: "Config" opens it on the Palette page, colour 12
// is picked and its red slider dragged, "Save" keeps the palette, and the next start shows it.
// The program runs from a folder where the file beside it cannot be written (a folder holds its
// name), so the palette goes to the user's configuration folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// A copy of the program (with the data it carries) whose configuration file's name is taken by
// a folder.
std::string ProgramBesideAFolder() {
    const std::string root = TestTempPath("install");
    fs::remove_all(root);
    fs::create_directories(root + "/corvantinelle.CFG");
    const std::string program = root + "/corvantinelle";
    fs::copy_file(CORV_PROGRAM, program);
    return program;
}

// Runs the copy headless on a script, with a final quit should the script go wrong.
ProgramRun RunScript(const std::string& program, const std::string& name, const std::string& body) {
    const std::string script =
        WriteTempText(name, std::string(ScriptStartWait) + body + "wait 1000\nquit\n");
    return RunProgramAt(program, "--video headless --audio null --script " + script);
}

// Clicks at a point of the 810-line screen, giving the view time to follow the pointer.
std::string ClickAt(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 700\nclick left\n" +
           "wait 300\n";
}

// The 6-bit red, green and blue of a screenshot pixel at a point of the 810-line screen.
std::vector<int> ColourAt(const RgbImage& image, int x, int y, int viewTop) {
    const uint8_t* pixel = image.At(x, y - viewTop);
    return {pixel[0] >> 2, pixel[1] >> 2, pixel[2] >> 2};
}

TEST(ConfigurationDialogRun, ASavedColourComesBackAtTheNextStart) {
    const std::string program = ProgramBesideAFolder();
    const std::string saved = TestTempPath("config") + "/corvantinelle/corvantinelle.cfg";
    fs::remove_all(TestTempPath("config"));
    const std::string palette = TestTempPath("palette.png"), edited = TestTempPath("edited.png");
    const std::string spectrum = TestTempPath("spectrum.png"), psyco = TestTempPath("psyco.png");
    const std::string misc = TestTempPath("misc.png"), again = TestTempPath("again.png");

    // Colour 12's cell is the tenth of the grid, its swatch around (333, 599); its red knob (at
    // 0) has its centre row at 738, and 40 rows higher it stands at 40.
    const ProgramRun first = RunScript(
        program, "first.script",
        ClickAt(580, 735) + "state\nscreenshot " + palette + "\nmove 333 599\nwait 700\n" +
            "press left\nwait 100\nrelease left\nwait 300\nmove 153 738\nwait 700\npress left\n" +
            "wait 100\nmove 153 720\nwait 100\nmove 153 698\nwait 100\nrelease left\nwait 300\n" +
            "state\nscreenshot " + edited + "\n" + ClickAt(340, 780) + ClickAt(62, 630) +
            "screenshot " + spectrum + "\n" + ClickAt(62, 685) + "screenshot " + psyco + "\n" +
            ClickAt(62, 740) + "state\nscreenshot " + misc + "\nkey esc\n");
    ASSERT_EQ(first.ExitStatus, 0) << first.Errors;
    const std::vector<std::string> states = StateLines(first.Output);
    ASSERT_EQ(states.size(), 3u) << first.Output;
    EXPECT_EQ(Field(states[0], "active_dialog"), "4");
    const int viewTop = std::stoi(Field(states[1], "view_top"));
    EXPECT_GE(viewTop, 330 - 10) << "the view shows the dialog";

    RgbImage before, after;
    ASSERT_TRUE(ReadRgbPng(palette, before));
    ASSERT_TRUE(ReadRgbPng(edited, after));
    EXPECT_EQ(ColourAt(before, 333, 599, std::stoi(Field(states[0], "view_top"))),
              (std::vector<int>{0, 0, 0}));
    const std::vector<int> red40 = {40, 0, 0};
    EXPECT_EQ(ColourAt(after, 333, 599, viewTop), red40) << "changed while dragged";
    ASSERT_TRUE(fs::is_regular_file(saved)) << "saved to the user's folder";
    EXPECT_EQ(fs::file_size(saved), 118u);

    // The next start: the dialog opens on the Palette page again, colour 12 as saved.
    const ProgramRun second = RunScript(
        program, "second.script", ClickAt(580, 735) + "state\nscreenshot " + again + "\nkey esc\n");
    ASSERT_EQ(second.ExitStatus, 0) << second.Errors;
    const std::vector<std::string> secondStates = StateLines(second.Output);
    ASSERT_EQ(secondStates.size(), 1u) << second.Output;
    RgbImage restarted;
    ASSERT_TRUE(ReadRgbPng(again, restarted));
    EXPECT_EQ(ColourAt(restarted, 333, 599, std::stoi(Field(secondStates[0], "view_top"))), red40);
}

} // namespace

namespace {

// Neither place takes the file: the program's is a folder, and the user's configuration folder
// names a plain file. The user is told so in a message window over the spectrum field, and the
// program goes on when it is closed.
TEST(ConfigurationDialogRun, AFailedSaveSaysSo) {
    const std::string program = ProgramBesideAFolder();
    const std::string notAFolder = WriteTempText("plain", "x");
    const std::string before = TestTempPath("before.png"), message = TestTempPath("message.png");
    const std::string script = WriteTempText(
        "failing.script", std::string(ScriptStartWait) + ClickAt(580, 735) + "screenshot " +
                              before + "\n" + ClickAt(340, 780) + "wait 500\nscreenshot " +
                              message + "\nkey enter\nwait 500\nstate\nkey esc\nwait 1000\nquit\n");
    const ProgramRun run = RunProgramAt(program, "--video headless --audio null --script " + script,
                                        "XDG_CONFIG_HOME=" + notAFolder);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 1u) << run.Output;
    EXPECT_EQ(Field(states[0], "active_dialog"), "4") << "the dialog stays open";
    RgbImage shown, boxed;
    ASSERT_TRUE(ReadRgbPng(before, shown));
    ASSERT_TRUE(ReadRgbPng(message, boxed));
    const int top = 334 - std::stoi(Field(states[0], "view_top"));
    EXPECT_GT(DifferingPixels(shown, boxed, 100, top + 20, 540, top + 120), 2000)
        << "the message window";
    EXPECT_EQ(DifferingPixels(shown, boxed, 0, 200, 404, 470), 0) << "the dialog as it was";
}

} // namespace
