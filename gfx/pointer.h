#pragma once
// The software pointer (the SoftCursor): a 16 x 16 arrow the program draws itself into bit
// planes 1 to 3, so that it can travel over the whole 810-line main screen while the 480-line
// window the display shows follows it. It plugs into the mouse layer through the OnMove, OnShow
// and OnHide hooks.
//
// Plane 0 is never touched: with the main palette colours 12/13 and 14/15 look the same, so the
// arrow looks the same over any pixel and drawing that only changes plane 0 (the oscilloscopes)
// may go on under a visible pointer.

#include "gfx/mouse.h"

#include <array>
#include <cstdint>

constexpr int ArrowRows = 16;
constexpr int ArrowRowBytes = 3; // a 16-pixel row shifted to any bit position spans 3 bytes
constexpr int ArrowPlanes = 3;   // planes 1, 2 and 3
constexpr int SavedBackgroundBytes = ArrowPlanes * ArrowRows * ArrowRowBytes; // 144

constexpr MousePoint PointerStart = {430, 310};
constexpr MouseRange PointerLimits = {0, 0, 630, 800};
constexpr uint16_t PointerMickeysPer8Pixels = 8; // both ways: one mickey, one pixel

struct SoftCursorState {
    MousePoint Position; // the arrow's top-left corner, which is its hot spot
    MousePoint Previous; // the position before the last move
    // Shown while 1 or more. Each HideMouse lowers it and each ShowMouse raises it, so nested
    // hides need as many shows before the arrow comes back.
    int8_t CursorShowCount = 0;
    // The pixels under the arrow: planes 1, 2, 3 in turn, 16 rows of 3 bytes each.
    std::array<uint8_t, SavedBackgroundBytes> SavedBackground{};
};

extern SoftCursorState SoftCursor;

// Pointer start-up, once before the main screen is drawn: starts the mouse (MouseInit), and
// with a driver installs the pointer's hooks, puts the pointer at PointerStart with ViewTop 0,
// the PointerLimits and one mickey per pixel; the arrow first appears at the next ShowMouse.
// Without a driver it says so on the text screen, waits for Return and goes back to the
// graphics mode; the program then runs from the keyboard. Returns whether a driver was found.
bool InitSoftCursor();

// The hooks. OnMove runs in the mouse event handler: it moves the arrow and scrolls the view.
// OnShow and OnHide are the bodies of ShowMouse and HideMouse; while the arrow is hidden the
// driver holds the hand's motion back, and OnShow applies it once the arrow is back, so the
// arrow moves on to where the hand went.
void OnMove(int16_t x, int16_t y);
void OnShow();
void OnHide();
