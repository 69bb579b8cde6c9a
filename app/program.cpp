#include "app/program.h"

#include <cstdio>

#include "app/config_file.h"
#include "app/exit_screen.h"
#include "app/os_shell.h"
#include "app/play_list.h"
#include "app/resident_check.h"

#include "app/settings.h"
#include "app/state_report.h"
#include "app/terminal_player.h"
#include "engine/device_availability.h"
#include "engine/mix_rate.h"
#include "engine/pc_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/timer_outputs.h"
#include "gfx/graphics_state.h"
#include "gfx/line_editor.h"
#include "gfx/mouse.h"
#include "gfx/view_window.h"
#include "modules/adc_capture.h"
#include "modules/card_detection.h"
#include "modules/mod_loader.h"
#include "platform/dos/keyboard.h"
#include "platform/host/display.h"
#include "platform/host/quit_signals.h"
#include "platform/host/script_replay.h"
#include "platform/machine/machine.h"
#include "platform/sound/line_in.h"
#include "platform/sound/machine_thread.h"
#include "screens/button_dispatch.h"
#include "screens/help_store.h"
#include "screens/help_viewer.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/screen_state.h"
#include "screens/selector_flows.h"
#include "screens/voice_leds.h"
#include "visual/band_levels.h"
#include "visual/big_psyco.h"
#include "visual/big_psyco_mode.h"
#include "visual/capture.h"
#include "visual/decay_step.h"
#include "visual/fft.h"
#include "visual/psyco_lights.h"
#include "visual/scopes.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"
#include "visual/vu_meters.h"

ProgramState Program;

namespace {

enum class StartUpResult : uint8_t { Run, Failed, Ended };

// The first line of the view from which the voice scopes, and the big scope with the VU meters,
// are scrolled out of sight.
constexpr int16_t VoiceScopesHiddenFrom = 132;
constexpr int16_t BigScopeHiddenFrom = 298;

void ResetProgramState() {
    Program = ProgramState{};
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

StartUpResult StartUp(const ProgramOptions& options) {
    InstallQuitSignals();
    if (!OpenDisplay(options.Video, options.ScriptPath)) {
        return StartUpResult::Failed;
    }
    platform::SetScriptStateReporter(ProgramStateJson);
    ClearKeyboard();
    InitGraphics();
    InitLineEditor();
    if (!CheckResident()) {
        return StartUpResult::Ended;
    }
    SetSpectrumDefaults();
    SetColourEffectDefaults();
    SetDefaultSettings();
    // The emulated PC powers on; the engine's defaults and the card found by experiment.
    ConfigureMachine(options.Machine);
    std::string error;
    if (!ConnectLineIn(options.LineIn, error)) {
        std::fprintf(stderr, "corvantinelle: --line-in: %s\n", error.c_str());
        return StartUpResult::Failed;
    }
    ReadPrinterPorts();
    ClearModule();
    if (DetectSoundBlaster() == DetectionResult::No8BitDma) {
        return StartUpResult::Ended; // the message is on the text screen
    }
    // The help pages, before the graphics screen: without them the program ends here.
    const bool windowed = options.Video != DisplayBackend::None;
    if (windowed && !LoadProgramHelpStore()) {
        return StartUpResult::Ended; // "Help file not found" is on the text screen
    }
    InitEngine();
    SelectStartDevice(options);
    InstallPcHardware();
    InitScreens();
    ResetScreenState();
    ResetProgramState();
    ReadConfigFile(); // the user's palette, when a configuration file holds one
    // From here on the machine runs in real time, paced by the sound it makes.
    AudioSink sink;
    if (!OpenAudioSink(sink, options.Audio, error) || !StartMachineThread(std::move(sink))) {
        std::fprintf(stderr, "corvantinelle: %s\n",
                     error.empty() ? "the sound output cannot start" : error.c_str());
        return StartUpResult::Failed;
    }
    if (windowed) {
        // The main screen is built and faded in before the pointer first shows.
        StartMainScreen(SpectrumSettings.FftMethod);
        ShowMouse();
    } else {
        // Playing from a terminal, the program runs as over the full-screen picture: nothing of
        // the main screen is drawn, no question is asked (a defective module is skipped) and
        // messages go to standard error.
        Screen.BigPsycoMode = true;
    }
    BuildPlayList(options.FileSpecs);
    // "Load MOD" opens where the play list's modules are.
    Dispatch.ModuleSpec = PlayList.PlayListDir + "*.mod";
    InitCaptureBuffer();
    return StartUpResult::Run;
}

void ShutDown() {
    if (Player.Playing) {
        StopPlayback();
    } else if (AdcCapture.Running.load()) {
        StopCapture();
    }
    std::string error;
    if (!StopMachineThread(error)) {
        std::fprintf(stderr, "corvantinelle: %s\n", error.c_str());
    }
    RemovePcHardware();
    DisconnectLineIn();
    ShutdownMachine();
    if (Program.ModuleLoaded) {
        FreeModule();
    }
    Program.ModuleLoaded = false;
    CloseDisplay();
    RemoveResidentMark();
}

// TickCounter as the previous frame's start saw it.
uint32_t FrameTickCounter = 0;

// The Freq read-out shows whether the sound interrupt has mixed a block since the previous
// frame started.
// Quirk: the count is taken at the start of each frame rather than after its wait for a block,
// because the emulated block end has usually counted its tick by the time the wait sees the
// block begin; compared from there, every other frame would find no new tick and the look would
// flicker while the music plays.
void ShowPlayingIndicator() {
    const uint32_t ticks = Player.TickCounter;
    if (ticks != FrameTickCounter) {
        SetPlayingLook();
    } else {
        SetIdleLook();
    }
    FrameTickCounter = ticks;
}

void HandleExtendedKey(uint8_t scanCode) {
    if (scanCode == ScanPageDown) {
        GoToNextPosition();
    } else if (scanCode == ScanPageUp) {
        GoToPreviousPosition();
    } else if (scanCode == ScanF1 && !Screen.BigPsycoMode) {
        OpenHelp();
    } else if (scanCode == ScanF3 && !Screen.BigPsycoMode) {
        LoadModuleFromSelector();
    }
}

} // namespace

void RunFrame() {
    ShowPlayingIndicator();
    CaptureFrame();
    const uint8_t frameTicks = Player.FrameTicks;
    // Work for windows scrolled out of view is skipped; the spectrum and the lights always run.
    if (ViewTop < VoiceScopesHiddenFrom) {
        DrawVoiceScopes();
    }
    if (ViewTop < BigScopeHiddenFrom) {
        DrawMainBigScope();
        if (DisplayOptions.VuSwitch) {
            UpdateVuMeters(VuDecayStep(frameTicks));
        }
    }
    if (DisplayOptions.SpectrumSwitch || DisplayOptions.LightsSwitch) {
        RunFft();
        ScaleBars();
        if (DisplayOptions.SpectrumSwitch) {
            DrawSpectrumBars(BarDecayStep(frameTicks, SpectrumSettings.BarFallGain));
        }
        if (DisplayOptions.LightsSwitch) {
            UpdatePsycoLights(CurrentLightBands(), ColourDecayStep(frameTicks));
        }
    }
    UpdatePositionReadouts();
    UpdateFrequencyReadout();
    Player.FrameTicks = 0;
}

void RunBigPsycoFrame() {
    CaptureFrame();
    RunFft();
    ScaleBars();
    UpdateBigPsycoPalette(CurrentBigPsycoBands(), ColourDecayStep(Player.FrameTicks));
    Player.FrameTicks = 0;
}

void HandleMouse() {
    if (!MouseEventPending()) {
        return;
    }
    // While a button is held its events stay pending: the buttons and the dialog's controls
    // follow the hand.
    if (MousePressed()) {
        DispatchButtons();
        return;
    }
    if (!HandleDisplayClick()) {
        DispatchButtons();
    }
    ClearMouseEvents();
}

void HandleKey() {
    if (!KeyWaiting()) {
        return;
    }
    uint8_t key = ReadKeyChar();
    if (key == 0) {
        HandleExtendedKey(ReadKeyChar());
        return;
    }
    if (key >= 'a' && key <= 'z') {
        key = uint8_t(key - 'a' + 'A');
    }
    switch (key) {
    case KeyEscape:
        Program.QuitRequested = true;
        ExitScreen();
        break;
    case KeyEnter:
        NextModule();
        break;
    case '+':
        RaiseMixRateKey();
        break;
    case 'S':
        RunShell();
        break;
    case 'L':
        DisplayOptions.LogScale = DisplayOptions.LogScale ? 0 : 1;
        break;
    case 'Z':
        ToggleBigPsyco();
        break;
    case '-':
        LowerMixRateKey();
        break;
    case '1':
    case '2':
    case '3':
    case '4':
        // The digit keys follow the screen order of the channels: 1 and 4 (mixed left) first.
        ToggleScreenVoice(key - '1');
        break;
    default:
        break; // every other key is read and ignored
    }
}

namespace {

// The foreground loop with the main screen, until Esc, "Quit" or a quit signal.
void RunWindowLoop() {
    while (!Program.QuitRequested) {
        if (Screen.BigPsycoMode) {
            RunBigPsycoFrame();
        } else {
            RunFrame();
        }
        HandleKey();
        HandleMouse();
        // A window closed or a signal from the terminal ends the program as Esc does.
        if (QuitSignalled() && !Program.QuitRequested) {
            Program.QuitRequested = true;
            ExitScreen();
        }
        // The song has ended: the next module of the play list; after the last one playback
        // stops.
        if (!Program.QuitRequested && Player.Playing && Player.SongEnded) {
            NextModule();
        }
    }
}

} // namespace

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
    if (options.Video == DisplayBackend::None) {
        RunTerminalPlayer();
    } else {
        RunWindowLoop();
    }
    ShutDown();
    return 0;
}
