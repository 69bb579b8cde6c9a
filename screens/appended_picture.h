#pragma once
// The Big Psyco picture the program carries (`AppendedPicture`): 256 colours of palette, then a
// 16-bit length m and m bytes of run-length-coded image that expand to 320 x 200 pixels of one
// byte each, row after row.
//
// Run-length coding: a control byte b of 0x80 or more is followed by b - 0x80 bytes copied as
// they are; a smaller b is followed by one value v that fills the next b pixels, except that
// v = 0 skips them (they keep what they held, the black of a freshly set mode).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dos/video_memory.h"

constexpr int PicturePaletteBytes = 768; // 256 colours x red, green, blue, 6-bit values
constexpr int PicturePixels = LinearWidth * LinearHeight;
constexpr uint8_t CopyRunBase = 0x80;

struct AppendedPicture {
    std::array<uint8_t, PicturePaletteBytes> Palette{};
    std::array<uint8_t, PicturePixels> Pixels{}; // expanded onto black
};

// Expands coded into destination. False when a run would write past the destination's end or
// the coded bytes end inside a run; what was written before stays.
bool DecodeRunLength(std::span<const uint8_t> coded, std::span<uint8_t> destination);

// Reads the picture of the file's trailer. False, with picture unspecified, when the file has no
// trailer, the picture or its coded image runs past the data, or the image does not expand
// within 320 x 200 pixels.
bool ReadAppendedPicture(std::string_view fileName, AppendedPicture& picture);

// Big Psyco mode starts: reads the picture from the file the help store came from and, only when
// the whole picture is sound, sets the 320 x 200 mode with every DAC entry black, leaves the
// picture's colours in picturePalette (not in the DAC) and the picture in the mode's memory.
// False, with the screen and picturePalette untouched, otherwise: the mode is not entered.
bool LoadAppendedPicture(std::span<uint8_t, PicturePaletteBytes> picturePalette);
