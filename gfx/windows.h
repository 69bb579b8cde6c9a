#pragma once
// The stack of saved screen rectangles: OpenWindow keeps the pixels of a rectangle in a heap
// block, CloseWindow puts them back. Window-relative text is placed from the top window's
// corner.

#include <cstdint>
#include <span>

// One open window, at the start of its heap block; the saved pixels follow it in the same
// block:
//   left edge mask, then the left edge byte of each row for planes 3, 2, 1, 0;
//   for planes 3, 2, 1, 0 each row's full middle bytes;
//   right edge mask, then the right edge byte of each row for planes 3, 2, 1, 0.
struct SavedWindow {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // as passed to OpenWindow
    int16_t PenX = 0, PenY = 0;             // the text pen when the window was opened
    SavedWindow* Link = nullptr;            // the window below, null for the first
};

struct ScreenPoint {
    int16_t X = 0;
    int16_t Y = 0;
};

// Bytes a window over the rectangle takes from the heap: 18 + 4 * rows * (width div 8 + 2),
// at least what it stores. The first 16 of them are the corners, pen and link of the record;
// the record's link is a host pointer, wider than that, so the host block is a little larger.
uint32_t SavedWindowSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Saves the rectangle (x1 <= x2, y1 <= y2, reaching at least to the end of the byte that holds
// x1; corners are not swapped) and makes it the top window; the pen goes to (0, 0). When the
// right edge ends a byte, the byte after it (eight pixels outside) is saved too. Fails without
// changing anything with GraphicsError 5 when the block would need 64 KB or more or the corners
// are out of order, 6 when the largest free block is too small.
void OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Puts the top window's pixels back (always copying, whatever the write operation), restores
// the pen of its opening and pops it. GraphicsError 7 and nothing else when no window is open.
void CloseWindow();

// The top window's corner, or (0, 0) when none is open.
ScreenPoint WindowOrigin();

// The saved pixel bytes of an open window, in the order above.
std::span<const uint8_t> SavedWindowBytes(const SavedWindow& window);

// Frees the top window without drawing anything, for a fresh start of the graphics state.
void DiscardTopWindow();
