/*
 * Loads a module, decides from its load error and the user's policy whether to keep it, and then
 * either starts and draws it or frees it and flags the failure.
 */
#include "app/load_flow.h"

#include <string>

#include "app/program.h"
#include "app/settings.h"
#include "app/timing_scan.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "modules/mod_loader.h"
#include "platform/dos/dos_paths.h"
#include "screens/button_dispatch.h"
#include "screens/info_panel.h"
#include "screens/main_buttons.h"
#include "screens/message_box.h"
#include "screens/screen_state.h"
#include "screens/voice_leds.h"

bool ConfirmDefectiveLoad() {
    const uint8_t error = LoadedModule.LoadError;
    // A file that never opened has nothing to keep, so neither the policy nor a question applies.
    if (error == LoadFileNotFound) {
        return false;
    }
    switch (DisplayOptions.DefectiveModPolicy) {
    case DefectiveModChoice::SkipAlways:
        return false;
    case DefectiveModChoice::LoadAlways:
        return true;
    case DefectiveModChoice::Ask:
        break;
    }
    if (Screen.BigPsycoMode) {
        return false; // no question is asked over the full-screen picture
    }
    // LoadErrorText is indexed by the error code, so the question names the error the loader
    // found.
    return ConfirmBox("Error: " + std::string(LoadErrorText[error]) + ". Load anyway?");
}

void LoadAndStart(const std::string& path) {
    const PathParts parts = SplitPath(path);
    // The name is updated before loading, so it changes even when the file is then refused.
    Program.CurrentFileName = parts.Name + parts.Extension;
    if (Player.Playing) {
        StopPlayback();
    }
    if (Program.ModuleLoaded) {
        // Freeing leaves ModuleLoaded as it was; it is reset only on refusal.
        FreeModule();
    }
    LoadModule(path);
    const bool accepted = LoadedModule.LoadError == LoadOk || ConfirmDefectiveLoad();
    if (!accepted) {
        FreeModule();
        Program.ModuleLoaded = false;
        if (!Screen.BigPsycoMode) {
            SetTransportButtonsEnabled(false);
        }
        Program.LoadFailed = true;
        return;
    }
    // The transport buttons are enabled only on the change from no module to a module; a module
    // replacing a loaded one leaves them enabled.
    if (!Program.ModuleLoaded && !Screen.BigPsycoMode) {
        SetTransportButtonsEnabled(true);
    }
    Program.ModuleLoaded = true;
    ScanSongTiming();
    StopCaptureAndClearPause();
    Dispatch.Paused = false;
    StartSong();
    Program.LoadFailed = false;
    if (!Screen.BigPsycoMode) {
        // The pointer is hidden while the LEDs, info panel and Play button are drawn, then shown
        // again.
        HideMouse();
        DrawVoiceLeds();
        DrawInfoStatic();
        HighlightButton(MainButtons[PlayButton]);
        ShowMouse();
    }
}
