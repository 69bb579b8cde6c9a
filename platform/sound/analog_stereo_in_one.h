#pragma once
// The Stereo-In-One: a printer-port device with two converters whose latches take the data
// byte on a strobe (a 1-to-0 change of control-register bit 0 for the left side, bit 1 for the
// right), each heard on its side. A port counts as having one from its first latch, and as
// unplugged again when data is written to it for PlugSwitchNs without a latch.

#include <array>
#include <cstdint>

#include "platform/machine/machine_taps.h"
#include "platform/sound/analog_model.h"

struct AnalogStereoInOne {
    bool Plugged = false;
    std::array<uint8_t, 2> Latches{PrinterDataAtStart, PrinterDataAtStart}; // left, right
    uint64_t LastLatch = 0;                                                 // ticks
};

extern const AnalogModel AnalogStereoInOneModel;
