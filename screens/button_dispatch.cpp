/*
 * Turns a click on the main screen into at most one action. HandleDisplayClick tests the pointer
 * against fixed screen rectangles for the scopes, spectrum and VU meters and switches the first
 * one hit, then separately handles the lights and leaves the full-screen picture. DispatchButtons
 * walks a table of buttons in fixed order and runs the first clicked one whose condition holds.
 * Dispatch.Paused is shared between these actions: pause and ADC Mode set it when they halt play,
 * play reads it to choose resuming over starting again, and stop, play and resume clear it.
 */
#include "screens/button_dispatch.h"

#include <array>

#include "app/exit_screen.h"
#include "app/os_shell.h"
#include "app/play_list.h"
#include "app/program.h"
#include "app/settings.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "gfx/mouse.h"
#include "modules/adc_capture.h"
#include "platform/machine/machine.h"
#include "screens/configuration_dialog.h"
#include "screens/dialog_protocol.h"
#include "screens/help_viewer.h"
#include "screens/main_buttons.h"
#include "screens/main_screen.h"
#include "screens/mixer_dialog.h"
#include "screens/play_device_dialog.h"
#include "screens/screen_state.h"
#include "screens/selector_flows.h"
#include "screens/spectrum_field.h"
#include "screens/voice_leds.h"
#include "visual/big_psyco_mode.h"
#include "visual/psyco_lights.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_settings.h"
#include "widgets/buttons.h"

DispatchStateRecord Dispatch;

namespace {

struct Area {
    // Corners in screen pixels, handed to MouseInRect as they stand.
    int16_t X1, Y1, X2, Y2;
};

// The display windows a click switches; a click must fall strictly inside.
constexpr std::array<Area, 4> VoiceScopeAreas = {{
    {4, 0, 156, 136},
    {164, 0, 316, 136},
    {324, 0, 476, 136},
    {484, 0, 636, 136},
}};
constexpr Area BigScopeArea{188, 166, 451, 302};
constexpr Area MonoSpectrumArea{61, 336, 579, 479};
constexpr std::array<Area, 2> StereoSpectrumAreas = {{
    {5, 334, 267, 479},
    {373, 334, 635, 479},
}};
constexpr std::array<Area, 2> VuMeterAreas = {{
    {144, 226, 183, 302},
    {456, 226, 495, 302},
}};
constexpr Area LightsArea{522, 183, 629, 304};

bool Inside(const Area& area) {
    return MouseInRect(area.X1, area.Y1, area.X2, area.Y2);
}

template <size_t N> bool InsideAny(const std::array<Area, N>& areas) {
    for (const Area& area : areas) {
        if (Inside(area)) {
            return true;
        }
    }
    return false;
}

void Flip(uint8_t& displaySwitch) {
    // Any nonzero value counts as on and becomes 0, and 0 becomes 1, so after a flip the switch
    // holds only 0 or 1.
    displaySwitch = displaySwitch != 0 ? 0 : 1;
}

void SwitchScope(uint8_t& scopeSwitch) {
    Flip(scopeSwitch);
    // The pointer is hidden around the clearing, as around every drawing in this file.
    HideMouse();
    ClearScopeTraces();
    ShowMouse();
}

bool InsideSpectrum() {
    // The windows follow the FFT method: two narrow ones for a stereo method, one wide one for a
    // mono method.
    return IsStereoMethod(SpectrumSettings.FftMethod) ? InsideAny(StereoSpectrumAreas)
                                                      : Inside(MonoSpectrumArea);
}

// The first display window the pointer is in switches; false when it is in none.
bool SwitchDisplayUnderPointer() {
    // The first match wins and the remaining areas are not tested.
    for (size_t scope = 0; scope < VoiceScopeAreas.size(); ++scope) {
        if (Inside(VoiceScopeAreas[scope])) {
            SwitchScope(DisplayOptions.ScopeSwitch[scope]);
            return true;
        }
    }
    if (Inside(BigScopeArea)) {
        SwitchScope(DisplayOptions.BigScopeSwitch);
        return true;
    }
    if (InsideSpectrum()) {
        Flip(DisplayOptions.SpectrumSwitch);
        // The spectrum state is reset before the field is redrawn, so the bars start again from
        // the new switch setting.
        ResetSpectrumState();
        DrawSpectrumField(SpectrumSettings.FftMethod);
        return true;
    }
    if (InsideAny(VuMeterAreas)) {
        HideMouse();
        ToggleVuMeters();
        ShowMouse();
        return true;
    }
    return false;
}

// The position commands change several values the sound interrupt reads: the CPU is held.
void MovePosition(void (*command)()) {
    // Does nothing unless something plays.
    if (!Player.Playing) {
        return;
    }
    // The command runs with interrupts off, so the sound interrupt never sees some of the values
    // moved and others not.
    DisableInterrupts();
    command();
    EnableInterrupts();
}

Button& Main(MainButtonId id) {
    return MainButtons[id];
}

void StopPressed() {
    // While paused Player.Playing is false, so this early return applies then too.
    if (!Player.Playing) {
        return;
    }
    StopPlayback();
    UnhighlightButton(Main(PlayButton));
    UnhighlightButton(Main(PauseButton));
    Dispatch.Paused = false;
}

bool NotPlaying() {
    return !Player.Playing;
}

void PlayPressed() {
    // Capture stops first; Paused then chooses between resuming where play halted and starting the
    // song afresh.
    StopCaptureAndClearPause();
    if (Dispatch.Paused) {
        ResumePlayback();
    } else {
        StartSong();
    }
    UnhighlightButton(Main(PauseButton));
    HighlightButton(Main(PlayButton));
    Dispatch.Paused = false;
    HideMouse();
    DrawVoiceLeds();
    ShowMouse();
}

// ADC Mode and play never run together: capture stops, and the pause button comes up.
void StopCaptureIfRunning() {
    // Running is atomic and read with load().
    if (AdcCapture.Running.load()) {
        StopCapture();
        UnhighlightButton(Main(AdcModeButton));
    }
}

void PausePressed() {
    StopCaptureIfRunning();
    // Three cases: playing pauses, paused resumes, and neither does nothing beyond stopping
    // capture.
    if (Player.Playing) {
        Dispatch.Paused = true;
        StopPlayback();
        HighlightButton(Main(PauseButton));
    } else if (Dispatch.Paused) {
        ResumePlayback();
        UnhighlightButton(Main(PauseButton));
        HighlightButton(Main(PlayButton));
        Dispatch.Paused = false;
    }
}

// One instantiation per voice button, so the table holds plain function pointers; ScreenVoice runs
// 0 to 3.
template <int ScreenVoice> void VoicePressed() {
    ToggleScreenVoice(ScreenVoice);
}

void QuitPressed() {
    Program.QuitRequested = true;
    ExitScreen();
}

struct DispatchRow {
    MainButtonId Id;
    void (*Action)();
    // Null means the click always acts; when the condition fails the search goes on to later rows.
    bool (*When)() = nullptr; // the click acts only while this holds
};

// In the order the buttons are asked.
constexpr std::array<DispatchRow, 21> DispatchTable = {{
    {StopButton, StopPressed},
    {PlayButton, PlayPressed, NotPlaying},
    {PauseButton, PausePressed},
    {NextPositionButton, GoToNextPosition},
    {PreviousPositionButton, GoToPreviousPosition},
    {NextModuleButton, NextModule},
    {PreviousModuleButton, PreviousModule},
    {Voice1Button, VoicePressed<0>},
    {Voice2Button, VoicePressed<1>},
    {Voice3Button, VoicePressed<2>},
    {Voice4Button, VoicePressed<3>},
    {LoadModButton, LoadModuleFromSelector},
    {LoadFliButton, LoadAnimationFromSelector},
    {QuitButton, QuitPressed},
    {OsShellButton, RunShell},
    {PlayDeviceButton, OpenPlayDevice},
    {SbMixerButton, OpenMixer},
    {HelpButton, OpenHelp},
    {ConfigButton, OpenConfiguration},
    {AdcModeButton, ToggleCapture},
    {BigPsycoButton, ToggleBigPsyco},
}};

} // namespace

bool HandleDisplayClick() {
    // The lights are checked whether or not a display took the click, but only the display windows
    // decide the result.
    const bool used = SwitchDisplayUnderPointer();
    if (Inside(LightsArea)) {
        Flip(DisplayOptions.LightsSwitch);
        DimPsycoLights();
    }
    // Any click, wherever it lands, ends the full-screen picture.
    if (Screen.BigPsycoMode) {
        ToggleBigPsyco();
    }
    return used;
}

void DispatchButtons() {
    for (const DispatchRow& row : DispatchTable) {
        // Returns after the first action, so one pass runs at most one action and the dialog is
        // not polled on that pass.
        if (ButtonClicked(Main(row.Id)) && (row.When == nullptr || row.When())) {
            row.Action();
            return;
        }
    }
    // Quirk: the dialog's sliders and lists are not buttons, so they are not disabled over the
    // full-screen picture; they are left alone there instead of drawing into it.
    if (!Screen.BigPsycoMode) {
        HandleActiveDialog();
    }
}

void StopCaptureAndClearPause() {
    // Button highlights are left alone here, since the buttons are not on screen.
    if (Screen.BigPsycoMode) {
        // Nothing is drawn over the full-screen picture, but capture must still make way for
        // the module about to play.
        if (AdcCapture.Running.load()) {
            StopCapture();
        }
        return;
    }
    // Only the highlight goes; Paused itself is left for the caller to clear.
    if (Dispatch.Paused) {
        UnhighlightButton(Main(PauseButton));
    }
    StopCaptureIfRunning();
}

void ToggleCapture() {
    // A running capture stops and its button comes up; otherwise play is paused first, with Paused
    // set so the play button later resumes it.
    if (AdcCapture.Running.load()) {
        StopCapture();
        UnhighlightButton(Main(AdcModeButton));
        return;
    }
    if (Player.Playing) {
        Dispatch.Paused = true;
        StopPlayback();
        HighlightButton(Main(PauseButton));
    }
    StartCapture();
    HighlightButton(Main(AdcModeButton));
}

void GoToNextPosition() {
    // Both position commands go through MovePosition, so they act only while playing and with
    // interrupts held.
    MovePosition(SkipToNextPosition);
}

void GoToPreviousPosition() {
    MovePosition(SkipToPreviousPosition);
}
