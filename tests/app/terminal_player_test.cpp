// Playing from a terminal (`--video none`) as a person does: the status line, the keys, the
// terminal as it was before once the program has ended; and without a terminal, the play list
// played to its end.

#include <gtest/gtest.h>

#include <string>
#include <termios.h>

#include "support/program_runner.h"
#include "support/song_fixture.h"
#include "support/temp_files.h"
#include "support/terminal_session.h"

namespace {

constexpr size_t NotFound = std::string::npos;

// A song of three positions of about 7.7 s each: it plays on while a session types.
std::string LongSong(const std::string& name) {
    return WriteTempFile(name, BuildModFile(PlainSong(3)));
}

// A song whose first row breaks out of the last position, so it ends after one row.
std::string ShortSong(const std::string& name) {
    ModFile module = PlainSong(1);
    CellAt(module, 0, 0, 0) = {.Command = 0xB, .Param = 1};
    return WriteTempFile(name, BuildModFile(module));
}

// A song whose sample data is cut short: a defective module.
std::string DefectiveSong(const std::string& name) {
    std::vector<uint8_t> bytes = BuildModFile(PlainSong(3));
    bytes.resize(bytes.size() - 300);
    return WriteTempFile(name, bytes);
}

// Whether the terminal echoes and edits lines, as a shell leaves it for a program.
bool LineMode(const TerminalSession& session) {
    termios modes{};
    EXPECT_TRUE(session.Modes(modes));
    return (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0;
}

// The program ends with status 0 and leaves the terminal's modes as it found them.
void ExpectOrderlyEnd(TerminalSession& session) {
    EXPECT_EQ(session.WaitForEnd(), 0) << session.Output();
    EXPECT_TRUE(LineMode(session));
}

// Types `keys` and reads until `text` shows in what the program writes after them.
void TypeAndExpect(TerminalSession& session, std::string_view keys, std::string_view text) {
    const size_t from = session.Output().size();
    session.Type(keys);
    EXPECT_NE(session.ReadUntil(text, from), NotFound)
        << "after " << testing::PrintToString(std::string(keys)) << ":\n"
        << session.Output();
}

// The mixing rate of the status line that ends last before `end`; 0 when none does.
int RateBefore(const std::string& output, size_t end) {
    const size_t hz = output.rfind(" Hz", end);
    if (hz == NotFound) {
        return 0;
    }
    const size_t digits = output.find_last_not_of("0123456789", hz - 1) + 1;
    return std::stoi("0" + output.substr(digits, hz - digits));
}

// Types `key` and reads status lines until one shows a rate `higher` (or lower) than the one
// before.
void ExpectRateMoves(TerminalSession& session, std::string_view key, bool higher) {
    const int before = RateBefore(session.Output(), session.Output().size());
    ASSERT_GT(before, 0) << session.Output();
    session.Type(key);
    size_t from = session.Output().size();
    // A bound against hanging: some hundred status lines, each a fraction of a second apart.
    for (int line = 0; line < 400; ++line) {
        const size_t hz = session.ReadUntil(" Hz", from);
        ASSERT_NE(hz, NotFound) << session.Output();
        const int rate = RateBefore(session.Output(), hz + 1);
        if (higher ? rate > before : rate < before) {
            return;
        }
        from = hz + 1;
    }
    ADD_FAILURE() << "the rate stayed at " << before << " after "
                  << testing::PrintToString(std::string(key));
}

TEST(TerminalPlayer, StatusLineAndKeysOnTheTerminal) {
    TerminalSession session("--video none --audio null " + LongSong("a.mod") + " " +
                                DefectiveSong("b.mod") + " " + LongSong("c.mod"),
                            "");
    ASSERT_TRUE(session.Started());
    ASSERT_NE(session.ReadUntil("a.mod  pos 00/03 pat 00 row "), NotFound) << session.Output();
    ASSERT_NE(session.ReadUntil("PC Speaker"), NotFound) << session.Output();
    EXPECT_FALSE(LineMode(session));

    // Key 2 is the second channel of the screen order: the fourth column of the patterns.
    TypeAndExpect(session, "2", "voices 1-34");
    TypeAndExpect(session, "\x1b[C", "a.mod  pos 01/03 pat 01");
    TypeAndExpect(session, "\x1b[6~", "a.mod  pos 02/03 pat 02");
    TypeAndExpect(session, "\x1b[D", "a.mod  pos 01/03 pat 01");
    // The defective second module is skipped without a question.
    TypeAndExpect(session, "n", "b.mod: the module does not load; skipped");
    EXPECT_NE(session.ReadUntil("c.mod  pos 00/03"), NotFound) << session.Output();
    TypeAndExpect(session, "p", "a.mod  pos 00/03");
    ExpectRateMoves(session, "+", true);
    ExpectRateMoves(session, "-", false);
    // Each module starts with all voices on.
    TypeAndExpect(session, " ", "voices 1234  paused");
    TypeAndExpect(session, "2", "voices 1-34  paused");
    session.Type("q");
    ExpectOrderlyEnd(session);
}

TEST(TerminalPlayer, InterruptKeyEndsInOrder) {
    TerminalSession session("--video none --audio null " + LongSong("a.mod"), "");
    ASSERT_TRUE(session.Started());
    ASSERT_NE(session.ReadUntil("a.mod  pos 00/03"), NotFound) << session.Output();
    EXPECT_FALSE(LineMode(session));
    session.Type("\x03");
    ExpectOrderlyEnd(session);
}

TEST(TerminalPlayer, EndOfTheListEndsTheSession) {
    TerminalSession session("--video none --audio null " + ShortSong("a.mod"), "");
    ASSERT_TRUE(session.Started());
    ExpectOrderlyEnd(session);
}

// Without a terminal there is nothing to type or to redraw: the list plays to its end, and a
// specification that finds nothing and a module that does not load are told on standard error.
TEST(TerminalPlayer, WithoutATerminalPlaysTheListToItsEnd) {
    const std::string missing = TestTempPath("missing.mod");
    const ProgramRun run = RunProgramWith("--video none --audio null " + ShortSong("a.mod") + " " +
                                          missing + " " + DefectiveSong("b.mod") + " " +
                                          ShortSong("c.mod") + " " + ShortSong("d.mod"));
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_NE(run.Errors.find(missing + ": Error: File not found."), NotFound) << run.Errors;
    EXPECT_NE(run.Errors.find("b.mod: the module does not load; skipped\n"), NotFound)
        << run.Errors;
    // Neither status lines nor the codes that draw them.
    EXPECT_EQ(run.Errors.find(" pos "), NotFound) << run.Errors;
    EXPECT_EQ(run.Errors.find('\x1b'), NotFound) << run.Errors;
}

} // namespace
