/*
 * Shows and drives the SB Pro Mixer dialog in the lower-left panel. OpenMixer closes any other
 * dialog, reads the chip into MixerSettings, draws the window with its faders and lists, and adds
 * the "Ok" button. DrawMixerWindow alone serves to redraw the window, so the button is not made
 * twice. HandleMixer then runs once per pass: it handles at most one of Ok, the filter list and
 * the source list, and otherwise copies every fader into MixerSettings and writes the chip.
 */
#include "screens/mixer_dialog.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "modules/sb_pro_mixer.h"
#include "screens/dialog_protocol.h"
#include "screens/labelled_slider.h"
#include "screens/panel_frames.h"
#include "screens/screen_state.h"
#include "screens/stereo_fader.h"
#include "widgets/buttons.h"
#include "widgets/option_list.h"
#include "widgets/slider.h"

namespace {

constexpr int16_t TitleX = 160;
constexpr std::string_view Title = "SB Pro Mixer";
constexpr int16_t InnerFrameX1 = 15, InnerFrameY1 = 555, InnerFrameX2 = 389, InnerFrameY2 = 760;
constexpr uint8_t InnerFrameBevel = 1;

using Level = uint8_t MixerSettingsRecord::*;

// The faders in the order the handler polls them; a pair's right side follows its left one.
enum FaderId : uint8_t {
    MainLeftFader,
    MainRightFader,
    VoiceLeftFader,
    VoiceRightFader,
    LineLeftFader,
    LineRightFader,
    MicFader,
    FaderCount,
};

// Indexed by FaderId, so its order must match the enum; each entry points at the
// MixerSettingsRecord field that its fader shows and sets.
constexpr std::array<Level, FaderCount> FaderLevels = {
    &MixerSettingsRecord::MainLeft,  &MixerSettingsRecord::MainRight,
    &MixerSettingsRecord::VoiceLeft, &MixerSettingsRecord::VoiceRight,
    &MixerSettingsRecord::LineLeft,  &MixerSettingsRecord::LineRight,
    &MixerSettingsRecord::MicLevel,
};

// The track tops of every fader.
constexpr int16_t FaderY = 655;

struct StereoFaderPlace {
    FaderId LeftFader; // the right one is the next
    int16_t X;
    std::string_view Label;
};

// The right fader of a pair is the left id plus 1, so VoiceLeftFader (2) gives VoiceRightFader
// (3); the pairs stand 100 pixels apart.
constexpr std::array<StereoFaderPlace, 3> StereoFaders = {{
    {MainLeftFader, 35, "Main"},
    {VoiceLeftFader, 135, "Voice"},
    {LineLeftFader, 235, "Line in"},
}};

constexpr int16_t MicFaderX = 345;
constexpr std::string_view MicLabel = "Mic";

// The option lists, on the panel's colour.
constexpr uint8_t ListBackground = 7;
constexpr int16_t FilterListX = 35, FilterListY = 580;
constexpr std::string_view FilterCaption = "Out Filter";
// The position in the "Out Filter" check set that holds the switch, used both when the list is
// made and when it is polled.
constexpr size_t FilterItem = 1;
constexpr int16_t SourceLabelX = 200, SourceLabelY = 573;
constexpr std::string_view SourceLabel = "Input source:";
constexpr uint8_t SourceLabelColour = 12;
constexpr int16_t SourceListX = 293, SourceListY = 570;
// Two captions split at the backslash; the picked one's selection is stored in
// MixerSettings.InputSource.
constexpr std::string_view SourceCaptions = "Mic\\Line In";

constexpr int16_t OkX1 = 172, OkY1 = 770, OkX2 = 232, OkY2 = 790;

std::array<Slider, FaderCount> Faders;
CheckGroup FilterList;
RadioGroup SourceList;
Button OkButton;

int16_t LevelOf(FaderId fader) {
    return MixerSettings.*FaderLevels[fader];
}

void CreateControls() {
    for (const StereoFaderPlace& place : StereoFaders) {
        const auto right = static_cast<FaderId>(place.LeftFader + 1);
        CreateStereoFader(Faders[place.LeftFader], Faders[right], place.X, FaderY, place.Label,
                          LevelOf(place.LeftFader), LevelOf(right));
    }
    SliderRange = DefaultSliderRange;
    CreateLabelledSlider(Faders[MicFader], MicFaderX, FaderY, MicLabel, LevelOf(MicFader));
    CheckedSet filter;
    // Checked when the running output's filter flag is non-zero.
    filter.set(FilterItem, Player.OutFilter.load() != 0);
    CreateCheckGroup(filter, FilterListX, FilterListY, FilterCaption, ListBackground, FilterList);
    DrawText(SourceLabelX, SourceLabelY, SourceLabel, SourceLabelColour);
    CreateRadioGroup(MixerSettings.InputSource, SourceListX, SourceListY, SourceCaptions,
                     ListBackground, SourceList);
}

// Every fader follows the pointer, and the chip the faders: rewritten on every pass while the
// dialog gets the mouse, moved or not.
void FollowFaders() {
    for (size_t fader = 0; fader < Faders.size(); ++fader) {
        PollSlider(Faders[fader]);
        // Narrowed to uint8_t, the type of every level field.
        MixerSettings.*FaderLevels[fader] = static_cast<uint8_t>(SliderValue(Faders[fader]));
    }
    WriteMixer();
}

} // namespace

void OpenMixer() {
    CloseActiveDialog();
    ReadMixer();
    DrawMixerWindow();
    // Made here rather than in DrawMixerWindow, so a rebuilt screen redraws the window without
    // adding a second Ok.
    CreateButton(OkX1, OkY1, OkX2, OkY2, "Ok", 1, OkButton);
    MarkDialogOpen(Dialog::Mixer);
}

void DrawMixerWindow() {
    HideMouse();
    DrawDialogWindow(Title, TitleX);
    DrawSunkenFrame(InnerFrameX1, InnerFrameY1, InnerFrameX2, InnerFrameY2, InnerFrameBevel);
    CreateControls();
    ShowMouse();
    Screen.ActiveDialog = Dialog::Mixer;
}

void HandleMixer() {
    // Only one control is served per pass, and the faders only when neither the button nor a list
    // reported a change.
    if (ButtonClicked(OkButton)) {
        CloseDialogWithOk();
    } else if (PollCheckGroup(FilterList)) {
        // The running output switches the chip's filter between two blocks.
        Player.OutFilter = GetCheckedSet(FilterList).test(FilterItem) ? 1 : 0;
        Player.FilterToggleRequest = 1;
    } else if (PollRadioGroup(SourceList)) {
        MixerSettings.InputSource = RadioSelection(SourceList);
    } else {
        FollowFaders();
    }
}

void RemoveMixerButtons() {
    RemoveButton(OkButton);
}
