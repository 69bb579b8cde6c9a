// The Play Device dialog on the main screen: its window, the device list that refuses what the
// card cannot serve, and the frequency slider with the box that shows the rate the device makes.

#include "screens/play_device_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "modules/sound_blaster_config.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "platform/host/script_replay.h"
#include "screens/dialog_protocol.h"
#include "screens/info_panel.h"
#include "screens/main_buttons.h"
#include "screens/main_screen.h"
#include "screens/screen_state.h"
#include "support/main_screen_fixture.h"
#include "support/program_runner.h"
#include "widgets/buttons.h"
#include "widgets/slider.h"

namespace {

// Slider colours of the test's own: the knob's top edge is the only white in its column.
constexpr uint8_t KnobLight = 15;
constexpr int KnobColumn = 342;
// The knob's centre column, and its top row for a value v: 665 + 63 - v - 5.
constexpr int KnobCentreX = 353;
int KnobTop(int value) {
    return 723 - value;
}

// Device list items are 15 rows apart from the list's first caption line at 575; the marks sit
// 13 pixels into the list box at x 35.
constexpr int MarkX = 48;
int MarkRow(int item) {
    return 581 + 15 * (item - 1);
}
int ItemRow(int item) {
    return 582 + 15 * (item - 1);
}
constexpr int ItemX = 100;

constexpr int PcSpeakerItem = 10;
constexpr int BoxColumn = 32, BoxLine = 681;
constexpr int FreqColumn = 9, FreqLine = 204;

int CountColour(int x1, int y1, int x2, int y2, uint8_t colour) {
    const PixelSet pixels = RectPixels(x1, y1, x2, y2);
    return static_cast<int>(
        std::count_if(pixels.begin(), pixels.end(),
                      [colour](const PixelPos& p) { return PlanarPixel(p.X, p.Y) == colour; }));
}

class PlayDeviceTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        ASSERT_TRUE(InstallTestMouse());
        SetMouseRange(0, 0, 639, 809);
        SliderStyle = SliderStyleRecord{};
        SetSliderColours(8, KnobLight, 0, 4, 9);
        SbConfig = SoundBlasterConfig{};
    }
    void TearDown() override {
        LetGo();
        SetMouseClock(nullptr);
        SliderStyle = SliderStyleRecord{};
        SbConfig = SoundBlasterConfig{};
        // What a device start leaves in the player.
        Player.Playing = 0;
        Player.DmaDriven = 0;
        Player.StereoOutput = 0;
        Player.RateLive = 0;
        MainScreenTest::TearDown();
    }

    // The knob's value read from the screen: its top edge's row.
    static int KnobOnScreen() {
        for (int row = 640; row <= 760; ++row) {
            if (PlanarPixel(KnobColumn, row) == KnobLight) {
                return 723 - row;
            }
        }
        return -1;
    }

    // The item whose mark carries the dot, 0 when none or several do.
    static int MarkedItem() {
        int marked = 0;
        for (int item = 1; item <= 11; ++item) {
            if (PlanarPixel(MarkX, MarkRow(item)) == 0) {
                if (marked != 0) {
                    return 0;
                }
                marked = item;
            }
        }
        return marked;
    }

    static void PressAt(int x, int y) {
        TestMouseTicks += 100;
        MouseDriverMoveTo(x, y);
        MouseDriverButton(MouseLeftButton, true);
    }

    // Drags the knob from one value to another, the dialog polled at each step.
    static void DragKnob(int from, int to) {
        PressAt(KnobCentreX, KnobTop(from) + 5);
        HandlePlayDevice();
        MouseDriverMoveTo(KnobCentreX, KnobTop(to) + 5);
        HandlePlayDevice();
        MouseDriverButton(MouseLeftButton, false);
        HandlePlayDevice();
    }

    // The button up, its events taken, and the script's display closed.
    static void LetGo() {
        MouseDriverButton(MouseLeftButton, false);
        ClearMouseEvents();
        CloseDisplay();
    }

    // Picks a list item with a press; the hand lets go on the first pass of the dialog's wait,
    // replayed by the pump from a script, or at once when the dialog does not wait.
    static void PickItem(int item) {
        ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless,
                                WriteTempText("release.script", "release left\n")));
        PressAt(ItemX, ItemRow(item));
        HandlePlayDevice();
    }
};

TEST_F(PlayDeviceTest, WindowShowsTheDevicesTheSliderAndTheRate) {
    Player.MixRate = 18000;
    OpenPlayDevice();
    EXPECT_EQ(Screen.ActiveDialog, Dialog::PlayDevice);
    const Button& menu = MainButtons[PlayDeviceButton];
    EXPECT_TRUE(menu.Highlighted);
    EXPECT_LE(menu.State, 0) << "the menu button is disabled while its dialog is open";

    EXPECT_EQ(PlanarPixel(0, 525), 7) << "the window's raised edge";
    EXPECT_EQ(PlanarPixel(15, 555), 5) << "the inner frame's dark top-left";
    EXPECT_EQ(PlanarPixel(389, 760), 7) << "the inner frame's light bottom-right";
    EXPECT_GT(CountColour(170, 535, 259, 551, 12), 40) << "\"Play Device\" in colour 12";

    EXPECT_EQ(PlanarPixel(35, 570), 0) << "the list box's frame";
    EXPECT_EQ(PlanarPixel(37, 572), 7) << "the list's background";
    EXPECT_EQ(PlanarPixel(35, 744), 0) << "eleven items of 15 rows: the bottom at 570+165+9";
    EXPECT_EQ(PlanarPixel(37, 746), 4) << "the panel below the list";
    EXPECT_EQ(MarkedItem(), PcSpeakerItem);

    EXPECT_EQ(PlanarPixel(251, 680), 5) << "the box's dark edge";
    EXPECT_EQ(PlanarPixel(301, 698), 7) << "the box's light edge";
    EXPECT_EQ(PlanarPixel(300, 697), 0) << "the box's black inside";
    EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5), "18000");
    EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5, 3), "88888") << "the ghost digits";
    EXPECT_EQ(ReadoutText(FreqColumn, FreqLine, 5), "18000") << "the InfoPanel too";
    EXPECT_GT(CountColour(240, 660, 333, 675, 12), 40) << "\"Mixing Freq:\" in colour 12";

    EXPECT_EQ(PlanarPixel(335, 633), 7) << "the slider's label box";
    EXPECT_EQ(KnobOnScreen(), 20) << "(18000 - 5000) div 650, and div 620 alike";
}

// The knob at opening: the rate div 650 above 5000, then moved by the read-out at 620 Hz a
// step; a rate beyond the track's top leaves the knob at the top.
TEST_F(PlayDeviceTest, KnobStandsForTheRateAtOpeningAndFollowsRatesFromElsewhere) {
    struct Case {
        uint16_t Rate;
        int Knob;
    };
    for (const Case& c : {Case{18078, 21}, Case{5000, 0}, Case{4000, 0}, Case{5620, 1},
                          Case{44191, 63}, Case{45454, 63}}) {
        SCOPED_TRACE(c.Rate);
        Player.MixRate = c.Rate;
        OpenPlayDevice();
        EXPECT_EQ(KnobOnScreen(), c.Knob);
        CloseDialogWithOk();
    }
    // The + key, a device switch or an overrun changes the rate: the next frame moves the knob.
    Player.MixRate = 18000;
    OpenPlayDevice();
    Player.MixRate = 31000;
    UpdateFrequencyReadout();
    EXPECT_EQ(KnobOnScreen(), 41);
    EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5), "31000");
}

// 5000 Hz at the bottom and 650 Hz a step; while playing the device makes what it can of it,
// and both boxes show that, the knob staying where the hand put it.
TEST_F(PlayDeviceTest, SliderAsksForARateAndTheBoxesShowWhatTheDeviceMakes) {
    struct Case {
        PlayDevice Device;
        bool Playing;
        int Knob;
        uint16_t Rate;
        const char* Shown;
    };
    for (const Case& c : {Case{DevicePcSpeaker, true, 20, 18078, "18078"},
                          Case{DevicePcSpeaker, true, 0, 5013, "05013"},
                          Case{DeviceLptDac, true, 63, 44191, "44191"},
                          Case{DeviceSoundBlaster, true, 30, 22222, "22222"},
                          Case{DeviceSoundBlaster, true, 20, 18181, "18181"},
                          Case{DevicePcSpeaker, false, 63, 45950, "45950"},
                          Case{DevicePcSpeaker, false, 1, 5650, "05650"}}) {
        SCOPED_TRACE(testing::Message() << int{c.Device} << " to " << c.Knob);
        Player.Device = c.Device;
        Player.Playing = c.Playing ? 1 : 0;
        Player.MixRate = 9000; // the knob at 6 by either rule
        OpenPlayDevice();
        ASSERT_EQ(KnobOnScreen(), 6);
        DragKnob(6, c.Knob);
        EXPECT_EQ(Player.MixRate.load(), c.Rate);
        EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5), c.Shown);
        EXPECT_EQ(ReadoutText(FreqColumn, FreqLine, 5), c.Shown);
        EXPECT_EQ(KnobOnScreen(), c.Knob);
        UpdateFrequencyReadout(); // the next frame
        EXPECT_EQ(KnobOnScreen(), c.Knob);
        CloseDialogWithOk();
    }
}

// What each card leaves in SbConfig at start-up, and the items it may and may not choose.
TEST_F(PlayDeviceTest, DeviceTheCardCannotServeSnapsBackWhenTheButtonComesUp) {
    struct Card {
        const char* Name;
        bool Present, ProMixer;
        uint8_t Major;
        bool Dsp16;
    };
    constexpr Card None{"none", false, false, 0, false};
    constexpr Card Sb{"sb", true, false, 1, false};
    constexpr Card Sb2{"sb2", true, false, 2, false};
    constexpr Card SbPro{"sbpro", true, true, 3, false};
    constexpr Card Sb16{"sb16", true, true, 4, true};
    struct Case {
        Card Machine;
        int Item;
        PlayDevice Device; // taken when the card serves it
        bool Served;
    };
    for (const Case& c : {
             Case{None, 1, DeviceSoundBlaster, false},
             Case{None, 9, DeviceSbPlusLptDac, false},
             Case{None, 6, DeviceLptDac, true},
             Case{None, 11, DeviceAdlib, true},
             Case{Sb, 5, DeviceSb16Stereo, false},
             Case{Sb, 2, DeviceSoundBlaster2, false},
             Case{Sb, 3, DeviceSoundBlasterPro, false},
             Case{Sb, 1, DeviceSoundBlaster, true},
             Case{Sb, 9, DeviceSbPlusLptDac, true},
             Case{Sb2, 2, DeviceSoundBlaster2, true},
             Case{Sb2, 3, DeviceSoundBlasterPro, false},
             Case{SbPro, 3, DeviceSoundBlasterPro, true},
             Case{SbPro, 4, DeviceSb16Mono, false},
             Case{Sb16, 4, DeviceSb16Mono, true},
             Case{Sb16, 5, DeviceSb16Stereo, true},
         }) {
        SCOPED_TRACE(testing::Message() << c.Machine.Name << ", item " << c.Item);
        SbConfig.SbPresent = c.Machine.Present;
        SbConfig.HasProMixer = c.Machine.ProMixer;
        SbConfig.DspMajor = c.Machine.Major;
        SbConfig.Dsp16Bit = c.Machine.Dsp16;
        Player.Device = DevicePcSpeaker;
        OpenPlayDevice();
        PickItem(c.Item);
        if (c.Served) {
            EXPECT_EQ(int{Player.Device.load()}, int{c.Device});
            EXPECT_EQ(MarkedItem(), c.Item);
            EXPECT_TRUE(platform::ScriptReplayPending()) << "no wait for the release";
        } else {
            EXPECT_EQ(int{Player.Device.load()}, int{DevicePcSpeaker});
            EXPECT_EQ(MarkedItem(), PcSpeakerItem) << "the list back on the device in use";
            EXPECT_FALSE(platform::ScriptReplayPending()) << "back once the button came up";
            EXPECT_EQ(GetMouseButtons(), 0);
        }
        LetGo();
        CloseDialogWithOk();
    }
}

// A device picked while playing takes over the output at once, with the rate it makes of the
// one in use; the device name and, on the next frame, the rate follow. Stopped, it is only
// recorded for the next start.
TEST_F(PlayDeviceTest, DevicePickedWhilePlayingTakesOverTheOutput) {
    SbConfig.SbPresent = true;
    SbConfig.DspMajor = 1;
    Player.Device = DevicePcSpeaker;
    Player.Playing = 1;
    Player.MixRate = 18078;
    OpenPlayDevice();
    const ScreenSnapshot before = TakeSnapshot();
    PickItem(1);
    EXPECT_EQ(int{Player.Device.load()}, int{DeviceSoundBlaster});
    EXPECT_EQ(int{Player.DmaDriven}, 1) << "the Sound Blaster output started";
    EXPECT_EQ(Player.MixRate.load(), 18181);
    const PixelSet changed = ChangedPixels(before);
    EXPECT_GT(
        std::count_if(changed.begin(), changed.end(),
                      [](const PixelPos& p) { return p.Y >= 222 && p.Y <= 236 && p.X <= 112; }),
        20)
        << "\"SB\" in place of \"PC Speaker\"";
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5), "18181");
    EXPECT_EQ(ReadoutText(FreqColumn, FreqLine, 5), "18181");
    EXPECT_EQ(KnobOnScreen(), 21) << "(18181 - 5000) div 620";
    LetGo();

    Player.Playing = 0;
    Player.MixRate = 18000;
    PickItem(6);
    EXPECT_EQ(int{Player.Device.load()}, int{DeviceLptDac});
    EXPECT_EQ(Player.MixRate.load(), 18000) << "nothing started";
    EXPECT_EQ(int{Player.Playing}, 0);
}

// A rebuilt screen (after the shell or the picture) draws the window again from the player.
TEST_F(PlayDeviceTest, RebuiltScreenDrawsTheWindowAgain) {
    OpenPlayDevice();
    Player.Device = DeviceAdlib;
    RedrawMainScreen(1);
    EXPECT_EQ(PlanarPixel(15, 555), 5) << "the inner frame";
    EXPECT_EQ(MarkedItem(), 11) << "Adlib";
    EXPECT_EQ(PlanarPixel(251, 680), 5) << "the box";
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(BoxColumn, BoxLine, 5), "18000");
}

TEST_F(PlayDeviceTest, OkGivesThePanelBackAndTheMenuButton) {
    OpenPlayDevice();
    PressAt(202, 780);
    MouseDriverButton(MouseLeftButton, false);
    HandleActiveDialog();
    EXPECT_EQ(Screen.ActiveDialog, Dialog::None);
    const Button& menu = MainButtons[PlayDeviceButton];
    EXPECT_FALSE(menu.Highlighted);
    EXPECT_GT(menu.State, 0);
    EXPECT_EQ(PlanarPixel(0, 525), 4) << "no window over the sample list";
}

} // namespace
