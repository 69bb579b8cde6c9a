#include "support/terminal_session.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

int RemainingMilliseconds(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

TerminalSession::TerminalSession(const std::string& arguments, const std::string& environment) {
    // Built before the fork: the child only execs. The command starts with assignments, which
    // env carries over the exec.
    const std::string command = "exec env " + ProgramCommand(CORV_PROGRAM, arguments, environment);
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) {
        close(master_);
    }
}

bool TerminalSession::ReadSome(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) {
        return false; // EIO: every process on the terminal has gone
    }
    output_.append(buffer, static_cast<size_t>(got));
    return true;
}

size_t TerminalSession::ReadUntil(std::string_view text, size_t from, int seconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (const size_t at = output_.find(text, from); at != std::string::npos) {
            return at;
        }
        const int left = RemainingMilliseconds(deadline);
        if (left == 0 || !ReadSome(left)) {
            return std::string::npos;
        }
    }
}

void TerminalSession::Type(std::string_view keys) {
    while (!keys.empty()) {
        const ssize_t written = write(master_, keys.data(), keys.size());
        if (written <= 0) {
            return;
        }
        keys.remove_prefix(static_cast<size_t>(written));
    }
}

bool TerminalSession::Modes(termios& modes) const {
    // On the controller side of a pseudo-terminal the mode requests reach the program's side.
    return master_ >= 0 && tcgetattr(master_, &modes) == 0;
}

int TerminalSession::WaitForEnd(int seconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    bool closed = false;
    while (!closed && RemainingMilliseconds(deadline) > 0) {
        closed = !ReadSome(RemainingMilliseconds(deadline));
    }
    // The terminal closes as the program exits; only then is waiting for it safe.
    int status = 0;
    if (waitpid(pid_, &status, closed ? 0 : WNOHANG) != pid_) {
        return -1; // still running: the destructor ends it
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
