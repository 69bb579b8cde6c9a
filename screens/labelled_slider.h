#pragma once
// The fader the dialogs of the lower-left panel use: a slider in a raised frame with a short
// label in a raised box above it.

#include <cstdint>
#include <string_view>

#include "widgets/slider.h"

// The value range (and track length) of the next CreateLabelledSlider; 63 unless a dialog
// changes it for the sliders it makes next.
extern uint8_t SliderRange;
constexpr uint8_t DefaultSliderRange = 63;

// Draws the label box with the label (at most the knob's width in the program's font) and the
// frame around the track, then creates the slider at (x, y) with the value. Call with the
// pointer hidden and the program's font selected.
void CreateLabelledSlider(Slider& slider, int16_t x, int16_t y, std::string_view label,
                          int16_t value);
