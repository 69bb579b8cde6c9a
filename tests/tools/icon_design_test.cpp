// The icon's two forms, pixels and SVG, drawn from one design: they must show the same picture.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tools/icon_writer/icon_design.h"

namespace {

struct SvgBox {
    float X, Y, Width, Height;
    unsigned Fill; // 0xRRGGBB
};

std::vector<SvgBox> SvgBoxes(const std::string& svg) {
    const std::regex rect("<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" "
                          "height=\"([0-9.]+)\" rx=\"[0-9.]+\" fill=\"#([0-9a-f]{6})\"/>");
    std::vector<SvgBox> boxes;
    for (auto match = std::sregex_iterator(svg.begin(), svg.end(), rect);
         match != std::sregex_iterator(); ++match) {
        boxes.push_back({std::stof((*match)[1]), std::stof((*match)[2]), std::stof((*match)[3]),
                         std::stof((*match)[4]), unsigned(std::stoul((*match)[5], nullptr, 16))});
    }
    return boxes;
}

unsigned PixelColour(const std::vector<uint8_t>& pixels, int size, int x, int y) {
    const uint8_t* pixel = &pixels[(size_t(y) * size + x) * 4];
    return unsigned(pixel[0]) << 16 | unsigned(pixel[1]) << 8 | pixel[2];
}

uint8_t PixelAlpha(const std::vector<uint8_t>& pixels, int size, int x, int y) {
    return pixels[(size_t(y) * size + x) * 4 + 3];
}

TEST(IconDesign, EverySizeIsAnOpaquePanelWithTransparentCorners) {
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::vector<uint8_t> pixels = DrawIconPixels(size);
        ASSERT_EQ(pixels.size(), size_t(size) * size * 4) << size;
        for (const auto& [x, y] :
             {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            EXPECT_EQ(PixelAlpha(pixels, size, x, y), 0) << size << ": " << x << "," << y;
        }
        EXPECT_EQ(PixelAlpha(pixels, size, size / 2, size / 2), 255) << size;
    }
}

// At the centre of each box of the SVG, the full-size pixels show the fill of the last box drawn
// over that point, as an SVG viewer paints them.
TEST(IconDesign, ThePixelsShowTheBoxesOfTheSvg) {
    const std::string svg = IconSvgText();
    ASSERT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    const std::vector<SvgBox> boxes = SvgBoxes(svg);
    ASSERT_EQ(boxes.size(), 10u) << svg;
    const std::vector<uint8_t> pixels = DrawIconPixels(IconDesignSize);
    for (const SvgBox& box : boxes) {
        const float x = box.X + box.Width / 2, y = box.Y + box.Height / 2;
        unsigned expected = 0;
        for (const SvgBox& over : boxes) {
            if (x >= over.X && x <= over.X + over.Width && y >= over.Y &&
                y <= over.Y + over.Height) {
                expected = over.Fill;
            }
        }
        EXPECT_EQ(PixelColour(pixels, IconDesignSize, int(x), int(y)), expected)
            << "box at " << box.X << "," << box.Y;
    }
}

// The trace starts at the left of the scope window, on its middle line, in the SVG's stroke.
TEST(IconDesign, TheScopeTraceIsDrawnInTheSvgStrokeColour) {
    const std::string svg = IconSvgText();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(svg, match,
                                  std::regex("<polyline [^>]*stroke=\"#([0-9a-f]{6})\"[^>]*points="
                                             "\"([0-9.]+),([0-9.]+) ")));
    const unsigned stroke = unsigned(std::stoul(match[1], nullptr, 16));
    const int x = int(std::stof(match[2])), y = int(std::stof(match[3]));
    const std::vector<uint8_t> pixels = DrawIconPixels(IconDesignSize);
    EXPECT_EQ(PixelColour(pixels, IconDesignSize, x, y), stroke);
    EXPECT_EQ(PixelColour(pixels, IconDesignSize, x - 3, y), stroke);  // the round cap
    EXPECT_NE(PixelColour(pixels, IconDesignSize, x, y - 20), stroke); // above the line
}

} // namespace
