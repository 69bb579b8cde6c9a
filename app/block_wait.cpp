#include "app/block_wait.h"

#include <algorithm>

#include "engine/player_state.h"
#include "platform/host/display.h"
#include "platform/machine/machine.h"

// Quirk: bounded by BlockWaitMicroseconds and by a quit request, because a device that stops
// delivering blocks must not hang the program.
bool WaitForSoundBlock(bool (*arrived)()) {
    const WaitBound bound = StartWaitBound(BlockWaitMicroseconds);
    while (!arrived() && !WaitBoundPassed(bound) && !QuitSignalled()) {
        PlatformPump();
        // Halting lets the machine run the interrupt; input is still read every brief wait.
        const WaitBound brief = StartWaitBound(BriefWaitMicroseconds);
        HaltWithin({std::min(bound.EmulatedEnd, brief.EmulatedEnd),
                    std::min(bound.RealEnd, brief.RealEnd)});
    }
    return arrived();
}

namespace {

uint8_t NotedParity = 0;

bool ParityChanged() {
    return Player.BlockParity.load() != NotedParity;
}

} // namespace

uint8_t WaitForBlockParityChange(uint8_t noted) {
    NotedParity = noted;
    WaitForSoundBlock(ParityChanged);
    return Player.BlockParity.load();
}
