#pragma once
// The main screen in tests: built the way start-up builds it, without the fade, on a fresh
// graphics state with a pointing device, an empty module and a player at rest; and a reader of
// the seven-segment read-outs that knows the segments' pixels on its own.

#include "support/planar_screen.h"

#include <cstdint>
#include <string>

// A fresh screen state, module and player; the buttons with the program's style and font; then
// "Quit", "Help", the whole screen for FFT method 1 and the other buttons. Nothing is faded in.
class MainScreenTest : public PlanarScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The screen again from scratch for another FFT method: the buttons made anew.
    static void BuildFor(uint8_t fftMethod);
};

// The clock double clicks are timed on while a test drives the mouse driver: a test moves it on
// by far more than a double click's time before each press it means as a single click.
extern uint32_t TestMouseTicks;

// The mouse driver's event handler and the buttons' press and release hooks installed afresh
// (the fixture's reset forgot them), double clicks timed on TestMouseTicks, which starts at 1000.
// True when the driver answered.
bool InstallTestMouse();

// The characters a read-out shows in `cells` cells from byte column `column` on glyph line
// `line`, read from one plane (0: the value layer, 3: the ghost layer): a digit, ';' for a cell
// with nothing lit, ':' for the slash, '<' for the colon, '?' for anything else.
std::string ReadoutText(int column, int line, int cells, int plane = 0);

// The colour of a pixel as the display shows it: row `row` of the window from the display
// start.
uint8_t ShownPixel(int x, int row);
