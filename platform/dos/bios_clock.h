#pragma once
// The BIOS tick count (18.2 Hz) and a monotonic millisecond clock for the platform's own use.

#include <cstdint>

uint32_t BiosTickCount();
uint64_t MonotonicMilliseconds();
uint64_t MonotonicNanoseconds();
