#pragma once
// Appending to the observation record, for the emulated devices. Under the CPU lock.

#include <cstdint>

#include "platform/machine/machine_taps.h"

namespace machine {

// An event at the current emulated time.
void RecordTap(TapSource source, uint8_t unit, uint8_t channel, int32_t value, int32_t extra);
// An event at a given time (a device event that runs behind Now).
void RecordTapAt(uint64_t time, TapSource source, uint8_t unit, uint8_t channel, int32_t value,
                 int32_t extra);
// Empties the record and counts no drops; only while nobody reads it.
void ClearTaps();

} // namespace machine
