// Which interpreter the shell runs and where, and how it is started and waited for.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/host/shell_process.h"
#include "support/scoped_environment.h"
#include "support/temp_files.h"

namespace {

// A directory of the test's own holding executable files of the given names.
std::string ProgramFolder(const std::string& name, const std::vector<std::string>& programs) {
    // mkdir's result is not checked, so a folder of that name that already exists is used as it
    // stands.
    const std::string folder = TestTempPath(name);
    mkdir(folder.c_str(), 0755);
    for (const std::string& program : programs) {
        const std::string path = folder + "/" + program;
        // The temporary stream is closed at the end of this statement, so the file exists with its
        // single shebang line before chmod marks it executable.
        std::ofstream(path) << "#!/bin/sh\n";
        chmod(path.c_str(), 0755);
    }
    return folder;
}

// If the file can't be opened, nothing is inserted and the result is empty, so a command that
// never wrote its mark fails the comparison instead of crashing.
std::string ReadText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Comspec, Shell and Terminal are set as the variables of the same names; Chosen is what
// ChooseShell must return, and Arguments are compared only when it is true.
struct ChoiceCase {
    const char* What;
    bool OnTerminal;
    bool EmulatorOnPath; // x-terminal-emulator in a folder of PATH
    const char* Comspec; // nullptr: unset
    const char* Shell;
    const char* Terminal;
    bool Chosen;
    // "BIN/" stands for the folder on PATH.
    std::vector<std::string> Arguments;
};

// Read in order, the cases show the choice: COMSPEC, then SHELL, then /bin/sh; an empty value
// counts as unset. A bare name is looked up on PATH and kept bare if absent. Off a terminal,
// x-terminal-emulator comes before TERMINAL, and either gets "-e" and the shell.
const ChoiceCase ChoiceCases[] = {
    {"COMSPEC first", true, false, "/bin/comspec", "/bin/bash", nullptr, true, {"/bin/comspec"}},
    {"then SHELL", true, false, nullptr, "/usr/bin/zsh", nullptr, true, {"/usr/bin/zsh"}},
    {"empty is unset", true, false, "", nullptr, nullptr, true, {"/bin/sh"}},
    {"a bare name from PATH", true, false, "mysh", "/bin/bash", nullptr, true, {"BIN/mysh"}},
    {"a bare name not found stays bare", true, false, "nosh", "/bin/bash", nullptr, true, {"nosh"}},
    {"the terminal before any emulator",
     true,
     true,
     nullptr,
     "/bin/bash",
     "myterm",
     true,
     {"/bin/bash"}},
    {"no terminal: the desktop's emulator",
     false,
     true,
     nullptr,
     "/bin/bash",
     "myterm",
     true,
     {"BIN/x-terminal-emulator", "-e", "/bin/bash"}},
    {"then TERMINAL from PATH",
     false,
     false,
     "/bin/comspec",
     nullptr,
     "myterm",
     true,
     {"BIN/myterm", "-e", "/bin/comspec"}},
    {"TERMINAL as a path",
     false,
     false,
     nullptr,
     nullptr,
     "/opt/term",
     true,
     {"/opt/term", "-e", "/bin/sh"}},
    {"TERMINAL not found", false, false, nullptr, "/bin/bash", "noterm", false, {}},
    {"no emulator at all", false, false, nullptr, "/bin/bash", nullptr, false, {}},
    {"an empty TERMINAL", false, false, nullptr, "/bin/bash", "", false, {}},
};

TEST(ShellProcess, ChoosesTheInterpreterAndWhereItRuns) {
    // Both folders hold myterm and mysh, so only x-terminal-emulator differs between them.
    const std::string withEmulator =
        ProgramFolder("with", {"x-terminal-emulator", "myterm", "mysh"});
    const std::string withoutEmulator = ProgramFolder("without", {"myterm", "mysh"});
    for (const ChoiceCase& c : ChoiceCases) {
        SCOPED_TRACE(c.What);
        const std::string folder = c.EmulatorOnPath ? withEmulator : withoutEmulator;
        // PATH is just the one folder, so the bare names in the cases resolve only to the test's
        // own programs.
        const ScopedVariable path("PATH", folder);
        const ScopedVariable comspec("COMSPEC", c.Comspec);
        const ScopedVariable shell("SHELL", c.Shell);
        const ScopedVariable terminal("TERMINAL", c.Terminal);
        std::vector<std::string> expected = c.Arguments;
        for (std::string& argument : expected) {
            if (argument.starts_with("BIN/")) {
                // substr(3) keeps the slash, so with folder F, "BIN/mysh" becomes "F/mysh".
                argument = folder + argument.substr(3);
            }
        }

        ShellCommand command;
        // ASSERT ends the whole test at the first wrong choice, since later cases would report the
        // same cause.
        ASSERT_EQ(ChooseShell(c.OnTerminal, command), c.Chosen);
        if (c.Chosen) {
            EXPECT_EQ(command.Arguments, expected);
            EXPECT_EQ(command.OnTerminal, c.OnTerminal);
        }
    }
}

// Counts calls of the callback RunShellCommand makes while it waits.
int Passes = 0;
void CountPass() {
    ++Passes;
}

ShellCommand ShellScript(const std::string& script) {
    return ShellCommand{{"/bin/sh", "-c", script}, false};
}

// The sleep keeps the command running past the start. The mark is read only after the call
// returns, so it proves the call waited, and Passes shows the callback ran meanwhile.
TEST(ShellProcess, WaitsForTheCommandPumpingMeanwhile) {
    const std::string mark = TestTempPath("ran");
    Passes = 0;
    ASSERT_TRUE(RunShellCommand(ShellScript("sleep 0.2; echo done > " + mark), CountPass));
    EXPECT_EQ(ReadText(mark), "done\n") << "returned before the command ended";
    EXPECT_GT(Passes, 0);
}

TEST(ShellProcess, ACommandThatCannotStartIsReportedAtOnce) {
    // A missing file, a directory and a bare name that would be found on PATH must all be refused.
    for (const char* program : {"/nonexistent/shell", "/", "sh"}) {
        SCOPED_TRACE(program);
        EXPECT_FALSE(RunShellCommand(ShellCommand{{program}, false}, CountPass));
    }
    EXPECT_FALSE(RunShellCommand(ShellCommand{}, CountPass));
}

// A stopped command would otherwise keep the program waiting for good.
TEST(ShellProcess, ACommandThatStopsIsWokenAndWaitedFor) {
    const std::string mark = TestTempPath("woke");
    // The shell stops itself, and the echo runs only once it is continued, so the mark proves
    // RunShellCommand resumed it and waited for its end.
    ASSERT_TRUE(RunShellCommand(ShellScript("kill -STOP $$; echo woke > " + mark), CountPass));
    EXPECT_EQ(ReadText(mark), "woke\n");
}

int Interrupts = 0;
void CountInterrupt(int) {
    ++Interrupts;
}

// The shell leads a process group of its own and its interrupt key ends it as usual, while the
// program keeps its own handler; the program's open files are not handed down.
TEST(ShellProcess, TheShellHasItsOwnGroupSignalsAndFiles) {
    // No flags are set, so the counting handler gets SIGINT with the default semantics; the old
    // action is kept in before.
    struct sigaction counting{}, before{};
    counting.sa_handler = CountInterrupt;
    sigemptyset(&counting.sa_mask);
    sigaction(SIGINT, &counting, &before);
    // dup2 leaves the new descriptor without close-on-exec, so only RunShellCommand can keep
    // descriptor 50 from the shell.
    const int programFile = dup2(open("/dev/null", O_RDONLY), 50); // no close-on-exec
    ASSERT_EQ(programFile, 50);

    const std::string mark = TestTempPath("group");
    // Field 5 of /proc/PID/stat is the process group. The script then lists its open descriptors
    // and interrupts itself; "survived" is written only if the interrupt did not end it.
    const std::string script = "echo $$ $(cut -d' ' -f5 /proc/$$/stat) > " + mark +
                               "; ls /proc/$$/fd >> " + mark + "; kill -INT $$; echo survived >> " +
                               mark;
    const bool ran = RunShellCommand(ShellScript(script), CountPass);
    // Interrupts is reset after the run, so only the raise below is counted; it shows the counting
    // handler is still installed.
    Interrupts = 0;
    raise(SIGINT);
    // The handler and descriptor are restored before the ASSERT, which would otherwise return and
    // leave them in place for later tests.
    sigaction(SIGINT, &before, nullptr);
    close(programFile);
    ASSERT_TRUE(ran);

    std::istringstream lines(ReadText(mark));
    std::string pid, group;
    lines >> pid >> group;
    EXPECT_EQ(group, pid) << "the shell leads its own process group";
    std::vector<std::string> files;
    for (std::string file; lines >> file;) {
        files.push_back(file);
    }
    // An empty list would mean ls never ran, making the two checks below pass for nothing.
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(std::find(files.begin(), files.end(), "50"), files.end()) << "a file of the program";
    EXPECT_EQ(std::find(files.begin(), files.end(), "survived"), files.end())
        << "the interrupt was ignored in the shell";
    EXPECT_EQ(Interrupts, 1) << "the program's own handler is back";
}

} // namespace
