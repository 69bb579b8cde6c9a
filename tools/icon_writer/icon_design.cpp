/*
 * Describes the icon once, as ten rounded boxes painted in a fixed order plus a sine trace, and
 * renders that one description two ways. DrawIconPixels samples each pixel on a grid of sub-points
 * and asks DesignColour for each one: the last box that holds the point wins, and the trace wins
 * over every box. IconSvgText emits the same boxes as rect elements in the same order, followed by
 * the trace as a polyline, so SVG painting order gives the same layering. Both renderers rebuild
 * the trace through TraceLine and read the shared constants, so a change to a box or trace
 * constant reaches both outputs.
 */
#include "tools/icon_writer/icon_design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// The screen's 6-bit palette entries scaled to 8 bits (value * 4 + value / 16).
constexpr IconColour Eight(uint8_t red, uint8_t green, uint8_t blue) {
    // Maps 0..63 onto 0..255: 63 gives 252 + 3 = 255, 58 gives 232 + 3 = 235, and 0 stays 0.
    return {uint8_t(red * 4 + red / 16), uint8_t(green * 4 + green / 16),
            uint8_t(blue * 4 + blue / 16)};
}

constexpr IconColour LightEdge = Eight(58, 47, 41);
constexpr IconColour DarkEdge = Eight(30, 20, 18);
constexpr IconColour PanelFace = Eight(46, 35, 31);
constexpr IconColour WindowInside = Eight(0, 0, 0);
constexpr IconColour Trace = Eight(28, 63, 37);
constexpr IconColour LitSegment = Eight(22, 63, 63);
constexpr IconColour LitLed = Eight(63, 0, 22);

struct RoundedBox {
    float X, Y, Width, Height, Radius;
    IconColour Fill;
};

// Drawn in order, each over the ones before: the bevelled panel (its light edge at the top left,
// its dark edge at the bottom right, as the screen's buttons have them), the scope window and
// the meter window, four lit meter bars and the peak LED over the highest one.
constexpr std::array<RoundedBox, 10> Boxes = {{
    {8, 8, 240, 240, 44, DarkEdge},
    {8, 8, 232, 232, 40, LightEdge},
    {16, 16, 224, 224, 34, PanelFace},
    {36, 36, 184, 104, 14, WindowInside},
    {36, 152, 184, 72, 14, WindowInside},
    {52, 184, 24, 28, 4, LitSegment},
    {92, 172, 24, 40, 4, LitSegment},
    {132, 192, 24, 20, 4, LitSegment},
    {172, 178, 24, 34, 4, LitSegment},
    {92, 162, 24, 6, 3, LitLed},
}};

// The oscilloscope trace: one and a half waves of a sine, a round-capped line.
constexpr float TraceLeft = 52, TraceRight = 204, TraceMiddle = 88, TraceSwing = 30;
constexpr float TraceWidth = 10;
constexpr float TraceWaves = 1.5f;
constexpr int TracePoints = 25;

struct Point {
    float X, Y;
};

// Spreads the points evenly in x from TraceLeft to TraceRight; t runs 0..1, so the sine covers
// TraceWaves full periods. Because x strictly increases, no segment has zero length.
std::array<Point, TracePoints> TraceLine() {
    std::array<Point, TracePoints> points{};
    constexpr float Pi = 3.14159265f;
    for (int i = 0; i < TracePoints; ++i) {
        const float t = float(i) / float(TracePoints - 1);
        points[i] = {TraceLeft + t * (TraceRight - TraceLeft),
                     TraceMiddle - TraceSwing * std::sin(t * TraceWaves * 2 * Pi)};
    }
    return points;
}

bool InsideBox(const RoundedBox& box, float x, float y) {
    // A point outside the bounding rectangle can never be inside, so it is rejected before the
    // corner test.
    if (x < box.X || y < box.Y || x > box.X + box.Width || y > box.Y + box.Height) {
        return false;
    }
    // Distance past the straight part of the edges, towards the nearest corner's centre.
    const float dx = std::max({box.X + box.Radius - x, x - (box.X + box.Width - box.Radius), 0.0f});
    const float dy =
        std::max({box.Y + box.Radius - y, y - (box.Y + box.Height - box.Radius), 0.0f});
    // Along a straight edge dx or dy is 0, so the test reduces to the other distance being within
    // Radius. Example for the meter bar at 52,184 with radius 4: its corner point (52,184) gives
    // dx = dy = 4, so 32 > 16 and the point is outside.
    return dx * dx + dy * dy <= box.Radius * box.Radius;
}

bool OnLine(const std::array<Point, TracePoints>& line, float x, float y) {
    const float reach = TraceWidth / 2;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point a = line[i], b = line[i + 1];
        const float ex = b.X - a.X, ey = b.Y - a.Y;
        // Projects the point onto segment a-b and clamps it to the segment, so near the ends the
        // distance is measured to an endpoint, which gives round caps and joins. The divisor is
        // never zero because every segment has length.
        const float along =
            std::clamp(((x - a.X) * ex + (y - a.Y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float px = a.X + along * ex - x, py = a.Y + along * ey - y;
        if (px * px + py * py <= reach * reach) {
            return true;
        }
    }
    return false;
}

// The colour of the design at one point, false where nothing is drawn.
bool DesignColour(const std::array<Point, TracePoints>& line, float x, float y,
                  IconColour& colour) {
    // Every box is tested, not just the first hit, because a later box paints over an earlier one.
    // When nothing is hit, `colour` is left untouched.
    bool drawn = false;
    for (const RoundedBox& box : Boxes) {
        if (InsideBox(box, x, y)) {
            colour = box.Fill;
            drawn = true;
        }
    }
    // The trace is tested last, so it lies over every box, the window included.
    if (OnLine(line, x, y)) {
        colour = Trace;
        drawn = true;
    }
    return drawn;
}

std::string SvgColour(IconColour colour) {
    // Eight bytes fit '#', six hex digits and the terminator, since each component is at most two
    // hex digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red, colour.Green, colour.Blue);
    return text;
}

std::string SvgNumber(float value) {
    char text[16];
    // One decimal: the trace points are rounded here, so the SVG trace can differ from the pixel
    // trace by up to 0.05 units.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string SvgBox(const RoundedBox& box) {
    return "  <rect x=\"" + SvgNumber(box.X) + "\" y=\"" + SvgNumber(box.Y) + "\" width=\"" +
           SvgNumber(box.Width) + "\" height=\"" + SvgNumber(box.Height) + "\" rx=\"" +
           SvgNumber(box.Radius) + "\" fill=\"" + SvgColour(box.Fill) + "\"/>\n";
}

} // namespace

std::vector<uint8_t> DrawIconPixels(int size) {
    // Samples per pixel side: enough for smooth edges at every size, about the same work each.
    const int samples = std::clamp(512 / size, 2, 8);
    const float unitsPerSample = float(IconDesignSize) / float(size * samples);
    const auto line = TraceLine();
    std::vector<uint8_t> pixels(size_t(size) * size * 4, 0);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int covered = 0, red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    IconColour colour;
                    // The +0.5 samples the centre of each sub-cell rather than its corner.
                    if (DesignColour(line, (float(px * samples + sx) + 0.5f) * unitsPerSample,
                                     (float(py * samples + sy) + 0.5f) * unitsPerSample, colour)) {
                        ++covered;
                        red += colour.Red;
                        green += colour.Green;
                        blue += colour.Blue;
                    }
                }
            }
            // Pixels that no sample hit stay all zero, which is transparent black.
            if (covered == 0) {
                continue;
            }
            uint8_t* pixel = &pixels[(size_t(py) * size + px) * 4];
            // The colour is averaged over covered samples only, so an edge pixel keeps its full
            // colour and fades through alpha alone, as non-premultiplied RGBA needs.
            pixel[0] = uint8_t(red / covered);
            pixel[1] = uint8_t(green / covered);
            pixel[2] = uint8_t(blue / covered);
            // Full coverage gives 255; for example, 32 of 64 samples give 127.
            pixel[3] = uint8_t(covered * 255 / (samples * samples));
        }
    }
    return pixels;
}

std::string IconSvgText() {
    const std::string size = std::to_string(IconDesignSize);
    // Written at the design's own 256-unit size with a matching viewBox, so the coordinates need
    // no scaling.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      size + "\" height=\"" + size + "\" viewBox=\"0 0 " + size + " " + size +
                      "\">\n";
    for (const RoundedBox& box : Boxes) {
        svg += SvgBox(box);
    }
    svg += "  <polyline fill=\"none\" stroke=\"" + SvgColour(Trace) + "\" stroke-width=\"" +
           SvgNumber(TraceWidth) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
    const auto line = TraceLine();
    for (size_t i = 0; i < line.size(); ++i) {
        if (i != 0) {
            svg += ' ';
        }
        svg += SvgNumber(line[i].X);
        svg += ',';
        svg += SvgNumber(line[i].Y);
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}
