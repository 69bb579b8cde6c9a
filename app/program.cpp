#include "app/program.h"

#include <cstdio>

#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "modules/mod_loader.h"
#include "platform/display.h"
#include "platform/dos_paths.h"
#include "platform/keyboard.h"
#include "platform/quit_signals.h"
#include "platform/video_memory.h"
#include "screens/main_palette.h"

bool QuitRequested = false;
bool ModuleLoaded = false;
std::string CurrentFileName;

namespace {

void ResetProgramState() {
    QuitRequested = false;
    ModuleLoaded = false;
    CurrentFileName.clear();
}

// The command line's module is loaded here until the play list takes over that job.
void LoadCommandLineModule(const std::string& path) {
    LoadModule(path);
    if (LoadedModule.LoadError != LoadOk) {
        std::fprintf(stderr, "corvantinelle: %s: %s\n", path.c_str(),
                     LoadErrorText[LoadedModule.LoadError].data());
        FreeModule();
        return;
    }
    ModuleLoaded = true;
    const PathParts parts = SplitPath(path);
    CurrentFileName = parts.Name + parts.Extension;
}

bool StartUp(const ProgramOptions& options) {
    InstallQuitSignals();
    if (!OpenDisplay(options.Video, options.ScriptPath))
        return false;
    ClearKeyboard();
    InitGraphics();
    ClearModule();
    ResetProgramState();
    Player.Device = options.Device;
    Player.MixRate = options.MixRate;
    // The screen: the graphics mode, the pointer, the palette and the background, drawn with
    // the pointer hidden, then the pointer shown.
    SetGraphicsMode(PlanarMode);
    InitSoftCursor();
    LoadPalette(DefaultPalette);
    FillMainScreen(BackgroundColour);
    ShowMouse();
    if (!options.FileSpec.empty())
        LoadCommandLineModule(options.FileSpec);
    return true;
}

void ShutDown() {
    if (ModuleLoaded)
        FreeModule();
    ModuleLoaded = false;
    CloseDisplay();
}

} // namespace

void RunFrame() {
    // Nothing is playing, so no block paces the frame: the display's retrace does, which keeps
    // the idle loop from spinning.
    WaitRetrace();
}

void HandleMouse() {
    // No control takes mouse events yet: a finished click is dropped, a held button waits.
    if (MouseEventPending() && !MousePressed())
        ClearMouseEvents();
}

void HandleKey() {
    if (!KeyWaiting())
        return;
    const uint8_t key = ReadKeyChar();
    if (key == 0) {
        ReadKeyChar(); // the scan code of an extended key
        return;
    }
    if (key == KeyEscape)
        QuitRequested = true;
}

int RunProgram(const ProgramOptions& options) {
    if (!StartUp(options))
        return 1;
    while (!QuitRequested) {
        RunFrame();
        HandleKey();
        HandleMouse();
        // A window closed or a signal from the terminal ends the program as Esc does.
        if (QuitSignalled())
            QuitRequested = true;
    }
    ShutDown();
    return 0;
}
