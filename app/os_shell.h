#pragma once
// The "OS Shell" button and the S key: the user's command interpreter runs on the terminal (or
// in the desktop's terminal emulator) while the music plays on; the screen comes back when it
// ends.

#include <cstdint>

// Below this, the shell is refused (NotEnoughMemoryMessage).
constexpr uint32_t ShellMemoryNeeded = 50000;

constexpr const char* TypeExitToReturnLine = "Type EXIT to go back to Corvantinelle";
constexpr const char* NoTerminalMessage = "Sorry, no terminal for the shell.";
constexpr const char* ShellNotStartedMessage = "Sorry, the shell did not start.";

// The screen fades out and gives way to the text screen, the song is kept from ending, the
// interpreter runs until the user leaves it, and then the main screen (or the full-screen
// picture) and the pointer come back as they were. Keys typed into the window meanwhile are
// dropped; Ctrl-C on the terminal is the interpreter's alone, while a window closed (or SIGTERM)
// meanwhile ends the program once the interpreter has ended. When the interpreter cannot run,
// the screen comes back at once and a message says why.
void RunShell();
