// The play list as a person uses it: built from a folder mask, a plain file or a mask that finds
// nothing, walked with Enter and the module buttons across a defective file, and the transport
// and voice buttons acting on what plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/song_fixture.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

namespace fs = std::filesystem;

// Centres of the buttons the tests click, on the 810-line screen.
constexpr const char* PlayAt = "463 555";
constexpr const char* PauseAt = "530 555";
constexpr const char* StopAt = "597 555";
constexpr const char* PreviousModuleAt = "455 595";
constexpr const char* PreviousPositionAt = "505 595";
constexpr const char* NextPositionAt = "555 595";
constexpr const char* Voice1At = "83 148";
constexpr const char* LoadModAt = "480 664";

// A song of `positions` patterns (about 7.7 s each) titled `title`; with `endsAtOnce` its
// first row breaks out of the last position, so the song ends after one row.
std::vector<uint8_t> SongBytes(const std::string& title, int positions, bool endsAtOnce) {
    ModFile module = PlainSong(positions);
    module.Title = title;
    if (endsAtOnce) {
        CellAt(module, positions - 1, 0, 0) = {.Command = 0xB, .Param = uint8_t(positions)};
    }
    return BuildModFile(module);
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(path.string(), bytes, error)) << error;
}

// Moves the pointer onto a button, lets the view scroll to it and clicks.
std::string ClickAt(const char* centre) {
    return std::string("move ") + centre + "\nwait 700\nclick left\nwait 500\n";
}

// Quoted for the shell, so that the program sees the mask itself.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Whether the screenshot shows the message box of `text`: its left edge is at 288 - w/2 for a
// text w pixels wide in the program's font, three light bevel lines before the face.
bool ShowsBoxFor(const RgbImage& image, std::string_view text) {
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SelectFont(ProgramFontSlot);
    const int left = 288 - TextWidth(text) / 2;
    constexpr int Row = 412;
    const uint8_t* face = image.At(320, 440); // below the buttons
    const auto isFace = [&](int x) { return std::equal(face, face + 3, image.At(x, Row)); };
    return !isFace(left + 2) && isFace(left + 3);
}

class PlayListRun : public testing::Test {
protected:
    void SetUp() override {
        Folder = TestTempPath("songs");
        fs::remove_all(Folder);
        fs::create_directories(Folder / "old.mod");
        WriteFile(Folder / "a song.MOD", SongBytes("first", 2, false));
        std::vector<uint8_t> truncated = SongBytes("second", 2, false);
        truncated.resize(truncated.size() - 300); // the sample data is cut short
        WriteFile(Folder / "b.mod", truncated);
        WriteFile(Folder / "C.mod", SongBytes("third", 4, false));
        WriteFile(Folder / ".hidden.mod", SongBytes("hidden", 1, false));
        WriteFile(Folder / "notes.txt", {1, 2, 3});
    }
    void TearDown() override { fs::remove_all(Folder); }
    fs::path Folder;
};

// Enter and the previous-module button walk the list; the defective file asks "Load anyway?",
// and Cancel skips it while OK loads it.
TEST_F(PlayListRun, WalksTheFolderAndAsksAboutTheDefectiveFile) {
    const std::string question = TestTempPath("question.png");
    const ProgramRun run = RunHeadlessScript(
        "state\nkey enter\nwait 500\nscreenshot " + question + "\nkey esc\nwait 300\nstate\n" +
            ClickAt(PreviousModuleAt) + "key enter\nwait 300\nstate\n" + "key esc\n",
        Quoted(Folder / "*"));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 3u) << run.Output;

    // Three modules in name order: the folder, the hidden file and the text file stay out.
    EXPECT_EQ(Field(states[0], "playlist_count"), "3");
    EXPECT_EQ(Field(states[0], "playlist_index"), "1");
    EXPECT_EQ(Field(states[0], "module"), "\"a song.MOD\"");
    EXPECT_EQ(Field(states[0], "playing"), "true");
    // Cancelled: the defective second file is skipped for the third.
    EXPECT_EQ(Field(states[1], "playlist_index"), "3");
    EXPECT_EQ(Field(states[1], "module"), "\"C.mod\"");
    EXPECT_EQ(Field(states[1], "title"), "\"third\"");
    EXPECT_EQ(Field(states[1], "playing"), "true");
    // Back one with the button, and loaded anyway with Enter.
    EXPECT_EQ(Field(states[2], "playlist_index"), "2");
    EXPECT_EQ(Field(states[2], "module"), "\"b.mod\"");
    EXPECT_EQ(Field(states[2], "playing"), "true");

    // The question in the middle of the screen, with "OK" and "Cancel".
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(question, image));
    EXPECT_TRUE(ShowsBoxFor(image, "Error: Sample Read. Load anyway?"));
}

// Every module of a short list plays to its end and the next one follows; after the last one
// playback stops with the module still loaded.
TEST_F(PlayListRun, SongsThatEndAdvanceToTheNextAndStopAfterTheLast) {
    const fs::path shortSongs = Folder / "short";
    fs::create_directories(shortSongs);
    WriteFile(shortSongs / "one.mod", SongBytes("one", 1, true));
    WriteFile(shortSongs / "two.mod", SongBytes("two", 1, true));
    const ProgramRun run = RunHeadlessScript(
        "wait 2000\nstate\nkey enter\nwait 300\nstate\nkey esc\n", Quoted(shortSongs));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    EXPECT_EQ(Field(states[0], "playlist_count"), "2");
    EXPECT_EQ(Field(states[0], "playlist_index"), "2");
    EXPECT_EQ(Field(states[0], "module"), "\"two.mod\"");
    EXPECT_EQ(Field(states[0], "playing"), "false");
    // Enter on the last entry changes nothing.
    EXPECT_EQ(Field(states[1], "module"), "\"two.mod\"");
    EXPECT_EQ(Field(states[1], "playing"), "false");
}

// Several arguments (a shell's expansion of a mask) all join the list, in their order.
TEST_F(PlayListRun, EveryArgumentJoinsTheList) {
    const ProgramRun run = RunHeadlessScript("state\nkey esc\n", Quoted(Folder / "C.mod") + " " +
                                                                     Quoted(Folder / "a song.MOD"));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 1u) << run.Output;
    EXPECT_EQ(Field(states[0], "playlist_count"), "2");
    EXPECT_EQ(Field(states[0], "module"), "\"C.mod\"");
}

// The list keeps the first 500 modules a specification finds.
TEST_F(PlayListRun, AListHoldsFiveHundredModules) {
    const fs::path many = Folder / "many";
    fs::create_directories(many);
    const std::vector<uint8_t> song = SongBytes("many", 1, false);
    for (int i = 0; i < 520; ++i) {
        WriteFile(many / ("song" + std::to_string(1000 + i) + ".mod"), song);
    }
    const ProgramRun run = RunHeadlessScript("state\nkey esc\n", Quoted(many / "*.MOD"));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 1u) << run.Output;
    EXPECT_EQ(Field(states[0], "playlist_count"), "500");
    EXPECT_EQ(Field(states[0], "playlist_index"), "1");
}

// A specification that finds nothing tells why in a message box; the program goes on without
// a module.
TEST_F(PlayListRun, ASpecificationThatFindsNothingSaysWhy) {
    struct Case {
        std::string FileSpec;
        std::string_view Message;
        std::string_view Other; // the message it must not be
    };
    const Case cases[] = {
        {Quoted(Folder / "*.xm"), " Error: File not found.", " Erorr: Path not found."},
        {Quoted(Folder / "missing" / "*"), " Erorr: Path not found.", " Error: File not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        const std::string shot = TestTempPath("message.png");
        const ProgramRun run = RunHeadlessScript(
            "screenshot " + shot + "\nkey enter\nwait 300\nstate\n" + "key esc\n", c.FileSpec);
        ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
        const std::vector<std::string> states = StateLines(run.Output);
        ASSERT_EQ(states.size(), 1u) << run.Output;
        EXPECT_EQ(Field(states[0], "playlist_count"), "0");
        EXPECT_EQ(Field(states[0], "module"), "\"\"");
        RgbImage image;
        ASSERT_TRUE(ReadRgbPng(shot, image));
        EXPECT_TRUE(ShowsBoxFor(image, c.Message));
        EXPECT_FALSE(ShowsBoxFor(image, c.Other));
    }
}

// "Load MOD" (F3 or the button) opens the file selector where the play list is; the module
// chosen there replaces the playing one without moving the play list, and Cancel leaves
// everything as it was.
TEST_F(PlayListRun, LoadModPicksAModuleThroughTheFileSelector) {
    const std::string selector = TestTempPath("selector.png");
    // The list: "../", "old.mod/", "a song.mod", "b.mod", "c.mod"; two rows down is the first
    // module.
    const ProgramRun run =
        RunHeadlessScript("key f3\nwait 4000\nkey down\nkey down\nwait 300\nscreenshot " +
                              selector + "\nkey enter\nwait 500\nstate\n" + ClickAt(LoadModAt) +
                              "wait 1500\nkey esc\nwait 500\n" + "state\nkey esc\n",
                          Quoted(Folder / "C.mod"));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    EXPECT_EQ(Field(states[0], "module"), "\"a song.MOD\"");
    EXPECT_EQ(Field(states[0], "title"), "\"first\"");
    EXPECT_EQ(Field(states[0], "playing"), "true");
    EXPECT_EQ(Field(states[0], "playlist_index"), "1");
    EXPECT_EQ(Field(states[0], "active_dialog"), "0");
    EXPECT_EQ(Field(states[1], "module"), "\"a song.MOD\"");
    EXPECT_EQ(Field(states[1], "playing"), "true");

    // The selector in the lower-left panel, with the view scrolled down to it (line 330 at the
    // top): its path line shows the chosen file's path in lower case.
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(selector, image));
    const uint8_t* pathLine = image.At(100, 520 + 30 - 330);
    const uint8_t* window = image.At(65, 520 + 150 - 330);
    EXPECT_FALSE(std::equal(pathLine, pathLine + 3, window));
}

// The position buttons move through the order list; pause halts and play resumes in place;
// stop stops; a Voice button silences its channel.
TEST_F(PlayListRun, TransportAndVoiceButtons) {
    const ProgramRun run =
        RunHeadlessScript(ClickAt(NextPositionAt) + ClickAt(NextPositionAt) + "state\n" +
                              ClickAt(PreviousPositionAt) + "state\n" + ClickAt(PauseAt) +
                              "state\n" + ClickAt(PlayAt) + "state\n" + ClickAt(StopAt) +
                              "state\n" + ClickAt(Voice1At) + "state\nkey esc\n",
                          Quoted(Folder / "C.mod"));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 6u) << run.Output;
    EXPECT_EQ(Field(states[0], "order"), "2");
    EXPECT_EQ(Field(states[1], "order"), "1");
    EXPECT_EQ(Field(states[2], "paused"), "true");
    EXPECT_EQ(Field(states[2], "playing"), "false");
    EXPECT_EQ(Field(states[3], "paused"), "false");
    EXPECT_EQ(Field(states[3], "playing"), "true");
    EXPECT_EQ(Field(states[3], "order"), "1"); // resumed where it was paused
    EXPECT_EQ(Field(states[4], "playing"), "false");
    EXPECT_EQ(Field(states[4], "paused"), "false");
    EXPECT_EQ(Field(states[5], "voices"), "[0,1,1,1]");
}

} // namespace
