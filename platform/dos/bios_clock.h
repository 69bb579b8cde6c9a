#pragma once
// The BIOS tick count (18.2 Hz) and a monotonic clock for the platform's own use, counted from
// the start of the program.

#include <cstdint>

uint32_t BiosTickCount();
uint64_t MonotonicMilliseconds();
uint64_t MonotonicMicroseconds();
