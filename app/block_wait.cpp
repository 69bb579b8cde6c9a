#include "app/block_wait.h"

#include "engine/player_state.h"
#include "platform/dos/bios_clock.h"
#include "platform/host/display.h"

uint8_t WaitForBlockParityChange(uint8_t noted) {
    const uint64_t start = MonotonicMilliseconds();
    while (Player.BlockParity == noted && !QuitSignalled() &&
           MonotonicMilliseconds() - start < BlockWaitMilliseconds) {
        WaitBriefly();
    }
    return Player.BlockParity;
}
