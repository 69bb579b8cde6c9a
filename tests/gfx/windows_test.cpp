#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/windows.h"
#include "platform/dos/memory.h"
#include "support/planar_screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rect {
    int x1, y1, x2, y2;
};

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
}

class WindowTest : public PlanarScreenTest {
protected:
    void SetUp() override {
        PlanarScreenTest::SetUp();
        budget_ = LargestFreeBlock();
    }
    void TearDown() override {
        SetLargestFreeBlock(budget_);
        PlanarScreenTest::TearDown();
    }

    // Inverts every pixel of the screen, so that each one differs from what was saved.
    static void InvertScreen() {
        for (auto& plane : Video.Planes) {
            for (uint8_t& byte : plane) {
                byte = static_cast<uint8_t>(~byte);
            }
        }
    }

private:
    uint32_t budget_ = 0;
};

class WindowRestoreTest : public WindowTest, public ::testing::WithParamInterface<Rect> {};

// Everything inside the rectangle, and the byte right of it when the rectangle ends a byte,
// comes back as it was at opening; everything else keeps what was drawn meanwhile.
TEST_P(WindowRestoreTest, CloseRestoresTheSavedPixelsOnly) {
    const Rect r = GetParam();
    FillPlanesWithNoise(30);
    const ScreenSnapshot atOpening = TakeSnapshot();
    OpenWindow(r.x1, r.y1, r.x2, r.y2);
    ASSERT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);
    InvertScreen();
    const ScreenSnapshot scribbled = TakeSnapshot();
    SetWriteOp(WriteOp::Xor); // the restore copies whatever the write operation
    CloseWindow();
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);

    const bool endsAByte = (r.x2 + 1) % 8 == 0;
    const int savedRight = endsAByte ? r.x2 + 8 : r.x2;
    for (int y = 0; y < PlanarRows; ++y) {
        for (int x = 0; x < PlanarWidth; ++x) {
            const bool saved = y >= r.y1 && y <= r.y2 && x >= r.x1 && x <= savedRight;
            const ScreenSnapshot& expected = saved ? atOpening : scribbled;
            ASSERT_EQ(PlanarPixel(x, y), SnapshotPixel(expected, x, y))
                << "(" << x << "," << y << ") " << (saved ? "saved" : "outside");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, WindowRestoreTest,
                         ::testing::Values(Rect{10, 20, 103, 40}, // right edge ends a byte
                                           Rect{0, 0, 7, 3},      // one byte, then the next
                                           Rect{5, 5, 7, 9},      // the end of one byte
                                           Rect{7, 8, 8, 8},      // one pixel in each of two
                                           Rect{17, 3, 200, 50},  // edges inside bytes
                                           Rect{3, 100, 14, 130}, // edge columns only
                                           Rect{0, 700, 631, 818} // wide, down to the last row
                                           ));

TEST_F(WindowTest, SizeFollowsTheRectangle) {
    const struct {
        Rect r;
        uint32_t size;
    } cases[] = {
        {{0, 0, 7, 0}, 30},         // 18 + 4 * 1 * (1 + 2)
        {{10, 20, 103, 40}, 1110},  // 18 + 4 * 21 * (11 + 2)
        {{3, 5, 4, 5}, 26},         // 18 + 4 * 1 * (0 + 2)
        {{0, 0, 143, 817}, 65458},  // 18 + 4 * 818 * 20: the largest that opens
        {{0, 0, 143, 818}, 65538},  // 18 + 4 * 819 * 20
        {{0, 0, 639, 818}, 268650}, // 18 + 4 * 819 * 82
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SavedWindowSize(c.r.x1, c.r.y1, c.r.x2, c.r.y2), c.size) << c.r.x2;
    }
}

TEST_F(WindowTest, BlockHoldsMasksAndPlanesInOrder) {
    // Each byte names its plane (high nibble) and its row and column (low bits).
    for (int plane = 0; plane < PlaneCount; ++plane) {
        for (int y = 0; y < 2; ++y) {
            for (int column = 0; column < 4; ++column) {
                Video.Planes[plane][y * 80 + column] =
                    static_cast<uint8_t>(plane << 4 | y << 2 | column);
            }
        }
    }
    OpenWindow(3, 0, 23, 1); // left mask 0x1F, two middle bytes, right edge ends a byte
    ASSERT_NE(Graphics.TopWindow, nullptr);
    const std::span<const uint8_t> block = SavedWindowBytes(*Graphics.TopWindow);
    std::vector<uint8_t> expected = {0x1F};
    for (const int plane : {3, 2, 1, 0}) {
        for (int y = 0; y < 2; ++y) {
            expected.push_back(static_cast<uint8_t>(plane << 4 | y << 2 | 0));
        }
    }
    for (const int plane : {3, 2, 1, 0}) {
        for (int y = 0; y < 2; ++y) {
            for (const int column : {1, 2}) {
                expected.push_back(static_cast<uint8_t>(plane << 4 | y << 2 | column));
            }
        }
    }
    expected.push_back(0xFF); // x2 + 1 = 24: the whole next byte
    for (const int plane : {3, 2, 1, 0}) {
        for (int y = 0; y < 2; ++y) {
            expected.push_back(static_cast<uint8_t>(plane << 4 | y << 2 | 3));
        }
    }
    ASSERT_GE(block.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + expected.size()), expected);
    EXPECT_EQ(block.size(), SavedWindowSize(3, 0, 23, 1) - 16);
    EXPECT_EQ(Graphics.TopWindow->X1, 3);
    EXPECT_EQ(Graphics.TopWindow->Y2, 1);
}

TEST_F(WindowTest, RightMaskKeepsTheTopBitsUpToX2) {
    OpenWindow(9, 2, 20, 3);
    ASSERT_NE(Graphics.TopWindow, nullptr);
    const std::span<const uint8_t> block = SavedWindowBytes(*Graphics.TopWindow);
    EXPECT_EQ(block[0], 0x7F);         // pixels 9..15
    EXPECT_EQ(block[1 + 4 * 2], 0xF8); // pixels 16..20, no middle bytes
}

TEST_F(WindowTest, FailuresChangeNothing) {
    DrawFrame(0, 0, 639, 818, 9);
    OpenWindow(50, 60, 150, 90);
    const ScreenSnapshot before = TakeSnapshot();
    Graphics.PenX = 12;
    Graphics.PenY = 34;

    OpenWindow(0, 0, 143, 818); // 65,538 bytes
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::WindowTooLarge);

    SetLargestFreeBlock(SavedWindowSize(0, 0, 100, 100) - 1);
    OpenWindow(0, 0, 100, 100);
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::WindowNoMemory);

    OpenWindow(100, 10, 90, 20); // corners out of order
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::WindowTooLarge);

    EXPECT_EQ(Graphics.OpenWindows, 1);
    EXPECT_EQ(WindowOrigin().X, 50);
    EXPECT_EQ(WindowOrigin().Y, 60);
    EXPECT_EQ(Graphics.PenX, 12);
    EXPECT_EQ(Graphics.PenY, 34);
    EXPECT_TRUE(ChangedPixels(before).empty());

    SetLargestFreeBlock(SavedWindowSize(0, 0, 100, 100));
    OpenWindow(0, 0, 100, 100); // exactly enough
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);
    EXPECT_EQ(Graphics.OpenWindows, 2);
}

TEST_F(WindowTest, LargestWindowThatFitsOpens) {
    OpenWindow(0, 0, 143, 817);
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::None);
    EXPECT_EQ(Graphics.OpenWindows, 1);
}

TEST_F(WindowTest, CloseWithNoWindowOpenIsError7) {
    FillPlanesWithNoise(40);
    const ScreenSnapshot before = TakeSnapshot();
    CloseWindow();
    EXPECT_EQ(Graphics.GraphicsError, GraphicsErrorCode::NoWindowOpen);
    EXPECT_TRUE(ChangedPixels(before).empty());
    EXPECT_EQ(Graphics.OpenWindows, 0);
}

TEST_F(WindowTest, StackKeepsOriginAndPenPerWindow) {
    FillPlanesWithNoise(41);
    const ScreenSnapshot clean = TakeSnapshot();
    EXPECT_EQ(WindowOrigin().X, 0);
    EXPECT_EQ(WindowOrigin().Y, 0);
    Graphics.PenX = 7;
    Graphics.PenY = 8;

    OpenWindow(40, 30, 300, 200);
    EXPECT_EQ(Graphics.PenX, 0);
    EXPECT_EQ(Graphics.PenY, 0);
    EXPECT_EQ(WindowOrigin().X, 40);
    EXPECT_EQ(WindowOrigin().Y, 30);
    FillBox(40, 30, 300, 200, 1);
    Graphics.PenX = 55;
    Graphics.PenY = 66;

    OpenWindow(100, 100, 400, 250); // overlaps the first
    EXPECT_EQ(WindowOrigin().X, 100);
    EXPECT_EQ(Graphics.OpenWindows, 2);
    FillBox(0, 0, 639, 479, 2);

    CloseWindow();
    EXPECT_EQ(Graphics.PenX, 55);
    EXPECT_EQ(Graphics.PenY, 66);
    EXPECT_EQ(WindowOrigin().X, 40);
    EXPECT_EQ(PlanarPixel(50, 40), 2);   // drawn after the second window opened, not saved by it
    EXPECT_EQ(PlanarPixel(150, 150), 1); // the second window's content at its opening

    CloseWindow();
    EXPECT_EQ(Graphics.PenX, 7);
    EXPECT_EQ(Graphics.PenY, 8);
    EXPECT_EQ(Graphics.OpenWindows, 0);
    EXPECT_EQ(Graphics.TopWindow, nullptr);
    for (const PixelPos& p : ChangedPixels(clean)) {
        ASSERT_FALSE(p.X >= 40 && p.X <= 300 && p.Y >= 30 && p.Y <= 200) << p;
    }
}

} // namespace
