#pragma once
// A block in the display's capture buffer, made by the test: values per group and channel, and
// the block's shape as the mixer computes it for that length.

#include <cstdint>
#include <functional>

// value(group, channel) with channel 1..4, for groups 0..groups-1; the rest of the sample area
// becomes 0. The erase lists are left as they are.
void FillCapture(uint16_t groups, const std::function<int16_t(uint16_t, uint8_t)>& value);

// The same value in every channel of every group.
void FillCaptureWith(uint16_t groups, int16_t value);
