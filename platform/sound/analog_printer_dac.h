#pragma once
// A plain DAC on a parallel port: it holds the byte on the data pins until the next write, in
// 8-bit steps of 1/256 from 0 (byte 0) towards 1.
//
// What is plugged in where (one wiring that plays every output of the program): LPT1 (printer
// port 0) carries a DAC heard on the right, LPT2 (port 1) one heard on the left. "DAC on LPT"
// writes both, so it sounds in the middle; the stereo DAC writes the right side to the first
// port and the left side to the second. A machine with one printer port has one DAC, heard on
// both sides. A port with a Stereo-In-One on it (analog_stereo_in_one.h) has no DAC, and while
// the card drives the left speaker by direct output (analog_card.h) LPT2's DAC is not heard.

#include <array>
#include <cstdint>

#include "platform/machine/machine_taps.h"
#include "platform/sound/analog_model.h"

struct AnalogPrinterDac {
    uint8_t Data = PrinterDataAtStart;
};

using AnalogPrinterDacs = std::array<AnalogPrinterDac, 2>; // LPT1, LPT2

extern const AnalogModel AnalogPrinterDacModel;
