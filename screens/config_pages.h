#pragma once
// The four pages of the Configuration dialog, shown one at a time in its page area: the palette
// editor, the spectrum analyser's settings, the calibration of the Psyco lights and the player's
// options. Every control acts at once; a page's controls are made again, from the current
// settings, each time the page is drawn.

#include <cstdint>

enum class ConfigPageId : uint8_t { Palette = 0, Spectrum = 1, Psyco = 2, Misc = 3 };
constexpr int ConfigPageCount = 4;

// Kept while the dialog is closed, so it reopens where the user left it. Main thread only.
struct ConfigDialogState {
    ConfigPageId ConfigPage = ConfigPageId::Palette;
    uint8_t SelectedColour = 1; // the colour the Palette page edits
};

extern ConfigDialogState ConfigDialog;

// The cell of the Palette page's colour grid that shows a palette colour; a colour the grid
// does not offer keeps its own number.
uint8_t ColourCellOf(uint8_t colour);

// The page area filled afresh and the shown page drawn with its controls. Call with the pointer
// hidden and the program's font selected.
void DrawConfigPage();

// The shown page's controls polled, and what they changed put into effect.
void HandleConfigPage();
