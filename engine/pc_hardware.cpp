#include "engine/pc_hardware.h"

#include "engine/dma_outputs.h"
#include "engine/output_hardware.h"
#include "engine/player_state.h"
#include "engine/sound_blaster_io.h"
#include "engine/sound_block.h"
#include "engine/timer_outputs.h"
#include "modules/sound_blaster_config.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint8_t TimerVector = 8;

// The host bytes of the whole sound block, whichever area comes first.
uint8_t* SoundBlockBytesStart() {
    return SoundBlock.OutputAreaFirst ? SoundBlock.OutputArea
                                      : reinterpret_cast<uint8_t*>(SoundBlock.MixBuffer);
}

void SaveVectors() {
    SavedTimerVector = GetInterruptVector(TimerVector);
    if (SbConfig.IrqCode != 0) {
        SavedCardVector = GetInterruptVector(uint8_t(SbConfig.IrqCode + 8));
    }
}

// Returns once BlockParity has changed. Halting lets the machine serve the interrupts that
// bring the block end without this thread holding the CPU.
// Quirk: bounded by BlockEndWaitMicroseconds of real time, so a block end that never comes
// holds the program up for a moment at most.
void WaitForBlockEnd() {
    const uint8_t parity = Player.BlockParity.load();
    HaltUntil([parity] { return Player.BlockParity.load() != parity; }, BlockEndWaitMicroseconds);
}

void ResetDspForOutput() {
    DspReset();
}

void StartDevice(PlayDevice device) {
    if (DeviceForm(device).Dma) {
        StartDmaDevice(device);
    } else {
        StartTimerDevice(device);
    }
}

constexpr OutputHardware PcHardware = {
    .HoldCpu = DisableInterrupts,
    .ReleaseCpu = EnableInterrupts,
    .StopDmaDevice = StopDmaDevice,
    .WaitForBlockEnd = WaitForBlockEnd,
    .StopTimerDevice = StopTimerDevice,
    .SpeakerOff = SpeakerOff,
    .SilenceFm = SilenceFm,
    .ResyncClock = ResyncClock,
    .SaveVectors = SaveVectors,
    .ResetDsp = ResetDspForOutput,
    .StartDevice = StartDevice,
    .SetTimerDivisor = SetTimerDivisor,
    .EndOfInterrupt = SendEndOfInterrupt,
    // Inside a handler this only sets its interrupt flag: the block end may then be interrupted.
    .EnableInterrupts = EnableInterrupts,
    .ChainTimer = ChainTimer,
    .BlockMixed = CatchUpWithRealTime,
};

} // namespace

void InstallPcHardware() {
    MapDmaMemory(SoundBlock.Address, SoundBlockBytesStart(), SoundBlockBytes);
    SaveVectors();
    SetOutputHardware(PcHardware);
}

void RemovePcHardware() {
    ResetOutputHardware();
    MapDmaMemory(SoundBlock.Address, nullptr, 0);
}
