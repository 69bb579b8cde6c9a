#pragma once
// A left and a right fader side by side under one label, for the two sides of a stereo level;
// each fader has "L" or "R" in a raised box below it.

#include <cstdint>
#include <string_view>

#include "widgets/slider.h"

// Track length, and so the range, of both faders.
constexpr int16_t StereoFaderLength = 63;

// Draws the label box across both faders, the frames and the side boxes, and creates the left
// slider at (x, y) and the right one beside it. Call with the pointer hidden and the program's
// font selected.
void CreateStereoFader(Slider& left, Slider& right, int16_t x, int16_t y, std::string_view label,
                       int16_t leftValue, int16_t rightValue);
