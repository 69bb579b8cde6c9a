/*
 * Keeps the one table of output routines that the engine calls through Hardware().
 * SetOutputHardware copies the table it is given, replaces each null entry with the matching
 * do-nothing routine from the default, and installs the copy, so every entry can be called without
 * a check. ResetOutputHardware puts the default back.
 */
#include "engine/output_hardware.h"

namespace {

// One empty routine per signature the table uses; the NothingFor overloads let each entry pick the
// one that matches its parameter type.
void Nothing() {}
void NothingFor(bool) {}
void NothingFor(PlayDevice) {}
void NothingFor(uint16_t) {}

// A machine without sound hardware: nothing to program, nothing to wait for.
constexpr OutputHardware NoHardware = {
    .HoldCpu = Nothing,
    .ReleaseCpu = Nothing,
    .StopDmaDevice = NothingFor,
    .WaitForBlockEnd = Nothing,
    .StopTimerDevice = Nothing,
    .SpeakerOff = Nothing,
    .SilenceFm = Nothing,
    .ResyncClock = Nothing,
    .SaveVectors = Nothing,
    .ResetDsp = Nothing,
    .StartDevice = NothingFor,
    .SetTimerDivisor = NothingFor,
    .EndOfInterrupt = Nothing,
    .EnableInterrupts = Nothing,
    .ChainTimer = Nothing,
    .BlockMixed = Nothing,
};

OutputHardware Installed = NoHardware;

// An entry that is already set is kept; only a null one takes the fallback.
template <typename Routine> void Fill(Routine& entry, Routine fallback) {
    if (entry == nullptr) {
        entry = fallback;
    }
}

} // namespace

void SetOutputHardware(const OutputHardware& hardware) {
    // Works on a copy, so the caller's table keeps its nulls and Installed changes only in the
    // single assignment at the end.
    OutputHardware table = hardware;
    Fill(table.HoldCpu, NoHardware.HoldCpu);
    Fill(table.ReleaseCpu, NoHardware.ReleaseCpu);
    Fill(table.StopDmaDevice, NoHardware.StopDmaDevice);
    Fill(table.WaitForBlockEnd, NoHardware.WaitForBlockEnd);
    Fill(table.StopTimerDevice, NoHardware.StopTimerDevice);
    Fill(table.SpeakerOff, NoHardware.SpeakerOff);
    Fill(table.SilenceFm, NoHardware.SilenceFm);
    Fill(table.ResyncClock, NoHardware.ResyncClock);
    Fill(table.SaveVectors, NoHardware.SaveVectors);
    Fill(table.ResetDsp, NoHardware.ResetDsp);
    Fill(table.StartDevice, NoHardware.StartDevice);
    Fill(table.SetTimerDivisor, NoHardware.SetTimerDivisor);
    Fill(table.EndOfInterrupt, NoHardware.EndOfInterrupt);
    Fill(table.EnableInterrupts, NoHardware.EnableInterrupts);
    Fill(table.ChainTimer, NoHardware.ChainTimer);
    Fill(table.BlockMixed, NoHardware.BlockMixed);
    Installed = table;
}

void ResetOutputHardware() {
    Installed = NoHardware;
}

const OutputHardware& Hardware() {
    return Installed;
}
