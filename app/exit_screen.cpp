/*
 * Undoes the main screen for leaving: fade unless the full-screen picture shows, pointer stopped,
 * display registers and text mode restored, resident mark removed.
 */
#include "app/exit_screen.h"

#include "app/resident_check.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/view_window.h"
#include "platform/dos/video_memory.h"
#include "screens/fades.h"
#include "screens/main_palette.h"
#include "screens/screen_state.h"

void ExitScreen() {
    if (!Screen.BigPsycoMode) {
        FadeOut(ScreenPalette);
    }
    HideMouse();
    SuspendMouseEvents();
    SetCrtcStart(0);
    ResetVgaWriteState();
    SetGraphicsMode(TextMode);
    RemoveResidentMark();
}
