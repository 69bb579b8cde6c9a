#include "app/program.h"

#include <array>
#include <cstdio>

#include "app/resident_check.h"
#include "app/timing_scan.h"

#include "engine/mix_rate.h"
#include "engine/pc_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/timer_outputs.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "modules/card_detection.h"
#include "modules/mod_loader.h"
#include "modules/sound_blaster_config.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "platform/host/quit_signals.h"
#include "platform/machine/machine.h"
#include "platform/sound/line_in.h"
#include "platform/sound/machine_thread.h"
#include "screens/main_palette.h"
#include "visual/capture.h"

ProgramState Program;

namespace {

enum class StartUpResult : uint8_t { Run, Failed, Ended };

void ResetProgramState() {
    Program = ProgramState{};
}

// Whether the machine has what a device needs; the Play Device list offers the same choice.
bool DeviceAvailable(PlayDevice device) {
    switch (device) {
    case DeviceSoundBlaster:
    case DeviceSbPlusLptDac:
        return SbConfig.SbPresent;
    case DeviceSoundBlaster2:
        return SbConfig.SbPresent && SbConfig.DspMajor >= 2;
    case DeviceSoundBlasterPro:
        return SbConfig.SbPresent && SbConfig.HasProMixer;
    case DeviceSb16Mono:
    case DeviceSb16Stereo:
        return SbConfig.SbPresent && SbConfig.Dsp16Bit;
    default:
        return true;
    }
}

void SelectStartDevice(const ProgramOptions& options) {
    Player.Device = options.Device;
    Player.MixRate = options.MixRate;
    if (!DeviceAvailable(options.Device)) {
        std::fprintf(stderr, "corvantinelle: the sound card has no such device; playing on the "
                             "PC Speaker\n");
        Player.Device = DevicePcSpeaker;
    }
}

// The command line's module is loaded and started here until the play list takes over that
// job.
void LoadCommandLineModule(const std::string& path) {
    LoadModule(path);
    if (LoadedModule.LoadError != LoadOk) {
        std::fprintf(stderr, "corvantinelle: %s: %s\n", path.c_str(),
                     LoadErrorText[LoadedModule.LoadError].data());
        FreeModule();
        return;
    }
    Program.ModuleLoaded = true;
    const PathParts parts = SplitPath(path);
    Program.CurrentFileName = parts.Name + parts.Extension;
    ScanSongTiming();
    StartSong();
}

StartUpResult StartUp(const ProgramOptions& options) {
    InstallQuitSignals();
    if (!OpenDisplay(options.Video, options.ScriptPath))
        return StartUpResult::Failed;
    ClearKeyboard();
    InitGraphics();
    if (!CheckResident())
        return StartUpResult::Ended;
    // The emulated PC powers on; the engine's defaults and the card found by experiment.
    ConfigureMachine(options.Machine);
    std::string error;
    if (!ConnectLineIn(options.LineIn, error)) {
        std::fprintf(stderr, "corvantinelle: --line-in: %s\n", error.c_str());
        return StartUpResult::Failed;
    }
    ReadPrinterPorts();
    ClearModule();
    if (DetectSoundBlaster() == DetectionResult::No8BitDma)
        return StartUpResult::Ended; // the message is on the text screen
    InitEngine();
    SelectStartDevice(options);
    InstallPcHardware();
    ResetProgramState();
    // From here on the machine runs in real time, paced by the sound it makes.
    AudioSink sink;
    if (!OpenAudioSink(sink, options.Audio, error) || !StartMachineThread(std::move(sink))) {
        std::fprintf(stderr, "corvantinelle: %s\n",
                     error.empty() ? "the sound output cannot start" : error.c_str());
        return StartUpResult::Failed;
    }
    // The screen: the graphics mode, the pointer, the palette and the background, drawn with
    // the pointer hidden, then the pointer shown.
    SetGraphicsMode(PlanarMode);
    InitSoftCursor();
    LoadPalette(DefaultPalette);
    FillMainScreen(BackgroundColour);
    ShowMouse();
    if (!options.FileSpec.empty())
        LoadCommandLineModule(options.FileSpec);
    return StartUpResult::Run;
}

void ShutDown() {
    if (Player.Playing)
        StopPlayback();
    std::string error;
    if (!StopMachineThread(error))
        std::fprintf(stderr, "corvantinelle: %s\n", error.c_str());
    RemovePcHardware();
    DisconnectLineIn();
    ShutdownMachine();
    if (Program.ModuleLoaded)
        FreeModule();
    Program.ModuleLoaded = false;
    CloseDisplay();
    RemoveResidentMark();
}

// Position commands change several values the sound interrupt reads: the CPU is held.
void MovePosition(void (*command)()) {
    if (!Player.Playing)
        return;
    DisableInterrupts();
    command();
    EnableInterrupts();
}

// The digit keys follow the screen order of the channels: 1 and 4 (mixed left) first.
constexpr std::array<uint8_t, 4> VoiceOfDigitKey = {0, 3, 1, 2};

void HandleExtendedKey(uint8_t scanCode) {
    if (scanCode == ScanPageDown)
        MovePosition(SkipToNextPosition);
    else if (scanCode == ScanPageUp)
        MovePosition(SkipToPreviousPosition);
}

} // namespace

void RunFrame() {
    CaptureFrame();
    Player.FrameTicks = 0;
}

void HandleMouse() {
    // No control takes mouse events yet: a finished click is dropped, a held button waits.
    if (MouseEventPending() && !MousePressed())
        ClearMouseEvents();
}

void HandleKey() {
    if (!KeyWaiting())
        return;
    uint8_t key = ReadKeyChar();
    if (key == 0) {
        HandleExtendedKey(ReadKeyChar());
        return;
    }
    if (key >= 'a' && key <= 'z')
        key = uint8_t(key - 'a' + 'A');
    switch (key) {
    case KeyEscape:
        Program.QuitRequested = true;
        break;
    case '+':
        RaiseMixRateKey();
        break;
    case '-':
        LowerMixRateKey();
        break;
    case '1':
    case '2':
    case '3':
    case '4': {
        std::atomic<uint8_t>& enabled = Player.VoiceEnabled[VoiceOfDigitKey[key - '1']];
        enabled = enabled ? 0 : 1;
        break;
    }
    default:
        break; // every other key is read and ignored
    }
}

int RunProgram(const ProgramOptions& options) {
    switch (StartUp(options)) {
    case StartUpResult::Failed:
        ShutDown();
        return 1;
    case StartUpResult::Ended:
        ShutDown();
        return 0;
    case StartUpResult::Run:
        break;
    }
    while (!Program.QuitRequested) {
        RunFrame();
        HandleKey();
        HandleMouse();
        // A window closed or a signal from the terminal ends the program as Esc does.
        if (QuitSignalled())
            Program.QuitRequested = true;
        // The song has ended and the play list holds no further module: playback stops.
        if (Player.Playing && Player.SongEnded)
            StopPlayback();
    }
    ShutDown();
    return 0;
}
