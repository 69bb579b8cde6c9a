#pragma once
// The two 8259 interrupt controllers of an AT: the first at ports 0x20/0x21 with inputs 0..7,
// the second at 0xA0/0xA1 with inputs 8..15, cascaded into input 2 of the first.

#include <cstdint>

namespace machine::pic {

void PowerOn();

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

// A rising edge on an input (0..15). ISA line 2 is wired to input 9 on an AT, so 2 raises 9.
// The request is remembered until the CPU takes it or the device withdraws it.
void Raise(uint8_t line);
// The device dropped its line before the CPU took the request: the request is gone.
void Lower(uint8_t line);

// The CPU takes the highest-priority request that the masks and the lines in service let
// through: it is moved in service and its vector returned. -1 when there is none.
int Acknowledge();

// In-service register of controller 0 (first) or 1 (second).
uint8_t InService(int controller);

} // namespace machine::pic
