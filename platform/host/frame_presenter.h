#pragma once
// Turns what the display adapter shows into an RGB picture, for the window and for screenshots.

#include "platform/dos/video_memory.h"

#include <array>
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

// The size ConvertFrame gives the current mode's picture.
struct PictureSize {
    int Width = 0, Height = 0;
};
PictureSize ModePictureSize(const VideoMemory& video);

// The border (overscan) colour around the picture, through the DAC, 8 bits a component.
std::array<uint8_t, 3> BorderRgb(const VideoMemory& video);

// Where the mouse driver counts a pixel of the current picture: the inverse of where the
// driver's own pointer is drawn (a 640-wide space in every mode, the planar mode's rows counted
// from the top of video memory, text rows 8 units high).
struct DriverPoint {
    int X = 0, Y = 0;
};
DriverPoint DriverPointOfPicture(const VideoMemory& video, int x, int y);

// A 6-bit DAC component at 8 bits, so that 63 becomes 255 and 0 stays 0.
constexpr uint8_t ExpandDacComponent(uint8_t value) {
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

} // namespace platform
