/*
 * Saves screen rectangles on a stack of heap blocks and puts them back. OpenWindow allocates a
 * block holding a SavedWindow record and then the rectangle's plane bytes, links it over the
 * previous top window and resets the pen. CloseWindow writes the bytes back in the same order,
 * restores the pen and pops the block through DiscardTopWindow, so windows close in reverse order
 * of opening.
 */
#include "gfx/windows.h"

#include "gfx/graphics_state.h"
#include "gfx/plane_writes.h"
#include "platform/dos/memory.h"
#include "platform/dos/video_memory.h"

#include <new>

namespace {

// The corners, pen and link at the start of a block as its size counts them; the rest of the
// block is the saved pixels.
constexpr uint32_t RecordBytes = 16;
// The counted size must fit in 16 bits; OpenWindow refuses anything larger.
constexpr uint32_t LargestBlock = 65535;

// Planes in the order a block stores them.
constexpr int StoredPlanes[PlaneCount] = {3, 2, 1, 0};

// The saved pixels start right after the SavedWindow record, in the same allocation that
// HostBlockBytes sizes.
uint8_t* PixelBytes(SavedWindow* window) {
    return reinterpret_cast<uint8_t*>(window + 1);
}

size_t HostBlockBytes(uint32_t size) {
    return sizeof(SavedWindow) + (size - RecordBytes);
}

// The columns of a window's rows.
// Quirk: unlike a fill, a right edge ending a byte saves (and restores) the whole next byte.
struct WindowColumns {
    uint8_t LeftMask;
    int Middle;
    uint8_t RightMask;
};

WindowColumns ColumnsOf(int x1, int x2) {
    const int first = x1 & 7;
    // Counts the full bytes after the left edge byte: x1 3 and x2 20 give (18 - 5) / 8 = 1.
    const int middle = ((x2 - x1 + 1) - (8 - first)) / 8;
    const int rightBits = (x2 + 1) & 7;
    return {static_cast<uint8_t>(0xFF >> first), middle > 0 ? middle : 0,
            rightBits == 0 ? uint8_t{0xFF} : static_cast<uint8_t>(~(0xFF >> rightBits))};
}

// Writes the masked pixels of one saved plane byte back.
void RestoreByte(int plane, uint16_t offset, uint8_t mask, uint8_t saved) {
    // Only the mask pixels take the saved value; the rest of the byte keeps what is on screen now.
    uint8_t& byte = Video.Planes[plane][offset];
    byte = static_cast<uint8_t>((byte & ~mask) | (saved & mask));
}

} // namespace

uint32_t SavedWindowSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // Quirk: 32-bit arithmetic, so a rectangle far too large comes out at 64 KB or more, not
    // wrapped small.
    const auto rows = static_cast<uint32_t>(y2 - y1 + 1);
    const auto bytes = static_cast<uint32_t>((x2 - x1 + 1) / 8 + 2);
    // The 18 is the 16 record bytes plus the two stored masks; each of the four planes gets rows
    // times (width div 8 + 2) bytes, enough for both edge bytes and the middle ones.
    return 18 + 4 * rows * bytes;
}

void OpenWindow(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const uint32_t size = SavedWindowSize(x1, y1, x2, y2);
    // Reversed corners and blocks over 64 KB both report WindowTooLarge.
    if (x2 < x1 || y2 < y1 || size > LargestBlock) {
        Graphics.GraphicsError = GraphicsErrorCode::WindowTooLarge;
        return;
    }
    // The heap is tried only when LargestFreeBlock reports room for the counted size; either
    // failure reports WindowNoMemory and changes nothing.
    void* block =
        LargestFreeBlock() >= size ? ::operator new(HostBlockBytes(size), std::nothrow) : nullptr;
    if (block == nullptr) {
        Graphics.GraphicsError = GraphicsErrorCode::WindowNoMemory;
        return;
    }
    // The record keeps the caller's pen and the previous top window, so that CloseWindow can
    // restore the pen and DiscardTopWindow can relink the stack.
    auto* window =
        new (block) SavedWindow{x1, y1, x2, y2, Graphics.PenX, Graphics.PenY, Graphics.TopWindow};
    Graphics.TopWindow = window;

    const WindowColumns columns = ColumnsOf(x1, x2);
    uint8_t* out = PixelBytes(window);
    *out++ = columns.LeftMask;
    // Stores the left mask, then the left edge bytes by plane (3, 2, 1, 0) and row, then the
    // middle bytes, the right mask and the right edge bytes; CloseWindow must read them in exactly
    // this order.
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            *out++ = Video.Planes[plane][PlaneOffset(x1, y)];
        }
    }
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            uint16_t offset = PlaneOffset(x1, y);
            for (int i = 0; i < columns.Middle; ++i) {
                *out++ = Video.Planes[plane][++offset];
            }
        }
    }
    *out++ = columns.RightMask;
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            *out++ =
                Video.Planes[plane][static_cast<uint16_t>(PlaneOffset(x1, y) + 1 + columns.Middle)];
        }
    }

    Graphics.PenX = 0;
    Graphics.PenY = 0;
    Graphics.GraphicsError = GraphicsErrorCode::None;
    ++Graphics.OpenWindows;
}

void CloseWindow() {
    SavedWindow* window = Graphics.TopWindow;
    if (window == nullptr) {
        Graphics.GraphicsError = GraphicsErrorCode::NoWindowOpen;
        return;
    }
    const int x1 = window->X1, y1 = window->Y1, x2 = window->X2, y2 = window->Y2;
    Graphics.PenX = window->PenX;
    Graphics.PenY = window->PenY;

    const int middle = ColumnsOf(x1, x2).Middle;
    const uint8_t* in = PixelBytes(window);
    const uint8_t leftMask = *in++;
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            RestoreByte(plane, PlaneOffset(x1, y), leftMask, *in++);
        }
    }
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            uint16_t offset = PlaneOffset(x1, y);
            for (int i = 0; i < middle; ++i) {
                Video.Planes[plane][++offset] = *in++;
            }
        }
    }
    const uint8_t rightMask = *in++;
    for (const int plane : StoredPlanes) {
        for (int y = y1; y <= y2; ++y) {
            RestoreByte(plane, static_cast<uint16_t>(PlaneOffset(x1, y) + 1 + middle), rightMask,
                        *in++);
        }
    }

    // The block is popped and freed only after all its bytes have been read.
    DiscardTopWindow();
    Graphics.GraphicsError = GraphicsErrorCode::None;
}

ScreenPoint WindowOrigin() {
    if (Graphics.TopWindow == nullptr) {
        return {};
    }
    return {Graphics.TopWindow->X1, Graphics.TopWindow->Y1};
}

std::span<const uint8_t> SavedWindowBytes(const SavedWindow& window) {
    const uint32_t size = SavedWindowSize(window.X1, window.Y1, window.X2, window.Y2);
    return {reinterpret_cast<const uint8_t*>(&window + 1), size - RecordBytes};
}

void DiscardTopWindow() {
    SavedWindow* window = Graphics.TopWindow;
    if (window == nullptr) {
        return;
    }
    // Pops without restoring the screen; an empty stack is left alone.
    Graphics.TopWindow = window->Link;
    --Graphics.OpenWindows;
    window->~SavedWindow();
    ::operator delete(window);
}
