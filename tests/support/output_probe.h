#pragma once
// Watches a running output device from between the machine and its interrupt handler: the
// handler on a vector is wrapped so that, for every interrupt, the port accesses the handler
// made and the output half its block end wrote are kept. Port accesses made outside the
// handler are kept apart. Starts the port log.

#include <cstdint>
#include <vector>

#include "platform/machine/port_log.h"

struct HandledInterrupt {
    std::vector<PortAccess> Ports;
    // The bytes of the half the block end combined, BlockLength x frame size; empty when this
    // interrupt did not end a block, or the block end mixed nothing.
    std::vector<uint8_t> WrittenHalf;
};

// Wraps whatever handler the vector holds now. One vector at a time.
void WatchHandler(uint8_t vector);
// The vector back to the wrapped handler if the wrapper is still installed; the record stays.
void StopWatching();

// Every interrupt the wrapper saw, oldest first.
const std::vector<HandledInterrupt>& HandledInterrupts();
// Interrupts that ended a block with mixing.
std::vector<const HandledInterrupt*> BlockEnds();
// The written halves of all block ends, one after the other.
std::vector<uint8_t> AllWrittenHalves();
// Moves out the accesses made outside the handler since the last call.
std::vector<PortAccess> TakeOutsideAccesses();
