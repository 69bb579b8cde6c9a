#pragma once
// An output hardware table that writes down every routine the engine calls, in order, so
// tests can see the order of the hardware steps and where the engine holds the CPU.

#include <string>
#include <vector>

// Installs the recording table and clears the record. Each call is recorded as its name and
// arguments ("StartDevice 5", "StopDmaDevice mixer", "SetTimerDivisor 66"); HoldCpu and
// ReleaseCpu are recorded too. A waiting routine called while the CPU is held, a hold inside a
// hold or a release without one is recorded with " !" appended, so it shows in any comparison.
void InstallRecordingHardware();
std::vector<std::string>& RecordedHardwareCalls();

// The player, the voices, the sound block, the card and the module back to their start values
// and the default (silent) hardware table.
void ResetEngineForTest();
