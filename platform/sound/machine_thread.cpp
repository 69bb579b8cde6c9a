#include "platform/sound/machine_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <thread>

#include "platform/machine/machine_control.h"
#include "platform/sound/machine_sound.h"

namespace {

// Owned by the main thread while no machine thread runs, by the machine thread while it runs
// (handed over by starting and joining it).
AudioSink Sink;
MachineSound Sound;
std::thread Thread;

// Written by the main thread, read by the machine thread.
std::mutex StopMutex;
std::condition_variable StopSignal;
bool StopWanted = false;

bool Stopping() {
    const std::lock_guard<std::mutex> hold(StopMutex);
    return StopWanted;
}

// Sleeps, waking at once when a stop is asked for; false then.
bool IdleUnlessStopped(std::chrono::microseconds time) {
    std::unique_lock<std::mutex> wait(StopMutex);
    return !StopSignal.wait_for(wait, time, [] { return StopWanted; });
}

void RunMachine() {
    const uint64_t target = uint64_t{Sink.Rate} * MachineQueueTargetMs / 1000;
    while (!Stopping()) {
        const uint64_t queued = QueuedAudioFrames(Sink);
        if (queued >= target) {
            // Full: sleep until MachineRefillMs have played below the target, then make them
            // in one go (waking for every step would cost more than the steps).
            const uint64_t excess = (queued - target) * 1'000'000 / Sink.Rate;
            if (!IdleUnlessStopped(std::chrono::microseconds(excess + MachineRefillMs * 1000))) {
                break;
            }
            continue;
        }
        // Every event up to the step's end is recorded once the machine has run there; the
        // foreground may move time on in between, never back.
        const uint64_t stepEnd = MachineTime() + uint64_t{MachineStepMicroseconds} * 1000;
        AdvanceMachine(MachineStepMicroseconds);
        PlayMachineSound(Sound, stepEnd, Sink);
    }
    LeaveAudioSinkThread();
}

// Any end of the program (std::exit from a fatal path deep in the program included) stops the
// thread first: a joinable std::thread destroyed at exit would end the program with
// std::terminate, and the sink (a recording) would not be completed.
bool StopsAtExit = false;

void StopAtExit() {
    if (Thread.joinable() && Thread.get_id() != std::this_thread::get_id()) {
        std::string ignored;
        StopMachineThread(ignored);
    }
}

} // namespace

bool StartMachineThread(AudioSink&& sink) {
    if (!StopsAtExit) {
        StopsAtExit = std::atexit(StopAtExit) == 0;
    }
    if (Thread.joinable()) {
        std::string ignored;
        CloseAudioSink(sink, ignored);
        return false;
    }
    Sink = std::move(sink);
    sink = AudioSink{};
    if (!BeginMachineSound(Sound, Sink.Rate)) {
        std::string ignored;
        CloseAudioSink(Sink, ignored);
        return false;
    }
    {
        const std::lock_guard<std::mutex> hold(StopMutex);
        StopWanted = false;
    }
    SetMachineThreadDriven(true);
    Thread = std::thread(RunMachine);
    pthread_setname_np(Thread.native_handle(), "machine"); // for profilers and benchmarks
    return true;
}

bool StopMachineThread(std::string& error) {
    if (!Thread.joinable()) {
        return true;
    }
    {
        const std::lock_guard<std::mutex> hold(StopMutex);
        StopWanted = true;
    }
    StopSignal.notify_all();
    Thread.join();
    SetMachineThreadDriven(false);
    const bool closed = CloseAudioSink(Sink, error);
    Sound = MachineSound{};
    return closed;
}

bool MachineThreadRunning() {
    return Thread.joinable();
}
