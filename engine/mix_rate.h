#pragma once
// The mixing rate: what each device can make of a requested rate, and everything that follows
// from the rate (step constant, block length, half 2, scope stepping, voice steps).

#include <cstdint>

// Clamps the request to the selected device's range, converts it to the device's time
// constant or timer divisor and stores the rate that gives in MixRate, with everything that
// depends on it. Sets DspReprogram when the 8-bit time constant changed and reprograms timer
// channel 0 when output has been started and the device is timer-driven. Runs in the
// foreground (with the CPU held) or in the block end on an overrun; the block being mixed
// keeps its shape, the new one applies from the next block end.
void SetMixRate(uint16_t requested);

// The rate one hardware step below the current one for the selected device, never below
// 1000 Hz (SetMixRate then raises it to the device's minimum).
uint16_t LowerMixRate();

// Foreground: sets MixRate and, while playing, applies it with SetMixRate at once.
void ApplyMixRate(uint16_t rate);

// The "+" and "-" keys: the next rate up or down in 1000 Hz steps (2000 Hz steps in the
// upper range), from 2000 to 48000 Hz.
void RaiseMixRateKey();
void LowerMixRateKey();
