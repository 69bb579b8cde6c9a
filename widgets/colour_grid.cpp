/*
 * Draws a grid of colour swatches and moves a three-line selection frame between its cells.
 * CreateColourGrid fills the record, draws each cell and hands the chosen cell to
 * SelectColourCell; PollColourGrid turns a held press into a cell and selects it. Shown records
 * which cell carries the frame, so the old frame can be painted back to the swatch before the new
 * one is drawn. GridColourTable supplies each cell's colour.
 */
#include "widgets/colour_grid.h"

#include "gfx/mouse.h"
#include "gfx/primitives.h"

#include <cstddef>

std::array<uint8_t, GridCellLimit> GridColourTable = {0, 1, 2,  3,  4,  5,  6,  7,
                                                      8, 9, 10, 11, 12, 13, 14, 15};

namespace {

constexpr uint8_t OuterLineColour = 0; // every cell's outer line, and the selection's middle one

int16_t Coord(int value) {
    return static_cast<int16_t>(value);
}

struct CellCorner {
    int X = 0, Y = 0;
};

// Cells run row by row: with 4 columns, cell 6 is column 2 of row 1, so its corner is X + 2 *
// CellWidth, Y + CellHeight.
CellCorner CornerOf(const ColourGrid& grid, int cell) {
    return {grid.X + cell % grid.Columns * grid.CellWidth,
            grid.Y + cell / grid.Columns * grid.CellHeight};
}

// The outline n pixels inside the cell's outer line.
void DrawInset(const ColourGrid& grid, int cell, int n, uint8_t colour) {
    const CellCorner c = CornerOf(grid, cell);
    DrawFrame(Coord(c.X + n), Coord(c.Y + n), Coord(c.X + grid.CellWidth - n),
              Coord(c.Y + grid.CellHeight - n), colour);
}

// Outer line at inset 0, inner frame at inset 1, swatch from inset 2 inward; insets 2 and 3 are
// therefore swatch colour, which SelectColourCell paints back when the frame leaves.
void DrawCell(const ColourGrid& grid, int cell) {
    DrawInset(grid, cell, 0, OuterLineColour);
    DrawInset(grid, cell, 1, grid.FrameColour);
    const CellCorner c = CornerOf(grid, cell);
    FillBox(Coord(c.X + 2), Coord(c.Y + 2), Coord(c.X + grid.CellWidth - 2),
            Coord(c.Y + grid.CellHeight - 2), GridColourTable[cell]);
}

int CellCount(const ColourGrid& grid) {
    return grid.Columns * grid.Rows;
}

} // namespace

void CreateColourGrid(uint8_t selected, int16_t x, int16_t y, uint8_t columns, uint8_t rows,
                      uint8_t cellWidth, uint8_t cellHeight, uint8_t frameColour,
                      uint8_t selectionColour, ColourGrid& grid) {
    // No frame is drawn yet, so the first SelectColourCell has nothing to undo.
    grid.Shown = -1;
    grid.FrameColour = frameColour;
    grid.SelectionColour = selectionColour;
    grid.X = x;
    grid.Y = y;
    grid.CellWidth = cellWidth;
    grid.CellHeight = cellHeight;
    grid.Columns = columns;
    grid.Rows = rows;
    grid.Enabled = true;
    for (int cell = 0; cell < CellCount(grid); ++cell) {
        DrawCell(grid, cell);
    }
    SelectColourCell(grid, selected);
}

void SelectColourCell(ColourGrid& grid, uint8_t cell) {
    grid.Selected = cell;
    // Selecting the cell already shown skips the undo and just draws the frame again.
    if (grid.Shown >= 0 && grid.Shown != cell) {
        // Back to the cell's normal look: swatch colour where the frame was, its inner frame.
        const uint8_t swatch = GridColourTable[static_cast<std::size_t>(grid.Shown)];
        HideMouse();
        DrawInset(grid, grid.Shown, 3, swatch);
        DrawInset(grid, grid.Shown, 2, swatch);
        DrawInset(grid, grid.Shown, 1, grid.FrameColour);
        ShowMouse();
        grid.Shown = -1;
    }
    // While disabled, only Selected and Shown change.
    if (grid.Enabled) {
        HideMouse();
        DrawInset(grid, cell, 3, grid.FrameColour);
        DrawInset(grid, cell, 2, OuterLineColour);
        DrawInset(grid, cell, 1, grid.SelectionColour);
        ShowMouse();
    }
    grid.Shown = static_cast<int8_t>(cell);
}

bool PollColourGrid(ColourGrid& grid) {
    if (!grid.Enabled ||
        !PressedInRect(grid.X, grid.Y, Coord(grid.X + grid.CellWidth * grid.Columns),
                       Coord(grid.Y + grid.CellHeight * grid.Rows))) {
        return false;
    }
    // Strictly inside the grid, so the cell is one of its own; a press on the line two cells
    // share goes to the right or lower one.
    const MousePoint press = MouseEvents.PressPos;
    // With CellWidth and CellHeight 10 and 4 columns, a press 25 right and 12 down of the corner
    // gives row 1, column 2, so cell 6.
    const int cell =
        (press.Y - grid.Y) / grid.CellHeight * grid.Columns + (press.X - grid.X) / grid.CellWidth;
    if (cell != grid.Shown) {
        SelectColourCell(grid, static_cast<uint8_t>(cell));
    }
    return true;
}

uint8_t GridColour(const ColourGrid& grid) {
    return GridColourTable[grid.Selected];
}
