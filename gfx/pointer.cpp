#include "gfx/pointer.h"

#include "gfx/view_window.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

#include <algorithm>

// The arrow is written straight into the planes of video memory. A VGA would need its map mask
// and read map select saved around the pointer's drawing (it may interrupt main-line drawing)
// and its write function left at Copy; with direct plane access there is no such register state
// to disturb, so nothing is saved or restored here, and the drawing library's write operation
// is neither used nor changed.

SoftCursorState SoftCursor;

namespace {

// Bit 15 is the leftmost pixel of a row. 0 marks the arrow's outline and body, drawn dark.
constexpr std::array<uint16_t, ArrowRows> ScreenMask = {
    0x3FFF, 0x5FFF, 0x6FFF, 0x77FF, 0x7BFF, 0x7DFF, 0x7EFF, 0x7F7F,
    0x7FBF, 0x7C7F, 0x6DFF, 0x56FF, 0x36FF, 0xFB7F, 0xFB7F, 0xFCFF,
};
// 1 marks the arrow's interior, drawn bright.
constexpr std::array<uint16_t, ArrowRows> CursorMask = {
    0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
    0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000,
};

// The view scrolls when the pointer comes within this many rows of the window's top, or goes
// more than ScrollBottomRow rows below it (19 rows from the bottom of the 480 shown).
constexpr int ScrollTopRows = 20;
constexpr int ScrollBottomRow = 460;

constexpr char NoDriverMessage[] = "Mouse driver not found. Press Return to continue.";

// Offset in a plane of byte `column` (0..2) of arrow row `row` with the arrow at `at`.
// Quirk: plane addresses are 16 bits wide and wrap as the adapter's do, so no position reaches
// outside a plane (the lowest arrow, at line 800, ends well inside it).
uint16_t ArrowByte(MousePoint at, int row, int column) {
    const int x = at.X >> 3; // arithmetic shift: the byte column, rounding down
    return static_cast<uint16_t>((at.Y + row) * PlanarBytesPerRow + x + column);
}

uint8_t& SavedByte(int plane, int row, int column) {
    return SoftCursor.SavedBackground[((plane - 1) * ArrowRows + row) * ArrowRowBytes + column];
}

void SaveBackground(MousePoint at) {
    for (int plane = 1; plane <= ArrowPlanes; ++plane) {
        for (int row = 0; row < ArrowRows; ++row) {
            for (int column = 0; column < ArrowRowBytes; ++column) {
                SavedByte(plane, row, column) = Video.Planes[plane][ArrowByte(at, row, column)];
            }
        }
    }
}

// Erasing the arrow: the saved pixels go back into planes 1 to 3.
void RestoreBackground(MousePoint at) {
    for (int plane = 1; plane <= ArrowPlanes; ++plane) {
        for (int row = 0; row < ArrowRows; ++row) {
            for (int column = 0; column < ArrowRowBytes; ++column) {
                Video.Planes[plane][ArrowByte(at, row, column)] = SavedByte(plane, row, column);
            }
        }
    }
}

// Byte `column` of a 24-bit row, leftmost byte first.
uint8_t RowByte(uint32_t row24, int column) {
    return static_cast<uint8_t>(row24 >> (8 * (ArrowRowBytes - 1 - column)));
}

// Draws the arrow with its top-left corner at `at`. Each mask row is shifted right by x mod 8
// into 24 bits. Interior pixels become 1 in planes 1 to 3 (colour 14 or 15); outline pixels
// become 1 in planes 2 and 3 and 0 in plane 1 (colour 12 or 13); the rest stay as they were.
void DrawArrow(MousePoint at) {
    const int shift = at.X & 7;
    for (int row = 0; row < ArrowRows; ++row) {
        const uint32_t bright = (uint32_t{CursorMask[row]} << 8) >> shift;
        // Pixels beyond the mask's 16 on either side count as ScreenMask 1, so they are never
        // dark: the low byte is filled with ones before the shift, the top bits after it.
        const uint32_t screen =
            (((uint32_t{ScreenMask[row]} << 8) | 0xFF) >> shift) | (0xFFFFFFu << (24 - shift));
        const uint32_t dark = ~screen & 0xFFFFFFu;
        for (int column = 0; column < ArrowRowBytes; ++column) {
            const uint16_t offset = ArrowByte(at, row, column);
            const uint8_t brightBits = RowByte(bright, column);
            const uint8_t darkBits = RowByte(dark, column);
            for (int plane = 1; plane <= ArrowPlanes; ++plane) {
                Video.Planes[plane][offset] |= brightBits;
            }
            Video.Planes[1][offset] &= static_cast<uint8_t>(~darkBits);
            Video.Planes[2][offset] |= darkBits;
            Video.Planes[3][offset] |= darkBits;
        }
    }
}

// Scrolls the view by exactly the pointer's movement once the pointer is near the window's
// top going up or near its bottom going down, and stops at the ends of the main screen.
void FollowPointer(int y, int previousY) {
    int top = ViewTop;
    if (y > previousY && y - top > ScrollBottomRow) {
        top += y - previousY;
    } else if (y < previousY && y - top < ScrollTopRows) {
        top += y - previousY;
    }
    ViewTop = static_cast<int16_t>(std::clamp<int>(top, 0, ViewTopLimit));
    SetDisplayStart(ViewTop);
}

// Waits for the Return that ends the user's line. An extended key's scan code is read with it,
// so it is never taken for a character.
// Quirk: a quit request ends the wait as well, since nobody is left to press Return.
void WaitForReturn() {
    for (;;) {
        const uint8_t character = ReadKeyChar();
        if (character == KeyEnter || QuitSignalled()) {
            return;
        }
        if (character == 0) {
            ReadKeyChar();
        }
    }
}

void ReportNoDriver() {
    SetVideoMode(TextMode);
    WriteTextScreen(NoDriverMessage);
    WaitForReturn();
    SetVideoMode(PlanarMode);
}

} // namespace

bool InitSoftCursor() {
    SoftCursor.CursorShowCount = 0;
    if (MouseInit() != 0xFFFF) {
        ReportNoDriver();
        return false;
    }
    SoftCursor.SavedBackground.fill(0);
    SetOnMove(OnMove);
    SetOnShow(OnShow);
    SetOnHide(OnHide);
    ViewTop = 0;
    SoftCursor.Position = SoftCursor.Previous = PointerStart;
    SetMousePos(PointerStart.X, PointerStart.Y);
    SetMouseRangeRec(PointerLimits);
    SetMouseRatio(PointerMickeysPer8Pixels, PointerMickeysPer8Pixels);
    return true;
}

void OnMove(int16_t x, int16_t y) {
    SoftCursorState& cursor = SoftCursor;
    if ((x == cursor.Position.X && y == cursor.Position.Y) || cursor.CursorShowCount <= 0) {
        return;
    }
    cursor.Previous = cursor.Position;
    cursor.Position = {x, y};
    FollowPointer(y, cursor.Previous.Y);
    RestoreBackground(cursor.Previous);
    SaveBackground(cursor.Position);
    DrawArrow(cursor.Position);
}

void OnShow() {
    SoftCursorState& cursor = SoftCursor;
    if (cursor.CursorShowCount == 0) {
        // Puts the driver back in step with the arrow, which stood still while hidden. OnMove
        // returns at once, as the position has not changed.
        SetMousePos(cursor.Position.X, cursor.Position.Y);
        SaveBackground(cursor.Position);
        DrawArrow(cursor.Position);
    }
    // Quirk: a signed byte, wrapping as one if shows ever outnumber hides by 128.
    cursor.CursorShowCount = static_cast<int8_t>(cursor.CursorShowCount + 1);
    if (cursor.CursorShowCount == 1) {
        // Quirk: the hand's motion while the arrow was hidden is applied now, from where the
        // arrow shows, instead of being lost to the SetMousePos above, so that a wait that
        // reads the mouse with the arrow hidden (a fade, a key wait) never leaves it behind.
        HoldMouseMotion(false);
    }
}

void OnHide() {
    SoftCursorState& cursor = SoftCursor;
    cursor.CursorShowCount = static_cast<int8_t>(cursor.CursorShowCount - 1);
    if (cursor.CursorShowCount >= 0) {
        RestoreBackground(cursor.Position);
    }
    if (cursor.CursorShowCount <= 0) {
        HoldMouseMotion(true);
    }
}
