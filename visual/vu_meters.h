#pragma once
// The four VU meters of the main screen: vertical bars in plane 0 over the unlit meter grid,
// one per channel, showing the peak-to-peak amplitude of the newest block.

#include <array>
#include <cstdint>

constexpr int VuBaseLine = 296;

struct VuMeterLevel {
    uint8_t Current = 0;
    uint8_t Previous = 0; // the level drawn last
};

// Indexed by channel - 1.
extern std::array<VuMeterLevel, 4> VuLevels;

// Where the main screen shows the meters: the channel and the byte column of its bar, in screen
// order (the two channels mixed to the left in the left window).
struct VuMeterPlace {
    uint8_t Channel = 0;
    uint8_t Column = 0;
};
constexpr std::array<VuMeterPlace, 4> VuMeterPlaces = {{{1, 19}, {4, 21}, {2, 58}, {3, 60}}};

// Each channel's level over the CaptureShape.Groups groups (largest minus smallest high byte),
// falling at most decayStep a frame; a bar whose level changed has the lines between its old
// and new level lit or darkened.
void UpdateVuMeters(uint8_t decayStep);

// Draws every bar down to level 0 and zeroes the levels, for a rebuilt screen or meters
// switched off.
void ResetVuMeters();
