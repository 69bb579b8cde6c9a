#include "platform/host/quit_signals.h"

#include "platform/host/display.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The exit status of a command a signal ended, less the signal's number.
constexpr int SignalStatusBase = 128;

std::atomic<int> LastQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The signal handler, and the watching thread's reaction: only lock-free atomics are stored,
// which is safe from a signal handler.
void RaiseQuit(int signal) {
    LastQuitSignal.store(signal, std::memory_order_relaxed);
    SignalQuit();
}

sigset_t QuitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void InstallQuitSignals() {
    struct sigaction action{};
    action.sa_handler = RaiseQuit;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a file read in progress finishes, the loops notice the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void WatchQuitSignals(std::string message, int graceMilliseconds) {
    // Blocked here, and so in every thread started later, the signals wait for sigwait: no
    // handler runs at a moment the job cannot see, and none cuts into a write.
    const sigset_t set = QuitSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, message = std::move(message), graceMilliseconds] {
        int signal = 0;
        while (sigwait(&set, &signal) != 0) {
        }
        RaiseQuit(signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(graceMilliseconds));
        // The job is stuck in a step that does not return (a write blocked on a pipe): end it
        // from here, straight through the kernel. Flushing a stream at the exit (as _exit does
        // under some tools) would wait for the lock the stuck write holds.
        [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, message.data(), message.size());
        syscall(SYS_exit_group, StoppedBySignalStatus());
    }).detach();
}

int StoppedBySignalStatus() {
    return SignalStatusBase + LastQuitSignal.load(std::memory_order_relaxed);
}
