/*
 * Switches standard input between the terminal modes it had and a key mode that never waits, and
 * reads keys while in that mode. EnterKeyMode saves the modes once into SavedModes. ModesSaved
 * then decides whether RestoreTerminalModes does anything and whether WaitAndReadKeys reads or
 * only sleeps. The first successful entry registers the restore with atexit.
 */
#include "platform/host/terminal.h"

#include <cstdlib>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The modes found before EnterKeyMode changed them; valid while ModesSaved.
termios SavedModes{};
bool ModesSaved = false;
// The modes are also put back when the program leaves through exit() from anywhere.
bool ExitHookInstalled = false;

} // namespace

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

bool StandardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

bool EnterKeyMode() {
    // Entering twice returns true without calling tcgetattr again, which would overwrite
    // SavedModes with the key mode itself; a failed tcgetattr returns false.
    if (ModesSaved || !StandardInputIsTerminal() || tcgetattr(STDIN_FILENO, &SavedModes) != 0) {
        return ModesSaved;
    }
    termios keys = SavedModes;
    keys.c_lflag &= ~tcflag_t(ICANON | ECHO);
    keys.c_iflag &= ~tcflag_t(IXON | ICRNL);
    // With VMIN and VTIME both 0, read returns at once with whatever bytes are there, possibly
    // none.
    keys.c_cc[VMIN] = 0;
    keys.c_cc[VTIME] = 0;
    keys.c_cc[VSUSP] = _POSIX_VDISABLE;
    // TCSAFLUSH drops input typed before the switch.
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &keys) != 0) {
        return false;
    }
    ModesSaved = true;
    if (!ExitHookInstalled) {
        ExitHookInstalled = std::atexit(RestoreTerminalModes) == 0;
    }
    return true;
}

void RestoreTerminalModes() {
    if (!ModesSaved) {
        return;
    }
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedModes);
    // Cleared so that a later call, such as the atexit one after an explicit restore, does
    // nothing.
    ModesSaved = false;
}

uint16_t TerminalColumns() {
    winsize size{};
    return ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

size_t WaitAndReadKeys(int milliseconds, uint8_t* buffer, size_t capacity) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (!ModesSaved) {
        // A poll on no descriptors only sleeps for the timeout.
        poll(nullptr, 0, milliseconds);
        return 0;
    }
    // A timeout, an error or an event other than readable counts as no keys.
    if (poll(&input, 1, milliseconds) <= 0 || (input.revents & POLLIN) == 0) {
        return 0;
    }
    const ssize_t got = read(STDIN_FILENO, buffer, capacity);
    return got > 0 ? size_t(got) : 0;
}
