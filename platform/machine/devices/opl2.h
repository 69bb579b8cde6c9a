#pragma once
// The OPL2 FM chip at ports 0x388 (register number; status when read) and 0x389 (data), reduced
// to what an output through it needs: the register file, the operator levels, and the phase of
// channel 0's first operator, whose sine can be frozen by a frequency of 0.

#include <cstdint>

namespace machine::opl2 {

void PowerOn();

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

} // namespace machine::opl2
