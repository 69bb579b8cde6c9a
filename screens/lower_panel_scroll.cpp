/*
 * Scrolls the screen down until the lower panel shows. While music plays it moves 5 lines per
 * mixer block; otherwise it moves 1 line per retrace.
 */
#include "screens/lower_panel_scroll.h"

#include "app/block_wait.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "gfx/view_window.h"
#include "platform/host/display.h"

namespace {

constexpr int16_t AlreadyLowFrom = 320;
constexpr int16_t LinesPerBlock = 5;
constexpr int16_t LinesPerRetrace = 1;

} // namespace

void ScrollToLowerPanel() {
    if (ViewTop >= AlreadyLowFrom) {
        return;
    }
    HideMouse();
    WaitRetrace();
    // One more than the parity, so the first step goes at once.
    auto noted = static_cast<uint8_t>(Player.BlockParity + 1);
    ++ViewTop;
    while (ViewTop <= ViewTopLimit) {
        SetDisplayStart(ViewTop);
        if (Player.Playing) {
            noted = WaitForBlockParityChange(noted);
            ViewTop += LinesPerBlock;
        } else {
            WaitRetrace();
            ViewTop += LinesPerRetrace;
        }
    }
    // Steps of 5 can overshoot the limit, so the display start is set to the limit exactly at the
    // end.
    SetDisplayStart(ViewTopLimit);
    ShowMouse();
}
