// "Load FLI" as a person uses it: the file selector, a path typed into its path line, the
// animation full-screen while the music plays on, a key back to the main screen; a damaged file
// gives a message box and nothing else.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/animation_pictures.h"
#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

// "Load FLI" on the 810-line screen, and a point at the right end of the selector's path line.
constexpr const char* LoadFliAt = "582 664";
constexpr const char* PathLineEndAt = "330 550";
// The line editor holds at most 255 characters: this many Deletes from Home empty it.
constexpr int LongestPath = 255;

// The path is typed into a line 240 pixels wide, so the file gets a short name of the test
// process's own.
std::string WriteAnimation(bool damaged) {
    const std::vector<FlicPicture> pictures = {NoisePicture(320, 200, 1, 8),
                                               NoisePicture(320, 200, 2, 8)};
    std::vector<uint8_t> bytes = BuildFlicFile(DeltaAnimation(FlicKind::Fli, pictures, true));
    if (damaged) {
        bytes.resize(bytes.size() - 40); // the ring frame runs past the end of the file
    }
    const std::string path = testing::TempDir() + std::to_string(getpid()) + ".fli";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Opens "Load FLI", types the path over what the path line shows and takes it with Enter.
std::string ChooseByTyping(const std::string& path) {
    std::string script =
        std::string("move ") + LoadFliAt + "\nwait 700\nclick left\nwait 4000\n" + "move " +
        PathLineEndAt + "\nwait 200\npress left\nwait 100\nrelease left\n" + "wait 200\nkey home\n";
    for (int i = 0; i < LongestPath; ++i) {
        script += "key delete\n";
    }
    return script + "text \"" + path + "\"\nkey enter\n";
}

TEST(LoadAnimationRun, PlaysTheChosenAnimationUntilAKey) {
    const std::string animation = WriteAnimation(false);
    const std::string shot = TestTempPath("animation.png");
    const ProgramRun run =
        RunHeadlessScript(ChooseByTyping(animation) + "wait 1000\nstate\nscreenshot " + shot +
                              "\nkey space\nwait 1500\nstate\nkey esc\n",
                          CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    // The music plays on through the animation and after it.
    EXPECT_EQ(Field(states[0], "playing"), "true");
    EXPECT_EQ(Field(states[1], "playing"), "true");
    EXPECT_NE(Field(states[0], "elapsed_ticks"), Field(states[1], "elapsed_ticks"));
    EXPECT_EQ(Field(states[1], "active_dialog"), "0");

    // Full screen: the noise of eight colours fills the picture, where the main screen has its
    // panels; neighbouring pixels differ often.
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(shot, image));
    int changes = 0;
    for (int x = 1; x < image.Width; ++x) {
        const uint8_t* left = image.At(x - 1, image.Height / 2);
        changes += std::equal(left, left + 3, image.At(x, image.Height / 2)) ? 0 : 1;
    }
    EXPECT_GT(changes, image.Width / 4);
}

TEST(LoadAnimationRun, ADamagedFileGivesAMessageBoxAndNothingElse) {
    const std::string animation = WriteAnimation(true);
    const std::string shot = TestTempPath("message.png");
    const ProgramRun run = RunHeadlessScript(ChooseByTyping(animation) + "wait 1000\nscreenshot " +
                                                 shot + "\nkey enter\nwait 500\nstate\nkey esc\n",
                                             CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 1u) << run.Output;
    EXPECT_EQ(Field(states[0], "playing"), "true");
    EXPECT_EQ(Field(states[0], "module"), "\"demo.mod\"");
    // The box is on the main screen (the view scrolled down to the panel), not a picture mode.
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(shot, image));
    EXPECT_EQ(image.Width, 640);
}

} // namespace
