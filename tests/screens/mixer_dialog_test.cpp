#include "screens/mixer_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/program.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "modules/sb_pro_mixer.h"
#include "modules/sound_blaster_config.h"
#include "platform/dos/mouse_driver.h"
#include "screens/main_buttons.h"
#include "screens/main_screen.h"
#include "screens/screen_state.h"
#include "support/detected_card.h"
#include "support/machine_driver.h"
#include "support/machine_fixture.h"
#include "support/main_screen_fixture.h"

namespace {

constexpr uint16_t CardBase = 0x220;
constexpr uint8_t MasterRegister = 0x22, VoiceRegister = 0x04, LineRegister = 0x2E;
constexpr uint8_t InputRegister = 0x0C, OutputRegister = 0x0E;
// Somewhere on the main screen's scopes, away from the panel.
constexpr int AwayX = 600, AwayY = 60;

// The main screen with an SB Pro card at 0x220 on the emulated machine, detected as such.
class MixerDialogTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // The event handler in the driver, then the screen again for the buttons' hooks and the
        // pointer's range, which the reset forgot. Double clicks are timed on a clock that each
        // press moves well on.
        ASSERT_TRUE(InstallTestMouse());
        InitScreens();
        BuildFor(1);
        ASSERT_TRUE(ConfigureMachine(machine_test::CardConfig(3, 2, CardBase)));
        UseDetectedCard(CardBase, true);
        Player.OutFilter = 0;
        Player.FilterToggleRequest = 0;
    }
    void TearDown() override {
        SbConfig = SoundBlasterConfig{};
        MixerSettings = MixerSettingsRecord{};
        Player.OutFilter = 0;
        Player.FilterToggleRequest = 0;
        ShutdownMachine();
        SetMouseClock(nullptr);
        MainScreenTest::TearDown();
    }
};

// The pointer moves to (x, y) with the left button down or up, and the main loop takes the
// mouse once.
void MouseAt(int x, int y, bool down) {
    TestMouseTicks += 100; // never a double click
    MouseDriverMoveTo(x, y);
    MouseDriverButton(MouseLeftButton, down);
    HandleMouse();
}

void ClickAt(int x, int y) {
    MouseAt(x, y, true);
    MouseAt(x, y, false);
}

// Press on a knob, move down (or up) to a row, and let go.
void DragFrom(int x, int fromY, int toY) {
    MouseAt(x, fromY, true);
    MouseAt(x, fromY, true);
    MouseAt(x, toY, true);
    MouseAt(x, toY, false);
}

void OpenThroughMenuButton() {
    ClickAt(480, 700); // "SB Mixer"
    MouseDriverMoveTo(AwayX, AwayY);
}

int Ink(int x1, int y1, int x2, int y2, uint8_t colour) {
    int count = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            count += PlanarPixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

std::vector<TapEvent> WritesTo(uint8_t reg) {
    std::vector<TapEvent> writes;
    for (const TapEvent& e : machine_test::TakeTaps(TapSource::MixerWrite)) {
        if (e.Channel == reg) {
            writes.push_back(e);
        }
    }
    return writes;
}

// The window's frames, boxes and labels, each fader's knob at the level read from the chip
// (a knob's top row is the track top + 63 - level - 5), the filter crossed and the input marked.
TEST_F(MixerDialogTest, ShowsTheChipsLevelsInItsWindow) {
    machine_test::WriteMixer(CardBase, MasterRegister, 0xA4); // reads back 0xB5: 47 and 23
    machine_test::WriteMixer(CardBase, LineRegister, 0x00);   // reads back 0x11: 7 and 7
    machine_test::WriteMixer(CardBase, InputRegister, 6);
    Player.OutFilter = 1;
    OpenThroughMenuButton();
    ASSERT_EQ(Screen.ActiveDialog, Dialog::Mixer);
    EXPECT_TRUE(MainButtons[SbMixerButton].Highlighted);
    EXPECT_LE(MainButtons[SbMixerButton].State, 0) << "disabled";

    struct Point {
        int X, Y;
        uint8_t Colour;
        const char* What;
    };
    const Point points[] = {
        {0, 525, 7, "window, top left"},
        {404, 800, 5, "window, bottom right"},
        {15, 555, 5, "inner frame, top left"},
        {389, 760, 7, "inner frame, bottom right"},
        {30, 623, 7, "Main label box, top left"},
        {103, 639, 5, "Main label box, bottom right"},
        {30, 640, 7, "left track frame, top left"},
        {66, 733, 5, "left track frame, bottom right"},
        {30, 734, 7, "L box, top left"},
        {66, 750, 5, "L box, bottom right"},
        {67, 640, 7, "right track frame, top left"},
        {103, 750, 5, "R box, bottom right"},
        {130, 623, 7, "Voice label box, top left"},
        {303, 639, 5, "Line in label box, bottom right"},
        {340, 623, 7, "Mic label box, top left"},
        {376, 733, 5, "Mic track frame, bottom right"},
        {35, 666, 7, "main left knob at 47"},
        {36, 665, 4, "above it"},
        {72, 690, 7, "main right knob at 23"},
        {135, 650, 7, "voice left knob at 63"},
        {235, 706, 7, "line left knob at 7"},
        {345, 706, 7, "mic knob at 7"},
        {35, 580, 0, "Out Filter list, corner"},
        {48, 590, 0, "Out Filter crossed"},
        {306, 580, 7, "Mic not marked"},
        {306, 594, 0, "Line In marked"},
    };
    for (const Point& p : points) {
        EXPECT_EQ(PlanarPixel(p.X, p.Y), p.Colour) << p.What << " (" << p.X << "," << p.Y << ")";
    }
    EXPECT_GT(Ink(160, 535, 260, 550, 12), 40) << "the title";
    EXPECT_GT(Ink(200, 573, 290, 587, 12), 40) << "Input source:";
    EXPECT_GT(Ink(31, 624, 102, 638, 5), 15) << "Main";
    EXPECT_GT(Ink(31, 735, 65, 749, 5), 5) << "L";
    EXPECT_GT(Ink(68, 735, 102, 749, 5), 5) << "R";
}

// Dragging the two Main knobs down lowers the master volume on the chip as the drag goes.
TEST_F(MixerDialogTest, DraggingTheMainFadersWritesTheMasterVolume) {
    OpenThroughMenuButton();
    ASSERT_EQ(MixerSettings.MainLeft, 63) << "the card starts at full";
    machine_test::TakeTaps();
    DragFrom(48, 655, 700);
    EXPECT_EQ(MixerSettings.MainLeft, 18);
    EXPECT_EQ(MixerSettings.MainRight, 63);
    std::vector<TapEvent> writes = WritesTo(MasterRegister);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().Extra, 0x4F);
    EXPECT_EQ(PlanarPixel(35, 695), 7) << "the knob where it was let go";

    DragFrom(85, 655, 718);
    EXPECT_EQ(MixerSettings.MainRight, 0);
    writes = WritesTo(MasterRegister);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().Extra, 0x40);
    EXPECT_EQ(machine_test::ReadMixer(CardBase, MasterRegister), 0x51);
}

// "Out Filter" only asks the running output to switch the chip's filter; the dialog leaves the
// output control register alone.
TEST_F(MixerDialogTest, OutFilterGoesThroughTheToggleRequest) {
    OpenThroughMenuButton();
    machine_test::TakeTaps();
    ClickAt(60, 590);
    EXPECT_EQ(Player.OutFilter, 1);
    EXPECT_EQ(Player.FilterToggleRequest, 1);
    EXPECT_EQ(PlanarPixel(48, 590), 0) << "crossed";
    Player.FilterToggleRequest = 0;
    ClickAt(60, 590);
    EXPECT_EQ(Player.OutFilter, 0);
    EXPECT_EQ(Player.FilterToggleRequest, 1);
    EXPECT_EQ(PlanarPixel(48, 590), 7) << "not crossed";
    EXPECT_TRUE(WritesTo(OutputRegister).empty());
}

// Picking "Line In" reaches the chip on the next pass, clearing the register's other bits.
TEST_F(MixerDialogTest, PickingLineInWritesTheInputRegister) {
    machine_test::WriteMixer(CardBase, InputRegister, 0x00);
    OpenThroughMenuButton();
    ASSERT_EQ(MixerSettings.InputSource, MicrophoneInput);
    machine_test::WriteMixer(CardBase, InputRegister, 0x28); // bits another program set
    ClickAt(320, 594);
    EXPECT_EQ(MixerSettings.InputSource, LineInput);
    EXPECT_EQ(machine_test::ReadMixer(CardBase, InputRegister), 6);
    EXPECT_EQ(PlanarPixel(306, 594), 0);
    EXPECT_EQ(PlanarPixel(306, 580), 7);
}

// Without a Pro mixer the dialog shows the kept levels (zeros at first, no input marked) and
// a drag changes only them.
TEST_F(MixerDialogTest, WithoutAProMixerItWorksOnTheKeptLevels) {
    SbConfig.HasProMixer = false;
    machine_test::WriteMixer(CardBase, MasterRegister, 0xA4);
    OpenThroughMenuButton();
    EXPECT_EQ(MixerSettings.MainLeft, 0);
    EXPECT_EQ(PlanarPixel(35, 713), 7) << "main left knob at 0";
    EXPECT_EQ(PlanarPixel(306, 580), 7) << "no input marked";
    EXPECT_EQ(PlanarPixel(306, 594), 7) << "no input marked";
    machine_test::TakeTaps();
    DragFrom(48, 718, 680);
    EXPECT_EQ(MixerSettings.MainLeft, 38);
    EXPECT_TRUE(machine_test::TakeTaps(TapSource::MixerWrite).empty());
    EXPECT_EQ(machine_test::ReadMixer(CardBase, MasterRegister), 0xB5);
}

// "Ok" gives the panel back and the menu button; the levels stay for the next opening.
TEST_F(MixerDialogTest, OkClosesAndTheLevelsStay) {
    OpenThroughMenuButton();
    DragFrom(48, 655, 700);
    ClickAt(202, 780);
    EXPECT_EQ(Screen.ActiveDialog, Dialog::None);
    EXPECT_FALSE(MainButtons[SbMixerButton].Highlighted);
    EXPECT_GT(MainButtons[SbMixerButton].State, 0) << "enabled";
    SbConfig.HasProMixer = false;
    OpenThroughMenuButton();
    EXPECT_EQ(PlanarPixel(35, 695), 7) << "main left knob at 18";
}

} // namespace
