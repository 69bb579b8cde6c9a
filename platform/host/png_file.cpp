#include "platform/host/png_file.h"

#include <png.h>

#include <cstdio>

namespace platform {
namespace {

// libpng reports errors by jumping back to the setjmp point, so this part keeps no objects
// with destructors of its own: the file and the libpng structures are owned by the caller.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const RgbFrame& frame) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.Width),
                 static_cast<png_uint_32>(frame.Height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.Height; ++y) {
        png_write_row(png, &frame.Pixels[static_cast<size_t>(y) * frame.Width * 3]);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool WriteRgbPng(const std::string& path, const RgbFrame& frame) {
    if (frame.Width <= 0 || frame.Height <= 0 ||
        frame.Pixels.size() < static_cast<size_t>(frame.Width) * frame.Height * 3) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && WritePngRows(png, info, file, frame);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(path.c_str());
    }
    return written;
}

} // namespace platform
