// Writes the program's icon theme entries: make_icons FOLDER creates
// FOLDER/<N>x<N>/apps/corvantinelle.png for each size a desktop asks for and
// FOLDER/scalable/apps/corvantinelle.svg, all from the one design in icon_design.cpp.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <vector>

#include "tools/icon_writer/icon_design.h"

namespace {

// Each size becomes its own NxN/apps folder in the theme.
constexpr std::array<int, 6> IconSizes = {16, 32, 48, 64, 128, 256};
constexpr const char* IconName = "corvantinelle";

bool WriteRgbaPng(const std::filesystem::path& path, int size, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // libpng reports errors by jumping back to this setjmp with a nonzero value, which skips the
    // writing and leaves `written` false.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < size; ++y) {
            // Each row starts size * 4 bytes after the last one, so `rgba` must hold size * size *
            // 4 bytes, which is what DrawIconPixels returns.
            png_write_row(png, &rgba[size_t(y) * size * 4]);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // A failed close also counts as failure, because buffered data may not have reached the disk.
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons FOLDER\n");
        // Exit status 2 means wrong usage, and 1 means a file could not be written.
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    for (const int size : IconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const auto apps = folder / sizeName / "apps";
        // Any error is left in `error` and not checked; a folder that could not be made shows up
        // as a failed write just after.
        std::filesystem::create_directories(apps, error);
        if (!WriteRgbaPng(apps / (std::string(IconName) + ".png"), size, DrawIconPixels(size))) {
            std::fprintf(stderr, "make_icons: cannot write the %s icon in %s\n", sizeName.c_str(),
                         apps.c_str());
            // The first size that fails stops the run, and icons already written stay in place.
            return 1;
        }
    }
    const auto scalable = folder / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    std::ofstream svg(scalable / (std::string(IconName) + ".svg"));
    svg << IconSvgText();
    // If the file could not be opened, the stream already has failbit set, so this one check
    // covers both a failed open and a failed write.
    if (!svg.flush()) {
        std::fprintf(stderr, "make_icons: cannot write the SVG icon in %s\n", scalable.c_str());
        return 1;
    }
    return 0;
}
