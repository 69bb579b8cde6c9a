#pragma once
// The program's icon, described once as a few shapes on a 256-unit square and drawn from that
// description both as pixels (any size) and as SVG, so the two forms never drift apart: a
// raised panel in the screen's colours with an oscilloscope window and a row of VU bars.

#include <cstdint>
#include <string>
#include <vector>

constexpr int IconDesignSize = 256;

struct IconColour {
    uint8_t Red = 0, Green = 0, Blue = 0;
};

// RGBA pixels, row after row, of the icon drawn at size x size; outside the panel they are fully
// transparent, and shape edges are smoothed by coverage.
std::vector<uint8_t> DrawIconPixels(int size);

// The same design as a standalone SVG document.
std::string IconSvgText();
