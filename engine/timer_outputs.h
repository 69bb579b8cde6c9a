#pragma once
// The six outputs driven sample by sample from timer channel 0: "DAC on LPT", "Stereo DAC on
// LPT", "Stereo-In-One", "PC Speaker", "Adlib" and "SB + DAC on LPT". Their per-sample
// handlers take each frame from the play half; the clock keeping, the speaker and the FM chip.
//
// Foreground routines here are called with the CPU held (interrupts disabled), the handler
// side runs on vector 8.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/player_state.h"
#include "platform/machine/machine.h"

// Data ports of the two parallel ports the DAC outputs write to. Set at start-up from the
// BIOS (ReadPrinterPorts); the defaults stand where the BIOS reports no port.
extern uint16_t LptPortA; // 0x378 until read
extern uint16_t LptPortB; // 0x278 until read

// Takes LptPortA and LptPortB from the BIOS's first and second printer port, where non-zero.
void ReadPrinterPorts();

// Vector 8 as it was before playing: the BIOS timer handler that the chaining keeps running.
// Written by SaveVectors in the foreground while no timer-driven device plays.
extern InterruptHandler SavedTimerVector;

namespace timer_tables {

// One run of the tables below: indices First..Last hold Value, or, with Step -1, values that
// fall by one per index starting from Value.
struct Run {
    uint8_t First, Last, Value;
    int8_t Step = 0;
};

template <size_t N> constexpr std::array<uint8_t, 256> Expand(const std::array<Run, N>& runs) {
    std::array<uint8_t, 256> table{};
    for (const Run& run : runs) {
        for (int i = run.First; i <= run.Last; ++i) {
            table[i] = uint8_t(run.Value + run.Step * (i - run.First));
        }
    }
    return table;
}

// Whether the runs cover 0..255 once each, in order.
template <size_t N> constexpr bool CoverAll(const std::array<Run, N>& runs) {
    int next = 0;
    for (const Run& run : runs) {
        if (run.First != next || run.Last < run.First) {
            return false;
        }
        next = run.Last + 1;
    }
    return next == 256;
}

// Unsigned sample to the speaker pulse in timer clocks: the louder the sample, the shorter the
// low pulse.
constexpr auto SpeakerRuns = std::to_array<Run>({
    {0, 9, 64},     {10, 21, 63},   {22, 31, 62},       {32, 40, 61},   {41, 50, 60},
    {51, 60, 59},   {61, 70, 58},   {71, 80, 57},       {81, 88, 56},   {89, 93, 55},
    {94, 97, 54},   {98, 101, 53},  {102, 104, 52},     {105, 106, 51}, {107, 108, 50},
    {109, 110, 49}, {111, 112, 48}, {113, 142, 47, -1}, {143, 144, 17}, {145, 146, 16},
    {147, 148, 15}, {149, 150, 14}, {151, 153, 13},     {154, 157, 12}, {158, 161, 11},
    {162, 166, 10}, {167, 175, 9},  {176, 187, 8},      {188, 194, 7},  {195, 205, 6},
    {206, 215, 5},  {216, 225, 4},  {226, 235, 3},      {236, 244, 2},  {245, 255, 1},
});

// Unsigned sample to the FM operator's attenuation (0..63, 0.75 dB steps).
constexpr auto AdlibRuns = std::to_array<Run>({
    {0, 1, 63},     {2, 2, 62},    {3, 3, 54},    {4, 4, 50},    {5, 5, 46},    {6, 6, 44},
    {7, 7, 42},     {8, 8, 40},    {9, 10, 38},   {11, 11, 37},  {12, 12, 36},  {13, 13, 35},
    {14, 14, 34},   {15, 15, 33},  {16, 16, 32},  {17, 17, 31},  {18, 20, 30},  {21, 21, 29},
    {22, 23, 28},   {24, 25, 27},  {26, 27, 26},  {28, 30, 25},  {31, 32, 24},  {33, 35, 23},
    {36, 38, 22},   {39, 42, 21},  {43, 45, 20},  {46, 50, 19},  {51, 54, 18},  {55, 60, 17},
    {61, 64, 16},   {65, 71, 15},  {72, 76, 14},  {77, 83, 13},  {84, 91, 12},  {92, 99, 11},
    {100, 109, 10}, {110, 117, 9}, {118, 129, 8}, {130, 140, 7}, {141, 153, 6}, {154, 166, 5},
    {167, 181, 4},  {182, 198, 3}, {199, 215, 2}, {216, 234, 1}, {235, 255, 0},
});

static_assert(CoverAll(SpeakerRuns) && CoverAll(AdlibRuns));

} // namespace timer_tables

constexpr std::array<uint8_t, 256> SpeakerTable = timer_tables::Expand(timer_tables::SpeakerRuns);
constexpr std::array<uint8_t, 256> AdlibLevelTable = timer_tables::Expand(timer_tables::AdlibRuns);

// Foreground, CPU held: the device's handler on vector 8, and for the speaker and the FM chip
// their set-up. The engine gives timer channel 0 its divisor afterwards.
void StartTimerDevice(PlayDevice device);
// Foreground, CPU held: timer channel 0 back to 18.2 Hz and vector 8 back to SavedTimerVector.
void StopTimerDevice();

// Timer channel 0 to a divisor of its 1193182 Hz clock (0 = 65536, the standard 18.2 Hz),
// square wave. Foreground or handler.
void SetTimerDivisor(uint16_t divisor);

// The PC speaker driven by timer channel 2 in one-shot mode, and back to its usual mode.
void SpeakerOn();
void SpeakerOff();

// One FM chip register, with the waits the OPL2 needs after the address and the data.
void FmWrite(uint8_t reg, uint8_t value);
// Every operator of the FM chip at full attenuation.
void SilenceFm();
// Channel 0's first operator frozen at the top of its sine, so that its level register alone
// sets the output: the Adlib output then writes a level per sample.
void SetUpFm();

// Handler, once per block end of a timer-driven device: keeps the saved timer handler running
// at its standard rate of about 18.2 calls per second.
void ChainTimer();

// Sets the system clock again from the real-time clock after playback.
void ResyncClock();
