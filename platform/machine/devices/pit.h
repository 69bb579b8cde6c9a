#pragma once
// The 8254 timer (ports 0x40..0x43) and the speaker's side of port 0x61. Channel 0 raises
// interrupt line 0; channel 2, gated by port 0x61 bit 0, drives the PC speaker together with
// port 0x61 bit 1.

#include <cstdint>

namespace machine::pit {

void PowerOn();

// Channel 0's next rising output edge; UINT64_MAX when it does not count.
uint64_t NextEventTime();
void RunEvent(uint64_t t);

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

} // namespace machine::pit
