#pragma once
// The user's command interpreter, started from the program and waited for: on the terminal the
// program was started from, or, for a program started from a desktop menu, in the desktop's
// terminal emulator.

#include <string>
#include <vector>

struct ShellCommand {
    std::vector<std::string> Arguments; // the program to run first, then its arguments
    bool OnTerminal = false;            // it gets the foreground of the program's terminal
};

// Whether standard input is a terminal whose foreground the program has, so a shell can take it
// over for a while (a program started in the background has none to lend).
bool ProgramOwnsTerminal();

// The interpreter is $COMSPEC, else $SHELL, else /bin/sh (a bare name is looked up on PATH),
// run without arguments. On the program's terminal when onTerminal; otherwise inside
// x-terminal-emulator, else inside $TERMINAL, as "EMULATOR -e INTERPRETER". False when neither
// emulator is there: the interpreter has nowhere to run.
bool ChooseShell(bool onTerminal, ShellCommand& command);

// Starts the command in a process group of its own and waits for it to end, calling eachPass
// on every pass of the wait (which must not block for long). On the terminal the command has the
// foreground meanwhile, so its interrupt and quit keys reach it alone; afterwards the program
// takes the foreground and the terminal's modes back. A command that stops is woken, so the
// wait always ends with it. False, at once, when the command cannot be started.
bool RunShellCommand(const ShellCommand& command, void (*eachPass)());
