#include "platform/host/quit_signals.h"

#include "platform/host/display.h"

#include <atomic>
#include <cstdint>

#include <signal.h>

namespace {

// The exit status of a command a signal ended, less the signal's number.
constexpr int SignalStatusBase = 128;

std::atomic<int> LastQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Only lock-free atomics are stored, which is safe from a signal handler.
void OnQuitSignal(int signal) {
    LastQuitSignal.store(signal, std::memory_order_relaxed);
    SignalQuit();
}

} // namespace

void InstallQuitSignals(SignalCalls calls) {
    struct sigaction action{};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = calls == SignalCalls::Restart ? SA_RESTART : 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignalNumber() {
    return LastQuitSignal.load(std::memory_order_relaxed);
}

int StoppedBySignalStatus() {
    return SignalStatusBase + QuitSignalNumber();
}
