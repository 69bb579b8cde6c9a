#pragma once
// What the program's standard streams are connected to, and the terminal's key mode for
// playing from a terminal without a window.

#include <cstddef>
#include <cstdint>

// Whether standard error is a terminal, where a line may be rewritten in place (progress).
bool StandardErrorIsTerminal();
// Whether standard input is a terminal the user types into.
bool StandardInputIsTerminal();

// Puts standard input into key-by-key mode: no echo, no line editing, reads that never wait.
// Ctrl-C still raises SIGINT (the program's quit signal); Ctrl-Z is switched off, since a
// stopped player would leave the terminal in this mode. False when standard input is no
// terminal or its modes cannot be set. RestoreTerminalModes puts back what was there; it is
// safe to call when nothing was changed, and more than once.
bool EnterKeyMode();
void RestoreTerminalModes();

// The width of the terminal on standard error in columns; 0 when it is unknown.
uint16_t TerminalColumns();

// Waits until standard input has bytes to read, for at most `milliseconds`; then reads what is
// there into `buffer` (at most `capacity` bytes). Returns the count, 0 when nothing came.
// Without key mode it only waits.
size_t WaitAndReadKeys(int milliseconds, uint8_t* buffer, size_t capacity);
