#pragma once
// A row (or grid) of framed colour swatches from which the user picks a palette colour by
// pressing on it; the chosen swatch carries a three-line selection frame. Holding the button and
// sliding along the swatches moves the selection from cell to cell.

#include <array>
#include <cstdint>

constexpr int GridCellLimit = 16;

// The palette colour each cell shows: cell i shows GridColourTable[i]. The program's start-up
// changes some entries so that its grid offers the colours it wants.
extern std::array<uint8_t, GridCellLimit> GridColourTable;

struct ColourGrid {
    uint8_t FrameColour = 0;               // inner frame of every cell
    uint8_t SelectionColour = 0;           // outermost line of the selection frame
    int16_t X = 0, Y = 0;                  // top-left corner of cell 0
    uint8_t CellWidth = 0, CellHeight = 0; // pitch: neighbouring cells share their outer line
    uint8_t Columns = 0, Rows = 0;         // cells are numbered row by row from 0
    int8_t Shown = -1;                     // the cell whose selection frame is drawn, -1 none
    uint8_t Selected = 0;
    bool Enabled = false; // nothing is drawn or polled while it is clear
};

// Fills the record, draws every cell and marks the selected one. Columns x rows is at most
// GridCellLimit.
void CreateColourGrid(uint8_t selected, int16_t x, int16_t y, uint8_t columns, uint8_t rows,
                      uint8_t cellWidth, uint8_t cellHeight, uint8_t frameColour,
                      uint8_t selectionColour, ColourGrid& grid);

// Selects the cell and moves the selection frame to it.
void SelectColourCell(ColourGrid& grid, uint8_t cell);

// Selects the cell under a held button. True whenever a button is held over the grid, also
// when the cell was selected already; the caller compares GridColour with its setting. The
// press is left for others to see.
bool PollColourGrid(ColourGrid& grid);

// The palette colour of the selected cell.
uint8_t GridColour(const ColourGrid& grid);
