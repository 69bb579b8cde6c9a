#pragma once
// The FM chip's output as the Adlib device uses it: channel 0's first operator, a sine at its
// phase (frozen when its frequency is 0) with 10 bits of phase as the chip's sine table has,
// scaled by its total level in steps of 0.75 dB, through the card's FM and master volumes when
// the card has a mixer.

#include <cstdint>

#include "platform/sound/analog_model.h"

struct AnalogFm {
    float Gain = 1;     // from the operator's total level
    uint32_t Phase = 0; // 20 bits, at PhaseTime
    uint32_t Step = 0;  // per chip sample
    uint64_t PhaseTime = 0;
};

extern const AnalogModel AnalogFmModel;
