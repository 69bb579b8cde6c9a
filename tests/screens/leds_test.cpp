// The LEDs: the sample LEDs follow the samples the audible voices play, the voice LEDs follow
// the voices' switches in the screen's order.

#include "engine/player_state.h"
#include "engine/voice.h"
#include "gfx/mouse.h"
#include "screens/info_panel.h"
#include "screens/sample_panel.h"
#include "screens/screen_state.h"
#include "screens/voice_leds.h"
#include "support/main_screen_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The lamp pixel of each sample LED: byte column 1 or 26, two lines below the LED's top.
struct LampPixel {
    uint8_t Index; // sample number - 1
    int X, Y;
};

constexpr LampPixel Lamps[] = {
    {0, 10, 532},   {1, 10, 549},   {15, 10, 787},  {16, 210, 532},
    {17, 210, 549}, {30, 210, 770}, {31, 210, 787},
};

std::vector<uint8_t> LitLamps() {
    std::vector<uint8_t> lit;
    for (const LampPixel& lamp : Lamps) {
        if (PlanarPixel(lamp.X, lamp.Y) == 11) {
            lit.push_back(lamp.Index);
        }
    }
    return lit;
}

class LedsTest : public MainScreenTest {
protected:
    static void PlaySamples(std::array<uint8_t, 4> samples) {
        Player.Playing = 1;
        for (int voice = 0; voice < 4; ++voice) {
            Voices[voice].SampleIndex = samples[voice];
        }
    }
};

TEST_F(LedsTest, SampleLedPlaces) {
    for (const LampPixel& lamp : Lamps) {
        const LedPlace place = SampleLedPlace(lamp.Index);
        EXPECT_EQ(place.Column * 8 + 2, lamp.X) << int(lamp.Index);
        EXPECT_EQ(place.Line + 2, lamp.Y) << int(lamp.Index);
    }
}

TEST_F(LedsTest, AudibleVoicesLightTheirSamples) {
    PlaySamples({0, 16, 30, NoSample});
    UpdateSampleLeds();
    EXPECT_EQ(LitLamps(), (std::vector<uint8_t>{0, 16, 30}));
    EXPECT_EQ(PlanarPixel(10, 549), 10) << "the others stay unlit";
    PlaySamples({1, 16, 30, 17});
    UpdateSampleLeds();
    EXPECT_EQ(LitLamps(), (std::vector<uint8_t>{1, 16, 17, 30}));
}

// A voice muted while its LED is lit has it switched off at the next update; so has a voice
// that falls silent, and every voice when the music stops.
TEST_F(LedsTest, MutedSilentAndStoppedVoicesGoDark) {
    PlaySamples({0, 1, 15, 17});
    UpdateSampleLeds();
    EXPECT_EQ(LitLamps(), (std::vector<uint8_t>{0, 1, 15, 17}));
    Player.VoiceEnabled[1] = 0;
    Voices[2].SampleIndex = NoSample;
    UpdateSampleLeds();
    EXPECT_EQ(LitLamps(), (std::vector<uint8_t>{0, 17}));
    Player.Playing = 0;
    UpdateSampleLeds();
    EXPECT_TRUE(LitLamps().empty());
}

// Index 31 stands for no LED and is never lit.
TEST_F(LedsTest, TheNoLedPositionStaysDark) {
    PlaySamples({31, NoSampleLed, 40, NoSample});
    UpdateSampleLeds();
    EXPECT_TRUE(LitLamps().empty());
}

TEST_F(LedsTest, PositionUpdateSwitchesSampleLedsOnlyWithoutADialog) {
    PlaySamples({0, NoSample, NoSample, NoSample});
    Screen.ActiveDialog = Dialog::Configuration;
    UpdatePositionReadouts();
    EXPECT_TRUE(LitLamps().empty());
    Screen.ActiveDialog = Dialog::None;
    UpdatePositionReadouts();
    EXPECT_EQ(LitLamps(), (std::vector<uint8_t>{0}));
}

// Screen voices 1..4 are player voices 0, 3, 1 and 2; their LEDs at x = 32, 192, 352, 512.
TEST_F(LedsTest, VoiceLedsFollowTheSwitchesInScreenOrder) {
    const int lampX[] = {34, 194, 354, 514};
    const uint8_t playerVoice[] = {0, 3, 1, 2};
    for (int screenVoice = 0; screenVoice < 4; ++screenVoice) {
        SCOPED_TRACE(screenVoice);
        for (auto& enabled : Player.VoiceEnabled) {
            enabled = 1;
        }
        Player.VoiceEnabled[playerVoice[screenVoice]] = 0;
        DrawVoiceLeds();
        for (int led = 0; led < 4; ++led) {
            EXPECT_EQ(PlanarPixel(lampX[led], 147), led == screenVoice ? 10 : 11) << led;
        }
    }
}

TEST_F(LedsTest, ToggleScreenVoiceFlipsItsVoiceAndLed) {
    ToggleScreenVoice(1);
    EXPECT_EQ(Player.VoiceEnabled[3], 0);
    EXPECT_EQ(PlanarPixel(194, 147), 10);
    ToggleScreenVoice(1);
    EXPECT_EQ(Player.VoiceEnabled[3], 1);
    EXPECT_EQ(PlanarPixel(194, 147), 11);
    EXPECT_FALSE(MouseHidden());
    // Over the full-screen picture the voice changes and nothing is drawn.
    Screen.BigPsycoMode = true;
    ToggleScreenVoice(3);
    EXPECT_EQ(Player.VoiceEnabled[2], 0);
    EXPECT_EQ(PlanarPixel(514, 147), 11);
}

TEST_F(LedsTest, SetVoiceLedDrawsAtItsColumn) {
    SetVoiceLed(44, false);
    EXPECT_EQ(PlanarPixel(354, 147), 10);
    EXPECT_EQ(PlanarPixel(352, 145), 4);
    SetVoiceLed(44, true);
    EXPECT_EQ(PlanarPixel(354, 147), 11);
}

} // namespace
