#pragma once
// SIGINT and SIGTERM from the terminal or the system end the program in order, as Esc does.

#include <cstdint>

// How system calls under way fare when a signal comes: playback lets them finish (a file read
// in progress completes, the loops notice the flag); a render lets them fail, so that a write
// blocked on a full pipe ends as well.
enum class SignalCalls : uint8_t { Restart, Interrupt };

// Installs handlers that only raise the quit flag that QuitSignalled() reports and remember the
// signal; the main loop and every key wait see it on their next pass. Call once at start-up.
void InstallQuitSignals(SignalCalls calls = SignalCalls::Restart);

// The signal that asked the program to end, 0 when none did.
int QuitSignalNumber();

// The exit status of a job a signal stopped before it was done, as a shell reports a command
// that signal ended: 128 + its number (130 for SIGINT, 143 for SIGTERM).
int StoppedBySignalStatus();
