#include "platform/quit_signals.h"

#include "platform/display.h"

#include <atomic>
#include <csignal>

#include <signal.h>

namespace {

// Written by the signal handlers and by the window back end, read by every waiting loop.
// A lock-free atomic is safe to store from a signal handler.
std::atomic<bool> QuitFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnQuitSignal(int) {
    QuitFlag.store(true, std::memory_order_relaxed);
}

} // namespace

bool QuitSignalled() {
    return QuitFlag.load(std::memory_order_relaxed);
}

void SignalQuit() {
    QuitFlag.store(true, std::memory_order_relaxed);
}

void ClearQuitSignal() {
    QuitFlag.store(false, std::memory_order_relaxed);
}

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a file read in progress finishes, the loops notice the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
