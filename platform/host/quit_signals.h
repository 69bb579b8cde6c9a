#pragma once
// SIGINT and SIGTERM from the terminal or the system end the program in order, as Esc does.

#include <string>

// Installs handlers that only raise the quit flag that QuitSignalled() reports and remember the
// signal; the main loop and every key wait see it on their next pass. Call once at start-up.
void InstallQuitSignals();

// For a job that checks the quit flag between steps but may block inside one (a render writing
// to a pipe that nobody reads any more): the two signals go to a thread of their own, which
// raises the flag and remembers the signal, and, when the program is still running
// `graceMilliseconds` later, prints `message` on standard error and ends it with
// StoppedBySignalStatus(). Call at start-up, before any other thread is started.
void WatchQuitSignals(std::string message, int graceMilliseconds);

// The exit status of a job a signal stopped before it was done, as a shell reports a command
// that signal ended: 128 + its number (130 for SIGINT, 143 for SIGTERM).
int StoppedBySignalStatus();
