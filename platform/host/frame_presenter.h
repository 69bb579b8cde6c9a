#pragma once
// Turns what the display adapter shows into an RGB picture, for the window and for screenshots.

#include "platform/dos/video_memory.h"

#include <cstdint>
#include <vector>

namespace platform {

// Rows top to bottom, three bytes (red, green, blue) a pixel, 8 bits a component.
struct RgbFrame {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
};

// The visible picture of the current mode through the DAC: in mode 18 the 640x480 window from
// the CRTC start address, in mode 19 the 320x200 picture, in mode 3 the 80x25 text screen in
// 8x16 cells (640x400). The mouse driver's own pointer is drawn on top while it is showing.
void ConvertFrame(const VideoMemory& video, RgbFrame& frame);

// A 6-bit DAC component at 8 bits, so that 63 becomes 255 and 0 stays 0.
constexpr uint8_t ExpandDacComponent(uint8_t value) {
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

} // namespace platform
