#pragma once
// The three Psyco lights of the main screen: discs in colours 6, 3 and 2 whose DAC entries
// follow the bass (red), middle (green) and treble (yellow) band levels.

#include <cstdint>

#include "visual/band_levels.h"

constexpr uint8_t BassLightColour = 6;
constexpr uint8_t MiddleLightColour = 3;
constexpr uint8_t TrebleLightColour = 2;
// The lights never go darker than this, so the discs stay visible in silence.
constexpr uint8_t DimLightLevel = 15;

// Each band's level (sums doubled for the mono variant, plain left plus right for the stereo
// one), then its light's DAC entry. The mono variant waits before each write until the display
// shows blanking or retrace; the stereo one writes at once.
void UpdatePsycoLights(const BandLayout& layout, uint8_t decayStep);

// The three lights at their dim level, as a click that switches them shows them.
void DimPsycoLights();
