/*
 * Loads PNG files through libpng's simplified API into packed RGB, and counts the pixels that
 * differ between two such images.
 */
#include "support/png_reader.h"

#include <algorithm>

#include <png.h>

bool ReadRgbPng(const std::string& path, RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        return false;
    }
    // This is set after the header is read, so libpng converts any colour type to 8-bit RGB; a
    // stride of 0 packs the rows back to back.
    png.format = PNG_FORMAT_RGB;
    image.Width = int(png.width);
    image.Height = int(png.height);
    image.Pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

int DifferingPixels(const RgbImage& a, const RgbImage& b, int x1, int y1, int x2, int y2) {
    int differing = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Bounds are inclusive and unchecked, so the rectangle must lie inside both images.
            differing += std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y)) ? 0 : 1;
        }
    }
    return differing;
}
