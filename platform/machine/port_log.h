#pragma once
// A record of the I/O port accesses made on the emulated machine, for tests that check the
// exact command sequences the program sends to the hardware (DSP bytes, DMA and interrupt
// controller programming). Off unless started; the port bus appends to it under the CPU lock.

#include <cstdint>
#include <vector>

struct PortAccess {
    uint64_t Time = 0; // emulated nanoseconds since power-on, after the access's bus cycle
    uint16_t Port = 0;
    uint8_t Value = 0; // the byte written, or the byte read
    bool Write = false;
    bool operator==(const PortAccess&) const = default;
};

// Empties the record and starts recording every access.
void StartPortLog();
// Stops recording; the record keeps what it holds.
void StopPortLog();
// Moves the recorded accesses out, oldest first; recording goes on if it was on.
std::vector<PortAccess> TakePortLog();

namespace machine {

// Called by the port bus for every access, under the CPU lock.
void LogPortAccess(uint16_t port, uint8_t value, bool write);

} // namespace machine
