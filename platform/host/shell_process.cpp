#include "platform/host/shell_process.h"

#include "platform/dos/dos_paths.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr const char* FallbackShell = "/bin/sh";
constexpr const char* DesktopTerminal = "x-terminal-emulator";
constexpr const char* CommandOption = "-e";
constexpr int ExecFailedStatus = 127;

// While a shell has the terminal, its interrupt and quit keys are its own business, and the
// program takes the terminal back from the background when the shell ends (which a background
// process may only do while it ignores SIGTTOU). The shell gets the system's defaults for them.
constexpr std::array<int, 3> TerminalSignals{SIGINT, SIGQUIT, SIGTTOU};
using SavedActions = std::array<struct sigaction, TerminalSignals.size()>;

// An unset and an empty variable are the same: nothing named.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// A name with a slash is a path already; a bare one is looked up as a shell would. Empty when
// there is nothing by that name.
std::string ResolveProgram(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    return name.find('/') != std::string_view::npos ? std::string(name)
                                                    : SearchExecutablePath(name);
}

std::string InterpreterPath() {
    for (const char* variable : {"COMSPEC", "SHELL"}) {
        if (const std::string_view name = Variable(variable); !name.empty()) {
            // A name not found on PATH is kept bare, so that it fails to start and the user is
            // told, rather than the next variable's interpreter running instead.
            const std::string path = ResolveProgram(name);
            return path.empty() ? std::string(name) : path;
        }
    }
    return FallbackShell;
}

void IgnoreTerminalSignals(SavedActions& saved) {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < TerminalSignals.size(); ++i) {
        sigaction(TerminalSignals[i], &ignore, &saved[i]);
    }
}

void RestoreSignals(const SavedActions& saved) {
    for (size_t i = 0; i < TerminalSignals.size(); ++i) {
        sigaction(TerminalSignals[i], &saved[i], nullptr);
    }
}

// The child between fork and exec: only calls that are safe in the copy of a threaded process.
// When exec fails, its error goes down the report pipe, which exec closes when it succeeds.
[[noreturn]] void ExecChild(char* const* arguments, bool onTerminal, int reportPipe) {
    setpgid(0, 0);
    if (onTerminal) {
        tcsetpgrp(STDIN_FILENO, getpid());
    }
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : TerminalSignals) {
        sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The program's open files (the sound device, the display, the instance lock) are neither
    // the shell's nor those of what it leaves running in the background.
    close_range(STDERR_FILENO + 1, ~0u, CLOSE_RANGE_CLOEXEC);
    execv(arguments[0], arguments);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(reportPipe, &error, sizeof error);
    _exit(ExecFailedStatus);
}

// True when the child reached exec: the pipe closed without a word.
bool ExecSucceeded(int reportPipe) {
    int error = 0;
    ssize_t got = 0;
    do {
        got = read(reportPipe, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == 0;
}

void WaitForChild(pid_t child, bool onTerminal, void (*eachPass)()) {
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (result == child && WIFSTOPPED(status)) {
            // A stopped shell would keep the program waiting with the terminal nobody's.
            if (onTerminal) {
                tcsetpgrp(STDIN_FILENO, child);
            }
            kill(-child, SIGCONT);
            kill(child, SIGCONT); // also when it left its group
        } else if (result == child || (result < 0 && errno != EINTR)) {
            return;
        }
        eachPass();
    }
}

} // namespace

bool ProgramOwnsTerminal() {
    return isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

bool ChooseShell(bool onTerminal, ShellCommand& command) {
    const std::string interpreter = InterpreterPath();
    if (onTerminal) {
        command = ShellCommand{{interpreter}, true};
        return true;
    }
    std::string emulator = SearchExecutablePath(DesktopTerminal);
    if (emulator.empty()) {
        emulator = ResolveProgram(Variable("TERMINAL"));
    }
    if (emulator.empty()) {
        return false;
    }
    command = ShellCommand{{emulator, CommandOption, interpreter}, false};
    return true;
}

bool RunShellCommand(const ShellCommand& command, void (*eachPass)()) {
    // A bare name is one that was not found on PATH.
    if (command.Arguments.empty() || command.Arguments[0].find('/') == std::string::npos) {
        return false;
    }
    std::vector<char*> arguments;
    for (const std::string& argument : command.Arguments) {
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    termios modes{};
    const bool modesKept = command.OnTerminal && tcgetattr(STDIN_FILENO, &modes) == 0;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    SavedActions saved{};
    IgnoreTerminalSignals(saved);
    const pid_t child = fork();
    if (child == 0) {
        ExecChild(arguments.data(), command.OnTerminal, report[1]);
    }
    close(report[1]);
    bool started = false;
    if (child > 0) {
        // Both sides set the group and the foreground, so neither waits for the other.
        setpgid(child, child);
        if (command.OnTerminal) {
            tcsetpgrp(STDIN_FILENO, child);
        }
        started = ExecSucceeded(report[0]);
        WaitForChild(child, command.OnTerminal, eachPass);
    }
    close(report[0]);
    if (command.OnTerminal) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        if (modesKept) {
            tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
        }
    }
    RestoreSignals(saved);
    return started;
}
