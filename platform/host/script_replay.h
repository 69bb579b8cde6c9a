#pragma once
// Replays an input script in real time from the pump.

#include "platform/host/input_script.h"

namespace platform {

// Starts replaying; the first wait counts from now. Replaces any script being replayed.
void StartScriptReplay(InputScript script);
void StopScriptReplay();

// Runs the script's commands in order until it reaches a wait whose time has not come. Called
// by the pump on the main thread; the mouse handler runs from inside it.
void ReplayScriptStep();

// True while commands remain to be replayed.
bool ScriptReplayPending();

// What the `state` command prints: one line the program makes of its own state. Without one
// set, `state` prints nothing.
using ScriptStateReporter = std::string (*)();
void SetScriptStateReporter(ScriptStateReporter reporter);

} // namespace platform
