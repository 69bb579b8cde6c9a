#pragma once
// The machine thread: it runs the emulated machine in real time, in steps of about a
// millisecond of emulated time, serves its interrupts (the program's sound handlers run on it)
// and sends what the outputs make to an audio sink. The sink's consumption paces it: it keeps
// MachineQueueTargetMs of sound queued in the sink, so emulated time follows the sound
// device's clock (the monotonic clock for the null and WAV sinks). Once that much is queued it
// sleeps until MachineRefillMs more have played, so the queue holds between the target less
// MachineRefillMs and the target.
//
// The CPU lock is held only while the machine runs (inside AdvanceMachine); turning the
// record into sound happens outside it.
//
// Called from the main thread, after the machine has been configured (ConfigureMachine) and
// while nothing else advances it.

#include <string>

#include "platform/host/audio_sink.h"

constexpr uint32_t MachineStepMicroseconds = 1000;
constexpr uint32_t MachineQueueTargetMs = 40;
constexpr uint32_t MachineRefillMs = 5;

// Takes over an open sink and starts the thread; the machine is then driven by it
// (SetMachineThreadDriven). False, leaving the sink closed, when a thread runs already or the
// sink's rate cannot be served.
bool StartMachineThread(AudioSink&& sink);

// Stops and joins the thread, hands the machine back to its caller and closes the sink (a WAV
// file is completed). False when the sink reports a failure (error says what). Does nothing
// when no thread runs.
bool StopMachineThread(std::string& error);

bool MachineThreadRunning();
