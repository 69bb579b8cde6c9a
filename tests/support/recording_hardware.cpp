/*
 * Replaces the engine's output hardware table with entries that only append their names to a
 * shared list. A flag tracks whether the CPU is held, so holds, releases and waits in the wrong
 * state are marked. The file also resets the engine's globals between tests.
 */
#include "support/recording_hardware.h"

#include <memory>

#include "engine/output_hardware.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/mod_loader.h"
#include "modules/sound_blaster_config.h"

namespace {

std::vector<std::string> Calls;
bool Held = false;

void Record(const std::string& call) {
    Calls.push_back(call);
}
// StopDmaDevice and WaitForBlockEnd record through here.
void RecordWait(const std::string& call) {
    Record(Held ? call + " !" : call);
}

const OutputHardware Recorder = {
    .HoldCpu =
        [] {
            // A second hold before a release is marked, and the flag stays set.
            Record(Held ? "HoldCpu !" : "HoldCpu");
            Held = true;
        },
    .ReleaseCpu =
        [] {
            // A release while nothing is held is marked.
            Record(Held ? "ReleaseCpu" : "ReleaseCpu !");
            Held = false;
        },
    .StopDmaDevice =
        [](bool restoreMixer) {
            RecordWait(restoreMixer ? "StopDmaDevice mixer" : "StopDmaDevice");
        },
    .WaitForBlockEnd = [] { RecordWait("WaitForBlockEnd"); },
    .StopTimerDevice = [] { Record("StopTimerDevice"); },
    .SpeakerOff = [] { Record("SpeakerOff"); },
    .SilenceFm = [] { Record("SilenceFm"); },
    .ResyncClock = [] { Record("ResyncClock"); },
    .SaveVectors = [] { Record("SaveVectors"); },
    .ResetDsp = [] { Record("ResetDsp"); },
    .StartDevice = [](PlayDevice device) { Record("StartDevice " + std::to_string(device)); },
    .SetTimerDivisor =
        [](uint16_t divisor) { Record("SetTimerDivisor " + std::to_string(divisor)); },
    .EndOfInterrupt = [] { Record("EndOfInterrupt"); },
    .EnableInterrupts = [] { Record("EnableInterrupts"); },
    .ChainTimer = [] { Record("ChainTimer"); },
};

} // namespace

void InstallRecordingHardware() {
    // Cleared on install, so the record holds only the calls made from this point on.
    Calls.clear();
    Held = false;
    SetOutputHardware(Recorder);
}

std::vector<std::string>& RecordedHardwareCalls() {
    return Calls;
}

void ResetEngineForTest() {
    // Player is rebuilt in place by its destructor and default constructor rather than assigned.
    std::destroy_at(&Player);
    std::construct_at(&Player);
    Voices.fill(Voice{});
    SoundBlock = SoundBlockState{};
    // The block is placed at its default address before the zero fill, so the fill writes there.
    PlaceSoundBlock(DefaultSoundBlockAddress);
    FillSoundBlock(0);
    SbConfig = SoundBlasterConfig{};
    ResetOutputHardware();
    FreeModule();
    ClearModule();
    PositionTicks.fill(0);
}
