#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels; // RGB, row after row

    const uint8_t* At(int x, int y) const { return &Pixels[(size_t(y) * Width + x) * 3]; }
};

// Reads an 8-bit RGB PNG; false when the file is missing or not such a PNG.
bool ReadRgbPng(const std::string& path, RgbImage& image);

// Pixels that differ between two images inside the rectangle x1..x2 by y1..y2.
int DifferingPixels(const RgbImage& a, const RgbImage& b, int x1, int y1, int x2, int y2);
