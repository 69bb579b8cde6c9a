#include "gfx/graphics_state.h"

#include "gfx/windows.h"
#include "platform/dos/video_memory.h"

GraphicsState Graphics;

namespace {

// The word the video BIOS keeps as the number of text columns of a mode; in the planar mode it
// is also the number of bytes in one row of a plane.
uint16_t BiosColumns(uint8_t mode) {
    return mode == LinearMode ? 40 : 80;
}

} // namespace

void InitGraphics() {
    while (Graphics.TopWindow != nullptr) {
        DiscardTopWindow();
    }
    Graphics = GraphicsState{};
}

void SetGraphicsMode(uint8_t mode) {
    SetVideoMode(mode);
    Graphics.BytesPerRow = BiosColumns(mode);
    Graphics.PenX = 0;
    Graphics.PenY = 0;
    Graphics.WriteOp = WriteOp::Copy;
}

// Every primitive writes the bit planes itself, with its own mask, colour and operation, so
// the write path holds nothing between calls and there is nothing left over to reset. The call
// stays so that the shell and exit paths read as they do on real hardware.
void ResetVgaWriteState() {}

void SetWriteOp(WriteOp op) {
    Graphics.WriteOp = static_cast<WriteOp>(static_cast<uint8_t>(op) & 3);
}
