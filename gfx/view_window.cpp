#include "gfx/view_window.h"

#include "platform/dos/video_memory.h"

int16_t ViewTop = 0;

// The address is one 16-bit value here, written and presented on the main thread alike, so
// the display never sees half of an update and nothing needs to be held off around it.
void SetDisplayStart(int16_t line) {
    SetCrtcStart(static_cast<uint16_t>(line * PlanarBytesPerRow));
}
