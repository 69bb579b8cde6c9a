#pragma once
// The CMOS real-time clock at ports 0x70 (register number) and 0x71 (data): the date and time
// in BCD, running with emulated time from the configured start.

#include <cstdint>

namespace machine::cmos {

void PowerOn();

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

// The clock's local date and time at power-on, in seconds since 1970-01-01 00:00:00.
int64_t StartSeconds();

} // namespace machine::cmos
