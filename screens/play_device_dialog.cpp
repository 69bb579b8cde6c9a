#include "screens/play_device_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/device_availability.h"
#include "engine/mix_rate.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "platform/host/display.h"
#include "screens/dialog_protocol.h"
#include "screens/info_panel.h"
#include "screens/labelled_slider.h"
#include "screens/panel_frames.h"
#include "screens/readouts.h"
#include "screens/screen_state.h"
#include "widgets/buttons.h"
#include "widgets/option_list.h"
#include "widgets/slider.h"

namespace {

struct Box {
    int16_t X1, Y1, X2, Y2;
};

constexpr int16_t TitleX = 170;
constexpr const char* Title = "Play Device";
constexpr Box InnerFrame{15, 555, 389, 760};
constexpr uint8_t InnerFrameBevel = 1;

// The device list: its captions in list order, and the device each item stands for.
constexpr int16_t ListX = 35, ListY = 570;
constexpr uint8_t ListBackground = 7;
constexpr uint8_t ListItemHeight = 15; // wider spacing than the font's own rows
constexpr std::string_view DeviceCaptions =
    "Sound Blaster\\Sound Blaster 2.0\\Sound Blaster Pro\\SB 16 ASP Mono\\SB 16 ASP Stereo\\"
    "DAC on LPT\\Stereo DAC on LPT\\Stereo-In-One\\SB + DAC on LPT\\PC Speaker\\Adlib";
constexpr std::array<PlayDevice, PlayDeviceCount> ListDevices = {
    DeviceSoundBlaster, DeviceSoundBlaster2, DeviceSoundBlasterPro, DeviceSb16Mono,
    DeviceSb16Stereo,   DeviceLptDac,        DeviceLptStereoDac,    DeviceStereoInOne,
    DeviceSbPlusLptDac, DevicePcSpeaker,     DeviceAdlib,
};

// The frequency slider: 5000 Hz at the bottom of its track, 650 Hz a step up to the top.
constexpr int16_t SliderX = 340, SliderY = 665;
constexpr const char* SliderLabel = "Frq.";
constexpr uint8_t RateSliderRange = 63;
constexpr uint16_t LowestSliderRate = 5000;
constexpr uint16_t HertzPerStep = 650;
// Quirk: a rate changed from elsewhere places the knob at 620 Hz a step, so the knob may stand
// a little higher than the slider itself would put it for that rate.
constexpr uint16_t FollowHertzPerStep = 620;

// "Mixing Freq:" and the box the rate is shown in, its five cells from byte column 32.
constexpr int16_t LabelX = 240, LabelY = 660;
constexpr const char* Label = "Mixing Freq:";
constexpr uint8_t TextColour = 12;
constexpr Box ReadoutBox{251, 680, 301, 698};
constexpr uint8_t ReadoutBevel = 1;
constexpr int ReadoutColumn = 32, ReadoutLine = 681;

constexpr Box OkBox{172, 770, 232, 790};

struct PlayDeviceControls {
    RadioGroup Devices;
    Slider Rate;
    // Off only while the dialog itself changes the rate.
    bool SliderFollowsRate = true;
};

PlayDeviceControls Controls;
Button OkButton;

uint8_t ItemOf(uint8_t device) {
    const auto index =
        std::find(ListDevices.begin(), ListDevices.end(), device) - ListDevices.begin();
    return static_cast<uint8_t>(index + 1);
}

// The knob for a rate.
// Quirk: a rate above the track's top (the keys reach 46000 Hz, the command line more) puts the
// knob at the top instead of off its track.
int16_t KnobFor(uint16_t rate, uint16_t hertzPerStep) {
    if (rate <= LowestSliderRate) {
        return 0;
    }
    return static_cast<int16_t>(
        std::min((rate - LowestSliderRate) / hertzPerStep, int{RateSliderRange}));
}

void CreateDeviceList() {
    const uint8_t fontHeight = Graphics.FontHeight;
    Graphics.FontHeight = ListItemHeight;
    CreateRadioGroup(ItemOf(Player.Device), ListX, ListY, DeviceCaptions, ListBackground,
                     Controls.Devices);
    Graphics.FontHeight = fontHeight;
}

void CreateRateSlider() {
    SliderRange = RateSliderRange;
    CreateLabelledSlider(Controls.Rate, SliderX, SliderY, SliderLabel,
                         KnobFor(Player.MixRate, HertzPerStep));
}

void DrawReadoutBox() {
    DrawText(LabelX, LabelY, Label, TextColour);
    DrawSunkenWindow(ReadoutBox.X1, ReadoutBox.Y1, ReadoutBox.X2, ReadoutBox.Y2, ReadoutBevel);
    WriteReadout(ReadoutColumn, ReadoutLine, "88888", GhostLayer);
}

// Holds on until the hand lets go of the mouse, so that a refused choice is seen to go back.
void WaitForButtonsUp() {
    while (GetMouseButtons() != 0 && !QuitSignalled()) {
        WaitBriefly();
    }
}

// A device picked in the list: the output moves to it at once when the music plays, through
// the engine's restart of the output, which stops the old device and starts the new one.
void ChooseDevice(PlayDevice device) {
    if (device == Player.Device) {
        return;
    }
    if (!DeviceAvailable(device)) {
        WaitForButtonsUp();
        SetRadioSelection(ItemOf(Player.Device), Controls.Devices);
        return;
    }
    Player.Device = device;
    HideMouse();
    if (Player.Playing) {
        StartOutput();
    }
    ShowDeviceName();
    ShowMouse();
}

// The slider moved: the rate asked for, and what the device makes of it shown in the boxes.
void ChangeRate() {
    ApplyMixRate(
        static_cast<uint16_t>(LowestSliderRate + HertzPerStep * SliderValue(Controls.Rate)));
    Controls.SliderFollowsRate = false;
    UpdateFrequencyReadout();
    Controls.SliderFollowsRate = true;
}

} // namespace

void OpenPlayDevice() {
    CloseActiveDialog();
    DrawPlayDeviceWindow();
    CreateButton(OkBox.X1, OkBox.Y1, OkBox.X2, OkBox.Y2, "Ok", 1, OkButton);
    MarkDialogOpen(Dialog::PlayDevice);
    Screen.ActiveDialog = Dialog::PlayDevice;
    // The boxes show the rate at once, and the slider follows it.
    Screen.LastShownFrequency = 0;
    UpdateFrequencyReadout();
}

void DrawPlayDeviceWindow() {
    HideMouse();
    DrawDialogWindow(Title, TitleX);
    DrawSunkenFrame(InnerFrame.X1, InnerFrame.Y1, InnerFrame.X2, InnerFrame.Y2, InnerFrameBevel);
    CreateDeviceList();
    CreateRateSlider();
    DrawReadoutBox();
    ShowMouse();
}

void HandlePlayDevice() {
    if (ButtonClicked(OkButton)) {
        CloseDialogWithOk();
    } else if (PollRadioGroup(Controls.Devices)) {
        ChooseDevice(ListDevices[RadioSelection(Controls.Devices) - 1]);
    } else if (PollSlider(Controls.Rate)) {
        ChangeRate();
    }
}

void RemovePlayDeviceButtons() {
    RemoveButton(OkButton);
}

void FollowRateWithSlider(uint16_t rate) {
    // Before the window was first drawn there is no knob to move.
    if (Controls.SliderFollowsRate && rate > LowestSliderRate && Controls.Rate.Length != 0) {
        SetSliderValue(KnobFor(rate, FollowHertzPerStep), Controls.Rate);
    }
}
