/*
 * Opens and closes the display back end and keeps the process-wide quit request. Opening closes
 * whatever was open, then loads the optional script before any back end is touched, so a bad
 * script leaves nothing open. Replay starts only once the back end is open. Closing stops replay
 * before the back end goes, then marks the mouse driver absent. A screenshot converts video memory
 * with the same frame conversion the window uses.
 */
#include "platform/host/display.h"

#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/frame_presenter.h"
#include "platform/host/headless_display.h"
#include "platform/host/input_script.h"
#include "platform/host/png_file.h"
#include "platform/host/script_replay.h"
#include "platform/host/sdl_display.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

// Which back end is open, empty when none is; it may hold None, for which closing only stops
// replay and clears the mouse driver.
std::optional<DisplayBackend> OpenBackend;

// Written by the signal handlers and by the window back end, read by every waiting loop.
std::atomic<bool> QuitFlag{false};
// Signal handlers store to this flag, which needs lock-free atomics; relaxed order suffices
// because the flag carries no other data.
static_assert(std::atomic<bool>::is_always_lock_free);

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
    } else if (backend == DisplayBackend::Headless) {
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

bool QuitSignalled() {
    return QuitFlag.load(std::memory_order_relaxed);
}

void SignalQuit() {
    QuitFlag.store(true, std::memory_order_relaxed);
}

void ClearQuitSignal() {
    QuitFlag.store(false, std::memory_order_relaxed);
}

bool WriteScreenshotPng(const std::string& path) {
    platform::RgbFrame frame;
    platform::ConvertFrame(Video, frame);
    return platform::WriteRgbPng(path, frame);
}
