/*
 * Opens and closes the program's one display, with an optional input script replayed into it.
 * OpenDisplay closes any open display first, loads the script before the backend so that its
 * NoMouse flag can shape it, and starts the replay only once the backend is open; CloseDisplay
 * undoes these steps in reverse order.
 */
#include "platform/display.h"

#include "platform/headless_display.h"
#include "platform/input_script.h"
#include "platform/mouse_driver.h"
#include "platform/script_replay.h"
#include "platform/sdl_display.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Empty while no display is open, so CloseDisplay then closes no backend.
std::optional<DisplayBackend> OpenBackend;

} // namespace

bool OpenDisplay(DisplayBackend backend, const std::string& scriptPath) {
    CloseDisplay();
    platform::InputScript script;
    if (!scriptPath.empty()) {
        std::string error;
        if (!platform::LoadInputScript(scriptPath, script, error)) {
            std::fprintf(stderr, "corvantinelle: script %s\n", error.c_str());
            return false;
        }
    }
    if (backend == DisplayBackend::Sdl) {
        if (!platform::OpenSdlDisplay(script.NoMouse)) {
            return false;
        }
    } else {
        platform::OpenHeadlessDisplay(script.NoMouse);
    }
    OpenBackend = backend;
    if (!scriptPath.empty()) {
        platform::StartScriptReplay(std::move(script));
    }
    return true;
}

void CloseDisplay() {
    platform::StopScriptReplay();
    if (OpenBackend == DisplayBackend::Sdl) {
        platform::CloseSdlDisplay();
    } else if (OpenBackend == DisplayBackend::Headless) {
        platform::CloseHeadlessDisplay();
    }
    OpenBackend.reset();
    SetMouseDriverPresent(false);
}
