// The colour grid drawn on the planar screen and picked from through the platform's mouse
// driver, with the swatch colours the program's configuration dialog offers.

#include "widgets/colour_grid.h"

#include "gfx/mouse.h"
#include "platform/dos/mouse_driver.h"
#include "support/button_screen.h"
#include "support/expected_pixels.h"
#include "support/hide_counter.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr uint8_t Frame = 6;
constexpr uint8_t Selection = 15;

constexpr std::array<uint8_t, GridCellLimit> ProgramSwatches = {0,  1,  4,  5,  7,  8,  9,  10,
                                                                11, 12, 14, 11, 12, 13, 14, 15};

class ColourGridTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        GridColourTable = ProgramSwatches;
        blank = TakeSnapshot();
    }
    void TearDown() override {
        GridColourTable = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        ButtonsTest::TearDown();
    }

    ScreenSnapshot blank;
};

// Eleven cells of 20 x 25 from (143, 300): cell i spans columns 143 + 20i .. 163 + 20i and rows
// 300..325, sharing its outer lines with its neighbours; `marked` carries the selection frame.
ExpectedPixels RowPicture(int marked) {
    ExpectedPixels e;
    for (int i = 0; i < 11; ++i) {
        const int x = 143 + 20 * i;
        e.Frame(x, 300, x + 20, 325, 0);
        e.Frame(x + 1, 301, x + 19, 324, Frame);
        e.Box(x + 2, 302, x + 18, 323, ProgramSwatches[static_cast<size_t>(i)]);
    }
    const int x = 143 + 20 * marked;
    e.Frame(x + 3, 303, x + 17, 322, Frame);
    e.Frame(x + 2, 302, x + 18, 323, 0);
    e.Frame(x + 1, 301, x + 19, 324, Selection);
    return e;
}

class ColourRowTest : public ColourGridTest {
protected:
    void SetUp() override {
        ColourGridTest::SetUp();
        CreateColourGrid(3, 143, 300, 11, 1, 20, 25, Frame, Selection, grid);
    }

    ColourGrid grid;
};

TEST_F(ColourRowTest, CreationDrawsEveryCellAndMarksTheSelectedOneOnly) {
    ExpectPixelsOnScreen(RowPicture(3), blank);
    EXPECT_EQ(grid.Selected, 3);
    EXPECT_EQ(grid.Shown, 3);
    EXPECT_TRUE(grid.Enabled);
    EXPECT_EQ(GridColour(grid), 5);
    EXPECT_FALSE(MouseHidden());
}

TEST_F(ColourRowTest, PressSelectsAndSlidingMovesTheSelection) {
    Press(253, 312); // cell 5
    EXPECT_TRUE(PollColourGrid(grid));
    EXPECT_EQ(grid.Selected, 5);
    EXPECT_EQ(GridColour(grid), 8);
    ExpectPixelsOnScreen(RowPicture(5), blank);
    MouseDriverMoveTo(290, 320); // cell 7, the button still held
    EXPECT_TRUE(PollColourGrid(grid));
    EXPECT_EQ(GridColour(grid), 10);
    ExpectPixelsOnScreen(RowPicture(7), blank);
    EXPECT_TRUE(MousePressed()); // left for the others
    Release(290, 320);
    EXPECT_FALSE(PollColourGrid(grid));
}

TEST_F(ColourRowTest, PressOnTheSelectedCellReportsItAndDrawsNothing) {
    const ScreenSnapshot drawn = TakeSnapshot();
    const HideCounter counter;
    Press(210, 310);
    EXPECT_TRUE(PollColourGrid(grid));
    EXPECT_EQ(counter.Hides(), 0);
    EXPECT_EQ(grid.Selected, 3);
    EXPECT_EQ(ChangedPixels(drawn), PixelSet{});
}

struct GridPressCase {
    PixelPos Press;
    int Cell; // -1: the press is not on the grid
};

void PrintTo(const GridPressCase& c, std::ostream* out) {
    *out << c.Press;
}

class ColourRowPressTest : public ColourRowTest,
                           public ::testing::WithParamInterface<GridPressCase> {};

// The grid is strictly inside columns 143..363 and rows 300..325; a press on the line two cells
// share goes to the cell on its right.
TEST_P(ColourRowPressTest, PressPicksTheCellUnderIt) {
    const GridPressCase& c = GetParam();
    Press(c.Press.X, c.Press.Y);
    EXPECT_EQ(PollColourGrid(grid), c.Cell >= 0);
    const int expected = c.Cell >= 0 ? c.Cell : 3;
    EXPECT_EQ(grid.Selected, expected);
    ExpectPixelsOnScreen(RowPicture(expected), blank);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ColourRowPressTest,
    ::testing::Values(GridPressCase{{163, 310}, 1}, GridPressCase{{162, 310}, 0},
                      GridPressCase{{144, 301}, 0}, GridPressCase{{362, 324}, 10},
                      GridPressCase{{343, 310}, 10}, GridPressCase{{143, 310}, -1},
                      GridPressCase{{200, 300}, -1}, GridPressCase{{363, 310}, -1},
                      GridPressCase{{200, 325}, -1}, GridPressCase{{500, 310}, -1}));

TEST_F(ColourRowTest, SelectColourCellMovesTheFrame) {
    SelectColourCell(grid, 10);
    EXPECT_EQ(GridColour(grid), 14);
    ExpectPixelsOnScreen(RowPicture(10), blank);
    SelectColourCell(grid, 0);
    ExpectPixelsOnScreen(RowPicture(0), blank);
}

TEST_F(ColourRowTest, DisabledGridIgnoresPresses) {
    grid.Enabled = false;
    Press(253, 312);
    EXPECT_FALSE(PollColourGrid(grid));
    EXPECT_EQ(grid.Selected, 3);
    ExpectPixelsOnScreen(RowPicture(3), blank);
}

// Cells are numbered row by row; a press on the line between two rows goes to the lower one.
TEST_F(ColourGridTest, CellsOfAGridAreNumberedRowByRow) {
    ColourGrid grid;
    CreateColourGrid(0, 100, 100, 4, 2, 30, 20, Frame, Selection, grid);
    Press(145, 125); // column 1, row 1
    EXPECT_TRUE(PollColourGrid(grid));
    EXPECT_EQ(grid.Selected, 5);
    EXPECT_EQ(GridColour(grid), 8);
    Release(145, 125);
    Press(205, 120); // on the line between rows, column 3
    EXPECT_TRUE(PollColourGrid(grid));
    EXPECT_EQ(grid.Selected, 7);
    // The frame sits on cell 7 (columns 190..220, rows 120..140): the selection colour at
    // inset 1, black at inset 2, the frame colour at inset 3; cell 5 is plain again.
    EXPECT_EQ(PlanarPixel(191, 130), Selection);
    EXPECT_EQ(PlanarPixel(192, 130), 0);
    EXPECT_EQ(PlanarPixel(193, 130), Frame);
    EXPECT_EQ(PlanarPixel(194, 130), 10);
    EXPECT_EQ(PlanarPixel(131, 130), Frame);
    EXPECT_EQ(PlanarPixel(132, 130), 8);
    EXPECT_EQ(PlanarPixel(133, 130), 8);
}

} // namespace
