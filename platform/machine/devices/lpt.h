#pragma once
// The two parallel ports (data at base, status at base + 1, control at base + 2) at the
// configured bases, with whatever is plugged into them seen only through the record of what
// they output (machine_taps.h).

#include <cstdint>

namespace machine::lpt {

void PowerOn();

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

} // namespace machine::lpt
