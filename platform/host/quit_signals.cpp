#include "platform/host/quit_signals.h"

#include "platform/host/display.h"

#include <csignal>

#include <signal.h>

namespace {

// SignalQuit only stores a lock-free atomic, which is safe from a signal handler.
void OnQuitSignal(int) {
    SignalQuit();
}

} // namespace

void InstallQuitSignals() {
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a file read in progress finishes, the loops notice the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
