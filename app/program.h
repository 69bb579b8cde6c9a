#pragma once
// The program's life: start-up in a fixed order, the foreground loop, and the orderly exit.

#include <string>

#include "app/options.h"

// Program-level state, cleared at start-up.
struct ProgramState {
    bool QuitRequested = false;  // set by Esc; the loop ends after the pass that set it
    bool ModuleLoaded = false;   // a module is in memory and must be released
    bool LoadFailed = false;     // the last load attempt was refused
    std::string CurrentFileName; // name and extension of the module last loaded
};

extern ProgramState Program;

// Runs the whole program on the given command line; returns the exit status (0 on every
// orderly end, 1 when the display cannot be opened).
int RunProgram(const ProgramOptions& options);

// One display update of the foreground loop, and the one used while the full-screen picture
// shows instead of the main screen.
void RunFrame();
void RunBigPsycoFrame();
// Acts on at most one waiting key; returns at once when none is waiting.
void HandleKey();
// Acts on the pending mouse event, if any.
void HandleMouse();
