#include "platform/host/script_replay.h"

#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/audio_sink.h"
#include "platform/host/display.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

InputScript Script;
size_t NextCommand = 0;
// When the previous wait ended (or the replay began): each wait counts from there. Counting
// from the moment the replay noticed the end, not from the planned end, keeps every pause at
// least as long as written even when the program was busy.
uint64_t WaitStart = 0;
bool Replaying = false; // inside ReplayScriptStep: a handler that pumps must not re-enter
ScriptStateReporter StateReporter = nullptr;

// Runs one command; false when it cannot run yet and must be tried again on the next pass.
bool RunCommand(const ScriptCommand& command) {
    switch (command.Action) {
    case ScriptAction::Wait: {
        const uint64_t now = DisplayMicroseconds() / 1000;
        if (now < WaitStart + static_cast<uint64_t>(command.X)) {
            return false;
        }
        WaitStart = now;
        return true;
    }
    case ScriptAction::Move:
        MouseDriverMoveTo(command.X, command.Y);
        return true;
    case ScriptAction::Motion:
        MouseDriverMotion(command.X, command.Y);
        return true;
    case ScriptAction::Press:
    case ScriptAction::Release:
        MouseDriverButton(command.Button, command.Action == ScriptAction::Press);
        return true;
    case ScriptAction::Key:
        // Quirk: a full buffer holds the script back instead of losing the key, so that long
        // text reaches a program that reads it slowly.
        return PushKey(command.Key);
    case ScriptAction::Screenshot:
        if (!WriteScreenshotPng(command.Path)) {
            std::fprintf(stderr, "corvantinelle: script line %d: cannot write %s\n", command.Line,
                         command.Path.c_str());
        }
        return true;
    case ScriptAction::State:
        if (StateReporter != nullptr) {
            std::printf("%s\n", StateReporter().c_str());
            std::fflush(stdout); // a script's reader sees each line as it comes
        }
        return true;
    case ScriptAction::Quit:
        SignalQuit();
        return true;
    case ScriptAction::SoundDevice:
        AudioFaultsForTests.SoundDeviceGone.store(command.X != 0, std::memory_order_relaxed);
        return true;
    }
    return true;
}

} // namespace

void StartScriptReplay(InputScript script) {
    Script = std::move(script);
    NextCommand = 0;
    WaitStart = DisplayMicroseconds() / 1000;
}

void StopScriptReplay() {
    Script = InputScript{};
    NextCommand = 0;
}

void ReplayScriptStep() {
    if (Replaying) {
        return;
    }
    Replaying = true;
    while (NextCommand < Script.Commands.size() && RunCommand(Script.Commands[NextCommand])) {
        ++NextCommand;
    }
    Replaying = false;
}

bool ScriptReplayPending() {
    return NextCommand < Script.Commands.size();
}

void SetScriptStateReporter(ScriptStateReporter reporter) {
    StateReporter = reporter;
}

} // namespace platform
