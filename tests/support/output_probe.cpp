/*
 * Puts a wrapper between the emulated machine and one interrupt handler to record what each
 * interrupt did. Before the wrapped handler runs, the wrapper moves port-log entries made so far
 * into a separate outside list. Afterwards it keeps the handler's own accesses and, when the
 * player's tick counter moved, a copy of the output half just written. All record state is
 * file-level, which is why only one vector is watched at a time.
 */
#include "support/output_probe.h"

#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "platform/machine/machine.h"

#include <utility>

namespace {

uint8_t WatchedVector = 0;
InterruptHandler Wrapped = nullptr;
std::vector<HandledInterrupt> Handled;
std::vector<PortAccess> Outside;

void Append(std::vector<PortAccess>& to, std::vector<PortAccess> more) {
    to.insert(to.end(), more.begin(), more.end());
}

void Wrapper() {
    // Draining the log before the call leaves only this handler's accesses in the entry.
    Append(Outside, TakePortLog());
    const uint32_t ticks = Player.TickCounter.load();
    Wrapped();
    HandledInterrupt entry;
    entry.Ports = TakePortLog();
    // A change in the tick counter marks a block end. Only then is the half at WriteHalf copied,
    // at MixFrames frames of the current device's frame size.
    if (Player.TickCounter.load() != ticks) {
        const uint8_t* half = SoundBlock.OutputArea + SoundBlock.WriteHalf;
        entry.WrittenHalf.assign(half, half + SoundBlock.MixFrames * FrameBytes(Player.Device));
    }
    Handled.push_back(std::move(entry));
}

} // namespace

void WatchHandler(uint8_t vector) {
    Handled.clear();
    Outside.clear();
    WatchedVector = vector;
    Wrapped = GetInterruptVector(vector);
    StartPortLog();
    SetInterruptVector(vector, Wrapper);
}

void StopWatching() {
    // The old handler is put back only when the wrapper is still installed, so a handler installed
    // later is not overwritten. The record stays readable after this.
    if (Wrapped != nullptr && GetInterruptVector(WatchedVector) == Wrapper) {
        SetInterruptVector(WatchedVector, Wrapped);
    }
    Wrapped = nullptr;
    StopPortLog();
}

const std::vector<HandledInterrupt>& HandledInterrupts() {
    return Handled;
}

std::vector<const HandledInterrupt*> BlockEnds() {
    // The pointers point into the record. They stay valid only until the record grows or is
    // cleared by the next interrupt or WatchHandler.
    std::vector<const HandledInterrupt*> ends;
    for (const HandledInterrupt& h : Handled) {
        if (!h.WrittenHalf.empty()) {
            ends.push_back(&h);
        }
    }
    return ends;
}

std::vector<uint8_t> AllWrittenHalves() {
    std::vector<uint8_t> bytes;
    for (const HandledInterrupt& h : Handled) {
        bytes.insert(bytes.end(), h.WrittenHalf.begin(), h.WrittenHalf.end());
    }
    return bytes;
}

std::vector<PortAccess> TakeOutsideAccesses() {
    // Accesses made since the last interrupt are still in the port log, so they are drained before
    // the list is moved out and emptied.
    Append(Outside, TakePortLog());
    return std::exchange(Outside, {});
}
