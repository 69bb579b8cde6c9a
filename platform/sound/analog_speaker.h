#pragma once
// The PC speaker, driven by timer channel 2 in one-shot mode: a count written at each sample
// period keeps the speaker off for that many timer clocks, then on. Its level over a sample
// period is the part of the period it is on (the pulse-width duty), the period being the time
// between two count writes, that is channel 0's period; with the period not yet known (the
// first count) the pulse itself is heard. Port 0x61's data bit switches it; in square-wave mode
// it plays the square wave. Off is 0, on is 1; heard on both sides.

#include <cstdint>

#include "platform/sound/analog_model.h"

struct AnalogSpeaker {
    bool Gate = false, Data = false; // port 0x61 bits 0 and 1
    bool Loaded = false;             // a count was written since the mode was set
    // The output before the first count: high after power-on and in modes other than 0.
    bool IdleHigh = true;
    uint8_t Mode = 0;
    uint32_t Count = 0;     // timer clocks
    uint64_t CountTime = 0; // ticks of the last count write
    bool HeldDuty = false;  // the duty of this period is known
    float Duty = 0;
};

extern const AnalogModel AnalogSpeakerModel;
