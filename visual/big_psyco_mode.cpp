/*
 * Switches Big Psyco mode on and off through Screen.BigPsycoMode. It checks free memory before
 * hiding the main screen. When the mode ends or the picture fails to load, ShowMainScreenAgain
 * restores the buttons, the screen and the pointer.
 */
#include "visual/big_psyco_mode.h"

#include "gfx/mouse.h"
#include "platform/dos/memory.h"
#include "screens/appended_picture.h"
#include "screens/fades.h"
#include "screens/main_palette.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/screen_state.h"
#include "visual/big_psyco.h"
#include "visual/spectrum_settings.h"
#include "widgets/buttons.h"

namespace {

void ShowMainScreenAgain() {
    EnableAllButtons();
    RebuildMainScreen();
    ShowMouse();
}

} // namespace

void ToggleBigPsyco() {
    Screen.BigPsycoMode = !Screen.BigPsycoMode;
    if (!Screen.BigPsycoMode) {
        ShowMainScreenAgain();
        return;
    }
    // The flag has already been flipped on above, so each failure path must set it back to false.
    if (LargestFreeBlock() < BigPsycoMemoryNeeded) {
        Screen.BigPsycoMode = false;
        MessageBox(NotEnoughMemoryMessage);
        return;
    }
    ClearMouseEvents();
    FadeOut(ScreenPalette);
    HideMouse();
    DisableAllButtons();
    if (!LoadAppendedPicture(PicturePalette)) {
        Screen.BigPsycoMode = false;
        ShowMainScreenAgain();
    }
}
