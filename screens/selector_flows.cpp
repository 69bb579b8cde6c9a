#include "screens/selector_flows.h"

#include <algorithm>
#include <string>

#include "app/load_flow.h"
#include "app/settings.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "modules/adc_capture.h"
#include "platform/dos/dos_files.h"
#include "screens/animation_player.h"
#include "screens/button_dispatch.h"
#include "screens/dialog_protocol.h"
#include "screens/file_selector.h"
#include "screens/info_panel.h"
#include "screens/lower_panel_scroll.h"
#include "screens/main_buttons.h"
#include "screens/message_box.h"
#include "screens/sample_panel.h"
#include "screens/screen_state.h"
#include "screens/spectrum_field.h"
#include "visual/capture.h"
#include "visual/decay_step.h"
#include "visual/fft.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"
#include "widgets/buttons.h"

namespace {

// The selector opens in the lower-left panel and lists directories and files.
constexpr int16_t SelectorX = 60;
constexpr int16_t SelectorY = 520;
constexpr uint8_t SelectorAttributes = AttrDirectory | AttrArchive;

// The spectrum bars go on moving behind the selector while music plays.
void MoveSpectrumBars() {
    CaptureFrame();
    RunFft();
    ScaleBars();
    DrawSpectrumBars(BarDecayStep(Player.FrameTicks, SpectrumSettings.BarFallGain));
    Player.FrameTicks = 0;
}

struct SelectorFlow {
    MainButtonId Button;
    std::string& Specification;
    SelectorPosition& Position;
    // What is done with the chosen file, with the pointer shown.
    void (*UseChoice)(const std::string& path);
};

void RunSelectorFlow(const SelectorFlow& flow) {
    Button& button = MainButtons[flow.Button];
    ScrollToLowerPanel();
    CloseActiveDialog();
    HideMouse();
    ClearLowerPanel();
    HighlightButton(button);
    ShowMouse();
    // The song keeps playing while the user chooses, rather than ending into the next module.
    const uint8_t loopSong = Player.LoopSong;
    Player.LoopSong = 1;
    if ((Player.Playing || AdcCapture.Running.load()) && DisplayOptions.SpectrumSwitch) {
        SetSelectorBackground(MoveSpectrumBars);
    }
    SetSelectorStart(flow.Position.Top, flow.Position.Row);
    std::string path;
    const bool chosen =
        RunFileSelector(SelectorX, SelectorY, flow.Specification, SelectorAttributes, path);
    flow.Position = {SelectorFinalTop(), SelectorFinalRow()};
    Player.LoopSong = loopSong;
    HideMouse();
    DrawSamplePanel();
    Screen.ActiveDialog = Dialog::None;
    if (chosen) {
        ShowMouse();
        flow.UseChoice(path);
        HideMouse();
    } else {
        DrawInfoStatic();
    }
    UnhighlightButton(button);
    ResetSpectrumState();
    DrawSpectrumField(SpectrumSettings.FftMethod);
    ShowMouse();
}

void PlayChosenAnimation(const std::string& path) {
    if (const AnimationResult result = PlayAnimation(path); result != AnimationResult::Ok) {
        MessageBox(AnimationResultText(result));
    }
    HideMouse();
    DrawInfoStatic();
    ShowMouse();
}

} // namespace

void LoadModuleFromSelector() {
    // Linux adaptation: the chosen path is loaded exactly as the file system spells it, never
    // upper-cased, since Linux names differ by case.
    RunSelectorFlow({LoadModButton, Dispatch.ModuleSpec, Dispatch.ModulePosition, LoadAndStart});
}

void LoadAnimationFromSelector() {
    RunSelectorFlow(
        {LoadFliButton, Dispatch.AnimationSpec, Dispatch.AnimationPosition, PlayChosenAnimation});
}
