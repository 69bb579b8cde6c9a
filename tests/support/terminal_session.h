#pragma once
// The built program on a pseudo-terminal of its own, as a person starts it from a terminal
// window: the test types into the terminal and reads all that the program, and whatever it
// starts there, write to it.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>

class TerminalSession {
public:
    // Starts the program with the arguments and environment as RunProgramWith takes them; the
    // terminal is its standard input, output and error, and it is the terminal's foreground.
    TerminalSession(const std::string& arguments, const std::string& environment);
    // Ends a program still running (a failed test), so that nothing outlives the test.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool Started() const { return pid_ > 0; }
    // Everything read from the terminal so far.
    const std::string& Output() const { return output_; }

    // Reads until `text` shows in the output at or after `from`; its position, or npos when the
    // terminal closed or `seconds` passed first (a bound against hanging, not a timing check).
    size_t ReadUntil(std::string_view text, size_t from = 0, int seconds = 60);
    // Writes keys as typed on the terminal.
    void Type(std::string_view keys);
    // Reads to the end and returns the program's exit status; -1 when it did not exit normally
    // or was still running after `seconds` (it is killed then).
    int WaitForEnd(int seconds = 120);
    // The terminal's modes as the program sees them (also after it has ended); false when they
    // cannot be read.
    bool Modes(termios& modes) const;

private:
    // Reads what is there within `milliseconds`; false once the terminal has closed.
    bool ReadSome(int milliseconds);

    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
};
