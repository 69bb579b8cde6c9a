#pragma once
// Looking at the planar screen in tests: snapshots of the four planes, the pixels that changed,
// and a fixture that starts every case from a fresh graphics state in the 640-wide mode.

#include "platform/dos/video_memory.h"

#include <gtest/gtest.h>

#include <compare>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

struct PixelPos {
    int X = 0;
    int Y = 0;
    auto operator<=>(const PixelPos&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PixelPos& pixel) {
    return out << "(" << pixel.X << "," << pixel.Y << ")";
}

using PixelSet = std::set<PixelPos>;

// Every row the planes hold at 80 bytes a row.
constexpr int PlanarRows = PlaneBytes / PlanarBytesPerRow;

struct ScreenSnapshot {
    std::array<std::array<uint8_t, PlaneBytes>, PlaneCount> Planes;
};

ScreenSnapshot TakeSnapshot();
// Colour of a pixel in a snapshot.
uint8_t SnapshotPixel(const ScreenSnapshot& snapshot, int x, int y);
// Pixels whose colour now differs from the snapshot.
PixelSet ChangedPixels(const ScreenSnapshot& before);
// Pixels x1..x2 by y1..y2.
PixelSet RectPixels(int x1, int y1, int x2, int y2);
// Fills every plane with bytes from a fixed pseudo-random sequence, so that any pixel a drawing
// call touches by mistake shows.
void FillPlanesWithNoise(uint32_t seed);

// A fresh graphics state in the planar mode; leftover windows are freed at the end.
class PlanarScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
