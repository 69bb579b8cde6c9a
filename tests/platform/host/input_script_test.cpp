/*
 * Tests the input script's parser and its replay through the headless display. ParseInputScript
 * turns script text into commands, each tagged with the line it came from. LoadInputScript reads a
 * file and puts its path in front of any parse error. When OpenDisplay gets a script path it loads
 * the script, and each PlatformPump then runs commands in order. A pump stops at a wait that has
 * not yet ended, and it holds keys back while the keyboard buffer is full. The keyboard, the quit
 * signal and the mouse driver are shared process state, so the fixture clears them on both sides
 * of every test.
 */
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "platform/host/input_script.h"
#include "platform/host/script_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of this test's own: test processes may run side by side (ctest -j, several build
// folders), so a fixed name in the shared temporary folder would be pulled away under them.
fs::path OwnTempFolder(const char* stem) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(::testing::TempDir()) /
           (std::string(stem) + "_" + test->name() + "_" + std::to_string(std::random_device{}()));
}
using platform::ScriptAction;

TEST(InputScriptTest, ParsesEveryCommand) {
    const char* text = "nomouse\n"
                       "# comments and blank lines are skipped\n"
                       "\n"
                       "  wait 250  \n"
                       "move 100 -20\n"
                       "motion -3 7\n"
                       "press left\n"
                       "release RIGHT\n"
                       "click right\n"
                       "key f10\n"
                       "key Esc\n"
                       "key #\n"
                       "key \xC3\xA9\n"
                       "text \"a\\\"\xC3\xB1\\\\\"\n"
                       "screenshot out dir/shot one.png\n"
                       "state\n"
                       "sound-device gone\n"
                       "sound-device Back\n"
                       "quit\n";
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(platform::ParseInputScript(text, script, error)) << error;
    EXPECT_TRUE(script.NoMouse);

    // X, Y and Button are compared only for non-key commands; Character and ScanCode only for Key
    // commands.
    struct Expected {
        ScriptAction Action;
        int Line, X, Y;
        uint16_t Button;
        uint8_t Character, ScanCode;
    };
    const Expected expected[] = {
        {ScriptAction::Wait, 4, 250, 0, 0, 0, 0},
        {ScriptAction::Move, 5, 100, -20, 0, 0, 0},
        {ScriptAction::Motion, 6, -3, 7, 0, 0, 0},
        {ScriptAction::Press, 7, 0, 0, MouseLeftButton, 0, 0},
        {ScriptAction::Release, 8, 0, 0, MouseRightButton, 0, 0},
        {ScriptAction::Press, 9, 0, 0, MouseRightButton, 0, 0},
        {ScriptAction::Release, 9, 0, 0, MouseRightButton, 0, 0},
        {ScriptAction::Key, 10, 0, 0, 0, 0, 0x44},
        {ScriptAction::Key, 11, 0, 0, 0, KeyEscape, 0x01},
        {ScriptAction::Key, 12, 0, 0, 0, '#', 0},
        {ScriptAction::Key, 13, 0, 0, 0, 0x82, 0},
        {ScriptAction::Key, 14, 0, 0, 0, 'a', 0},
        {ScriptAction::Key, 14, 0, 0, 0, '"', 0},
        {ScriptAction::Key, 14, 0, 0, 0, 0xA4, 0},
        {ScriptAction::Key, 14, 0, 0, 0, '\\', 0},
        {ScriptAction::Screenshot, 15, 0, 0, 0, 0, 0},
        {ScriptAction::State, 16, 0, 0, 0, 0, 0},
        {ScriptAction::SoundDevice, 17, 1, 0, 0, 0, 0},
        {ScriptAction::SoundDevice, 18, 0, 0, 0, 0, 0},
        {ScriptAction::Quit, 19, 0, 0, 0, 0, 0},
    };
    // Checking the count first keeps the indexed loop below inside both arrays.
    ASSERT_EQ(script.Commands.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const platform::ScriptCommand& command = script.Commands[i];
        SCOPED_TRACE("command " + std::to_string(i));
        EXPECT_EQ(command.Action, expected[i].Action);
        EXPECT_EQ(command.Line, expected[i].Line);
        if (command.Action != ScriptAction::Key) {
            EXPECT_EQ(command.X, expected[i].X);
            EXPECT_EQ(command.Y, expected[i].Y);
            EXPECT_EQ(command.Button, expected[i].Button);
        } else {
            EXPECT_EQ(command.Key.Character, expected[i].Character);
            EXPECT_EQ(command.Key.ScanCode, expected[i].ScanCode);
        }
    }
    // Index 15 is the screenshot command; its path keeps the spaces inside it.
    EXPECT_EQ(script.Commands[15].Path, "out dir/shot one.png");
}

struct BadScript {
    const char* Text;
    const char* Line; // the error must name this line
};

TEST(InputScriptTest, ReportsTheFirstBadLine) {
    const BadScript cases[] = {
        {"wait 10\nwait soon\n", "line 2:"},
        {"wait -5\n", "line 1:"},
        {"# note\n\nfly 1 2\nwait x\n", "line 3:"},
        {"move 10\n", "line 1:"},
        {"move 1 2 3\n", "line 1:"},
        {"motion 1.5 2\n", "line 1:"},
        {"wait 1\npress middle\n", "line 2:"},
        {"click\n", "line 1:"},
        {"key f11\n", "line 1:"},
        {"key ab\n", "line 1:"},
        {"key \xE2\x98\x83\n", "line 1:"}, // no glyph for the snowman
        {"text abc\n", "line 1:"},
        {"text \"abc\n", "line 1:"},
        {"text \"a\"b\"\n", "line 1:"},
        {"text \"\xE2\x82\xAC\"\n", "line 1:"},
        {"screenshot\n", "line 1:"},
        {"quit now\n", "line 1:"},
        {"state all\n", "line 1:"},
        {"sound-device\n", "line 1:"},
        {"sound-device lost\n", "line 1:"},
        {"sound-device gone now\n", "line 1:"},
        {"wait 5\nnomouse\n", "line 2:"},
        {"key a\r\nkey b\r\nbad\r\n", "line 3:"},
    };
    for (const BadScript& c : cases) {
        platform::InputScript script;
        std::string error;
        EXPECT_FALSE(platform::ParseInputScript(c.Text, script, error)) << c.Text;
        // rfind with start position 0 can only match at index 0, so this is a prefix test.
        EXPECT_EQ(error.rfind(c.Line, 0), 0u) << "script \"" << c.Text << "\" gave: " << error;
    }
}

// The parse error is checked word for word, with the file path in front. A missing file and a
// directory must also fail.
TEST(InputScriptTest, LoadingNamesTheFileInItsError) {
    const fs::path dir = OwnTempFolder("corv_script_load");
    fs::create_directories(dir);
    const std::string path = (dir / "bad.txt").string();
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // loaded.
    std::ofstream(path) << "wait 1\nwait 2\njump\n";
    platform::InputScript script;
    std::string error;
    EXPECT_FALSE(platform::LoadInputScript(path, script, error));
    EXPECT_EQ(error, path + " line 3: unknown command \"jump\"");
    EXPECT_FALSE(platform::LoadInputScript((dir / "missing.txt").string(), script, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_FALSE(platform::LoadInputScript(dir.string(), script, error)) << "a directory";
    fs::remove_all(dir);
}

// Replaying through the pump of the headless back end. Every wait here is either 0 or an
// hour, so what has run after a pump never depends on the speed of the machine.
class ScriptReplayTest : public ::testing::Test {
protected:
    // Keys and the quit signal outlive each test, so they are cleared before and after, and
    // Handled drops what an earlier test recorded.
    void SetUp() override {
        dir = OwnTempFolder("corv_script_replay");
        fs::create_directories(dir);
        ClearKeyboard();
        ClearQuitSignal();
        Handled.clear();
    }
    void TearDown() override {
        CloseDisplay();
        ClearKeyboard();
        ClearQuitSignal();
        fs::remove_all(dir);
    }
    // Writes the script to the test's own folder and opens the headless back end with it; success
    // depends on whether the script parses.
    bool OpenWithScript(const std::string& text) {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << text;
        return OpenDisplay(DisplayBackend::Headless, path);
    }
    // Drains the buffer; an extended key arrives as two reads, 0 and then its scan code.
    std::vector<uint8_t> ReadWaitingKeys() {
        std::vector<uint8_t> keys;
        while (KeyWaiting()) {
            keys.push_back(ReadKeyChar());
        }
        return keys;
    }
    // The handler is a plain function with no object, so what it records must live in a static.
    static void Handler(uint16_t conditions) { Handled.push_back(conditions); }
    static inline std::vector<uint16_t> Handled;
    fs::path dir;
};

// "wait 0" has already ended, so one pump runs every command up to the hour-long wait. The mouse
// handler sees a move, a press and a release, and the keys read back as 0 then ScanF1, then 'h'
// and 0x82.
TEST_F(ScriptReplayTest, RunsCommandsUntilAWaitThatHasNotEnded) {
    const std::string shot = (dir / "shot.png").string();
    ASSERT_TRUE(OpenWithScript("wait 0\nmove 100 50\nclick left\nkey f1\ntext \"h\xC3\xA9\"\n"
                               "screenshot " +
                               shot + "\nwait 3600000\nkey esc\n"));
    // The driver is reset after the display opens and before the handler is installed.
    ASSERT_EQ(MouseDriverReset(), 0xFFFF);
    MouseDriverSetHandler(MouseAllConditions, Handler);
    PlatformPump();

    EXPECT_EQ(Handled, (std::vector<uint16_t>{MouseMoved, MouseLeftPressed, MouseLeftReleased}));
    EXPECT_EQ(MouseDriverQuery().X, 100);
    EXPECT_EQ(MouseDriverQuery().Y, 50);
    EXPECT_EQ(ReadWaitingKeys(), (std::vector<uint8_t>{0, ScanF1, 'h', 0x82}));
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_TRUE(platform::ScriptReplayPending()); // the Esc waits for its hour
    // The scripted clock has not reached the hour, so the Esc is still held back.
    PlatformPump();
    EXPECT_FALSE(KeyWaiting());
}

// The first pump delivers only the first 15 of the 20 characters, and "quit" stays queued behind
// the held keys. Once those keys are read, the next pump delivers the last five and then signals
// quit.
TEST_F(ScriptReplayTest, HoldsKeysBackWhileTheBufferIsFull) {
    ASSERT_TRUE(OpenWithScript("text \"abcdefghijklmnopqrst\"\nquit\n"));
    PlatformPump();
    std::string typed;
    for (const uint8_t key : ReadWaitingKeys()) {
        typed += static_cast<char>(key);
    }
    EXPECT_EQ(typed, "abcdefghijklmno");
    EXPECT_FALSE(QuitSignalled()); // quit comes after the last key
    PlatformPump();
    for (const uint8_t key : ReadWaitingKeys()) {
        typed += static_cast<char>(key);
    }
    EXPECT_EQ(typed, "abcdefghijklmnopqrst");
    EXPECT_TRUE(QuitSignalled());
    EXPECT_FALSE(platform::ScriptReplayPending());
}

// With "nomouse" the driver reset reports 0 (no driver); a second open without it reports 0xFFFF.
TEST_F(ScriptReplayTest, NoMouseMeansNoDriver) {
    ASSERT_TRUE(OpenWithScript("nomouse\nmove 5 5\n"));
    EXPECT_EQ(MouseDriverReset(), 0);
    ASSERT_TRUE(OpenWithScript("move 5 5\n"));
    EXPECT_EQ(MouseDriverReset(), 0xFFFF);
}

TEST_F(ScriptReplayTest, ABadScriptKeepsTheDisplayClosed) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenWithScript("wait 1\nclick middle\n"));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("script.txt line 2:"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

} // namespace
