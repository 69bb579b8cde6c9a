// The operating-system shell as a person uses it: S on the main screen, the interpreter on the
// terminal while the music plays, EXIT back to the screen; and what happens when there is no
// terminal or too little memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/os_shell.h"
#include "engine/player_state.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/dos/video_memory.h"
#include "support/main_screen_fixture.h"
#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/scoped_environment.h"
#include "support/song_fixture.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "support/terminal_session.h"

namespace {

constexpr size_t NotFound = std::string::npos;

// Six positions of silence at speed 6: about 46 seconds, longer than any of these sessions, so
// the elapsed time only grows.
std::string LongModule() {
    return WriteTempFile("long.mod", BuildModFile(PlainSong(6)));
}

std::string ProgramArguments(const std::string& script) {
    return "--video headless --audio null --script " + script + " " + LongModule();
}

// The shell's prompt, known to the test.
constexpr const char* Prompt = "shell-prompt:";
const std::string ShellEnvironment = std::string("COMSPEC=/bin/sh PS1=") + Prompt;

// Pressed at the end of a script, so that a session whose keys came at a bad moment on a slow
// machine ends all the same.
constexpr const char* FinalQuit = "wait 20000\nquit\n";

int Ticks(const std::string& state) {
    return std::stoi(Field(state, "elapsed_ticks"));
}

TEST(OsShell, RunsOnTheTerminalWhileTheMusicPlays) {
    // The key l typed into the window while the shell runs must be dropped. Escape is pressed
    // again later in case the first one still finds the shell running.
    const std::string script = WriteTempText(
        "shell.script", std::string(ScriptStartWait) +
                            "state\nkey s\nwait 6000\nkey l\nstate\nwait 5000\nstate\nkey esc\n"
                            "wait 5000\nkey esc\nwait 20000\nkey esc\n");
    TerminalSession session(ProgramArguments(script), ShellEnvironment);
    ASSERT_TRUE(session.Started());

    const size_t shellStart = session.ReadUntil(TypeExitToReturnLine);
    ASSERT_NE(shellStart, NotFound) << session.Output();
    // Typed with the quotes, so that only the command's output matches.
    session.Type("echo hello-from-\"\"shell\n");
    ASSERT_NE(session.ReadUntil("hello-from-shell", shellStart), NotFound) << session.Output();
    // The interrupt key is the shell's: it stays, and so does the program; also with the
    // shell's job control off, when it leaves the terminal to the group it started in.
    session.Type("set +m; echo job-control-\"\"off\n");
    ASSERT_NE(session.ReadUntil("job-control-off", shellStart), NotFound) << session.Output();
    session.Type("\x03");
    const size_t interrupted = session.ReadUntil("^C", shellStart);
    ASSERT_NE(interrupted, NotFound) << session.Output();
    // What is typed before the shell has dealt with the interrupt may be thrown away with it.
    ASSERT_NE(session.ReadUntil(Prompt, interrupted), NotFound) << session.Output();
    session.Type("echo after-\"\"interrupt\n");
    ASSERT_NE(session.ReadUntil("after-interrupt", shellStart), NotFound) << session.Output();
    // A state line written while the shell still runs.
    ASSERT_NE(session.ReadUntil("{\"module\":", shellStart), NotFound) << session.Output();
    session.Type("exit\n");
    ASSERT_EQ(session.WaitForEnd(), 0) << session.Output();

    const std::vector<std::string> states = StateLines(session.Output());
    ASSERT_EQ(states.size(), 3u) << session.Output();
    EXPECT_LT(session.Output().find(states[0]), shellStart);
    EXPECT_GT(session.Output().find(states[1]), shellStart);
    EXPECT_EQ(Field(states[0], "playing"), "true");
    // The music went on while the shell ran, and after it.
    EXPECT_EQ(Field(states[1], "playing"), "true");
    EXPECT_EQ(Field(states[1], "song_ended"), "false");
    EXPECT_GT(Ticks(states[1]), Ticks(states[0]));
    EXPECT_EQ(Field(states[2], "playing"), "true");
    EXPECT_GT(Ticks(states[2]), Ticks(states[1]));
    EXPECT_EQ(Field(states[2], "log_scale"), "true") << "a key typed while the shell ran";
    EXPECT_EQ(Field(states[2], "big_psyco"), "false");
}

// Closing the window while the shell runs leaves the shell to the user; the program ends when
// the shell does.
TEST(OsShell, AWindowClosedDuringTheShellEndsTheProgramAfterIt) {
    const std::string script = WriteTempText("close.script", std::string(ScriptStartWait) +
                                                                 "key s\nwait 3000\nquit\nstate\n");
    TerminalSession session(ProgramArguments(script), ShellEnvironment);
    ASSERT_TRUE(session.Started());

    const size_t shellStart = session.ReadUntil(TypeExitToReturnLine);
    ASSERT_NE(shellStart, NotFound) << session.Output();
    ASSERT_NE(session.ReadUntil("{\"module\":", shellStart), NotFound) << session.Output();
    session.Type("echo still-\"\"here\n");
    ASSERT_NE(session.ReadUntil("still-here", shellStart), NotFound) << session.Output();
    session.Type("exit\n");
    EXPECT_EQ(session.WaitForEnd(), 0) << session.Output();
}

// The colour of a pixel, as 6-bit components.
std::array<int, 3> Colour(const RgbImage& image, int x, int y) {
    const uint8_t* pixel = image.At(x, y);
    return {pixel[0] >> 2, pixel[1] >> 2, pixel[2] >> 2};
}

// Started without a terminal (from a desktop menu) on a desktop without a terminal emulator:
// the screen comes back at once and a message says why.
TEST(OsShell, WithoutATerminalTheScreenComesBackWithAMessage) {
    const std::string box = TestTempPath("box.png"), after = TestTempPath("after.png");
    const std::string script = WriteTempText(
        "alone.script", std::string(ScriptStartWait) + "key s\nwait 5000\nscreenshot " + box +
                            "\nstate\nkey enter\nwait 1000\nscreenshot " + after +
                            "\nstate\nkey esc\n" + FinalQuit);
    const std::string noPrograms = TestTempPath("no_programs");
    const ProgramRun run =
        RunProgramWith(ProgramArguments(script), "-u TERMINAL COMSPEC=/bin/sh PATH=" + noPrograms);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_EQ(run.Output.find(TypeExitToReturnLine), 0u) << run.Output;

    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    for (const std::string& state : states) {
        EXPECT_EQ(Field(state, "playing"), "true");
        EXPECT_EQ(Field(state, "big_psyco"), "false");
    }

    RgbImage withBox, without;
    ASSERT_TRUE(ReadRgbPng(box, withBox));
    ASSERT_TRUE(ReadRgbPng(after, without));
    // The main screen is back: colour 4 of the palette, (46, 35, 31), in the corner.
    for (const RgbImage* image : {&withBox, &without}) {
        EXPECT_EQ(Colour(*image, 0, 0), (std::array{46, 35, 31}));
    }
    // The window's light top edge and its face, gone once it is answered.
    EXPECT_NE(Colour(withBox, 320, 380), Colour(without, 320, 380));
    EXPECT_EQ(Colour(withBox, 320, 384), (std::array{46, 35, 31}));
}

// The full-screen picture comes back after the shell; with nowhere to show a window, the
// message goes to the terminal.
TEST(OsShell, InBigPsycoModeThePictureComesBack) {
    const std::string picture = TestTempPath("picture.png");
    const std::string script =
        WriteTempText("psyco.script", std::string(ScriptStartWait) +
                                          "key z\nwait 3000\nkey s\nwait 3000\n"
                                          "state\nscreenshot " +
                                          picture + "\nkey esc\n" + FinalQuit);
    const std::string noPrograms = TestTempPath("no_programs");
    // The demo's sound lights the picture.
    const ProgramRun run =
        RunProgramWith("--video headless --audio null --script " + script + " " CORV_DEMO_MODULE,
                       "-u TERMINAL COMSPEC=/bin/sh PATH=" + noPrograms);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_EQ(run.Errors, std::string("corvantinelle: ") + NoTerminalMessage + "\n");
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 1u) << run.Output;
    EXPECT_EQ(Field(states[0], "big_psyco"), "true");
    RgbImage shown;
    ASSERT_TRUE(ReadRgbPng(picture, shown));
    EXPECT_EQ(shown.Width, LinearWidth) << "the picture's own mode";
    const bool lit = std::any_of(shown.Pixels.begin(), shown.Pixels.end(),
                                 [](uint8_t component) { return component != 0; });
    EXPECT_TRUE(lit) << "the picture's colours follow the music again";
}

// Too little memory: the message, and nothing else changes.
class OsShellMemory : public MainScreenTest {
protected:
    void TearDown() override {
        SetLargestFreeBlock(memoryBefore_);
        ClearKeyboard();
        MainScreenTest::TearDown();
    }
    uint32_t memoryBefore_ = LargestFreeBlock();
};

TEST_F(OsShellMemory, TooLittleMemoryRefusesTheShell) {
    // Should the check fail, the shell must not start from the test.
    const ScopedVariable comspec("COMSPEC", "/nonexistent/shell");
    const ScopedVariable terminal("TERMINAL", nullptr);
    const ScopedVariable path("PATH", TestTempPath("no_programs"));
    Player.LoopSong = 0;
    const auto textBefore = Video.Text;
    SetLargestFreeBlock(ShellMemoryNeeded - 1);
    ASSERT_TRUE(PushKey(KeyStroke{KeyEnter, 0}));
    RunShell();

    EXPECT_FALSE(KeyWaiting()) << "the message was answered";
    EXPECT_EQ(Video.Mode, PlanarMode);
    EXPECT_EQ(Player.LoopSong, 0);
    EXPECT_EQ(Video.Text, textBefore) << "the text screen was written";
}

} // namespace
