// The InfoPanel's read-outs: what each shows for a song, when each is redrawn, the two looks of
// the frequency, the device names and the texts drawn with them.

#include "app/program.h"
#include "engine/player_state.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "modules/module.h"
#include "screens/info_panel.h"
#include "screens/main_screen.h"
#include "screens/readouts.h"
#include "screens/screen_state.h"
#include "support/main_screen_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr int SeqLine = 236, PatternLine = 252, NoteLine = 268, TimeLine = 284, FreqLine = 204;

// A song of `length` positions using patterns 0..patterns - 1, at position `order` (whose
// pattern is `pattern`), row `row`, `elapsed` ticks in, lasting `total` ticks.
struct SongAt {
    uint8_t Length = 10;
    uint16_t Patterns = 8;
    uint8_t Order = 3;
    uint8_t Pattern = 5;
    uint8_t Row = 17;
    uint32_t Elapsed = 50 * 65;
    int32_t Total = 50 * 127;
};

class InfoPanelTest : public MainScreenTest {
protected:
    static void Place(const SongAt& song) {
        LoadedModule.SongLength = song.Length;
        LoadedModule.PatternCount = song.Patterns;
        LoadedModule.Orders[song.Order] = song.Pattern;
        PositionTicks[song.Length] = song.Total;
        Player.OrderPos = song.Order;
        Player.RowAddress = song.Pattern * 1024u + song.Row * 16u;
        Player.TickCounter = song.Elapsed;
    }
    static void Show(const SongAt& song) {
        Place(song);
        DrawInfoStatic();
        UpdatePositionReadouts();
    }
};

TEST_F(InfoPanelTest, ShortSongInTwoDigitFields) {
    Show({});
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";;;3:;9");
    EXPECT_EQ(ReadoutText(7, SeqLine, 7, 3), ";;88:88") << "ghosts";
    EXPECT_EQ(ReadoutText(9, PatternLine, 5), ";5:;7");
    EXPECT_EQ(ReadoutText(9, PatternLine, 5, 3), "88:88");
    EXPECT_EQ(ReadoutText(9, NoteLine, 5), "17:63");
    EXPECT_EQ(ReadoutText(2, TimeLine, 11), ";1<05:;2<07");
    EXPECT_EQ(ReadoutText(2, TimeLine, 11, 3), "88<88:88<88");
}

// More than 100 positions: three-digit fields, the index right-aligned under them, also when
// it falls back below 100.
TEST_F(InfoPanelTest, LongSongInThreeDigitFields) {
    Show({.Length = 120, .Order = 5});
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";;5:119");
    EXPECT_EQ(ReadoutText(7, SeqLine, 7, 3), "888:888");
    Place({.Length = 120, .Order = 105, .Row = 18});
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), "105:119");
    Place({.Length = 120, .Order = 99, .Row = 19});
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";99:119");
}

TEST_F(InfoPanelTest, SongOfExactly100PositionsKeepsTwoDigits) {
    Show({.Length = 100, .Order = 42});
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";;42:99");
    Show({.Length = 101, .Order = 42});
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";42:100");
}

TEST_F(InfoPanelTest, TimesShowMinutesUnpaddedAndSecondsWithALeadingZero) {
    Show({.Elapsed = 50 * 9, .Total = 50 * (12 * 60 + 3)});
    EXPECT_EQ(ReadoutText(2, TimeLine, 11), ";0<09:12<03");
    Place({.Row = 18, .Elapsed = 50 * (10 * 60 + 59) + 49});
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(2, TimeLine, 5), "10<59");
}

// A song that ends in a jump back has its total stored negative.
TEST_F(InfoPanelTest, NegativeTotalShowsItsMagnitude) {
    Show({.Total = -50 * 75});
    EXPECT_EQ(ReadoutText(8, TimeLine, 5), ";1<15");
}

// A song that uses pattern 255 shows it as its highest pattern.
TEST_F(InfoPanelTest, HighestPatternOfAFullPatternRange) {
    Show({.Patterns = 256});
    EXPECT_EQ(ReadoutText(12, PatternLine, 3), "255");
}

// Without a module: one position, one pattern, everything at 0.
TEST_F(InfoPanelTest, NoModuleShowsZeros) {
    DrawInfoStatic();
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(7, SeqLine, 7), ";;;0:;0");
    EXPECT_EQ(ReadoutText(9, PatternLine, 5), ";0:;0");
    EXPECT_EQ(ReadoutText(9, NoteLine, 5), ";0:63");
    EXPECT_EQ(ReadoutText(2, TimeLine, 11), ";0<00:;0<00");
}

TEST_F(InfoPanelTest, PositionsAreRedrawnOnlyWhenTheRowChanges) {
    Show({});
    WriteReadout(9, PatternLine, "88", ValueLayer);
    Place({.Pattern = 6, .Elapsed = 50 * 70});
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(9, PatternLine, 2), "88") << "same row: nothing drawn";
    Place({.Pattern = 6, .Row = 18});
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(9, PatternLine, 5), ";6:;7");
    EXPECT_EQ(ReadoutText(9, NoteLine, 2), "18");
}

// The static parts cover the elapsed time's cells, so the next update writes the positions
// again even on the same row.
TEST_F(InfoPanelTest, StaticPartsBringTheValuesBackOnTheNextFrame) {
    Show({});
    DrawInfoStatic();
    EXPECT_EQ(ReadoutText(5, TimeLine, 2), "88");
    UpdatePositionReadouts();
    EXPECT_EQ(ReadoutText(2, TimeLine, 5), ";1<05");
    EXPECT_EQ(ReadoutText(9, NoteLine, 2), "17");
}

struct FrequencyCase {
    uint16_t Rate;
    const char* Shown;
};

TEST_F(InfoPanelTest, FrequencyReadout) {
    const FrequencyCase cases[] = {
        {18078, "18078"}, {8000, "08000"}, {44100, "44100"}, {2000, "02000"}};
    for (const FrequencyCase& c : cases) {
        Player.MixRate = c.Rate;
        UpdateFrequencyReadout();
        EXPECT_EQ(ReadoutText(9, FreqLine, 5), c.Shown);
        EXPECT_EQ(ReadoutText(9, FreqLine, 5, 3), "88888");
    }
}

TEST_F(InfoPanelTest, FrequencyIsRedrawnOnlyWhenItChanges) {
    Player.MixRate = 22000;
    UpdateFrequencyReadout();
    WriteReadout(9, FreqLine, "11111", ValueLayer);
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(9, FreqLine, 5), "11111");
    Screen.BigPsycoMode = true;
    Player.MixRate = 23000;
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(9, FreqLine, 5), "11111") << "nothing drawn over the picture";
    Screen.BigPsycoMode = false;
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(9, FreqLine, 5), "23000");
}

TEST_F(InfoPanelTest, PlayDeviceBoxFollowsTheFrequency) {
    Screen.ActiveDialog = Dialog::PlayDevice;
    Player.MixRate = 9000;
    UpdateFrequencyReadout();
    EXPECT_EQ(ReadoutText(32, 681, 5), "09000");
}

TEST_F(InfoPanelTest, PlayingAndIdleLooks) {
    Player.MixRate = 18078;
    UpdateFrequencyReadout();
    // Cell 10 shows an 8: top bar lit (x 82, line 207); the 7 in cell 12 leaves its middle unlit.
    EXPECT_EQ(PlanarPixel(82, 207), 9);
    EXPECT_EQ(PlanarPixel(98, 212), 8);
    SetPlayingLook();
    EXPECT_EQ(PlanarPixel(82, 207), 11);
    EXPECT_EQ(PlanarPixel(98, 212), 10);
    EXPECT_EQ(PlanarPixel(80, 207), 0) << "beside the segments";
    // Only a change draws: the look stays as drawn when it is asked for again.
    WriteReadout(9, FreqLine, ";;;;;", LookLayer);
    SetPlayingLook();
    EXPECT_EQ(PlanarPixel(82, 207), 9);
    SetIdleLook();
    SetPlayingLook();
    EXPECT_EQ(PlanarPixel(82, 207), 11);
    SetIdleLook();
    EXPECT_EQ(PlanarPixel(82, 207), 9);
    EXPECT_EQ(PlanarPixel(98, 212), 8);
}

TEST_F(InfoPanelTest, RebuildKeepsThePlayingLook) {
    SetPlayingLook();
    RedrawMainScreen(1);
    EXPECT_EQ(PlanarPixel(74, 207), 10);
}

// The ink of `text` drawn in a font at (x, y), found on a cleared copy of the screen.
PixelSet InkOf(uint8_t font, int x, int y, const std::string& text) {
    const ScreenSnapshot saved = TakeSnapshot();
    FillBox(0, static_cast<int16_t>(y), 639, static_cast<int16_t>(y + 16), 0);
    DrawTextInFont(font, static_cast<int16_t>(x), static_cast<int16_t>(y), text, 1);
    PixelSet ink;
    for (int py = y; py <= y + 16; ++py) {
        for (int px = 0; px < 640; ++px) {
            if (PlanarPixel(px, py) == 1) {
                ink.insert({px, py});
            }
        }
    }
    Video.Planes = saved.Planes;
    return ink;
}

// Every pixel of the box is the text's colour where the text has ink and `background`
// elsewhere.
void ExpectText(int x1, int y1, int x2, int y2, const PixelSet& ink, uint8_t colour,
                uint8_t background) {
    int inked = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            const bool isInk = ink.count({x, y}) > 0;
            inked += isInk;
            ASSERT_EQ(PlanarPixel(x, y), isInk ? colour : background) << PixelPos{x, y};
        }
    }
    EXPECT_GT(inked, 0);
}

struct DeviceCase {
    uint8_t Device;
    const char* Name; // "" leaves the box black
};

TEST_F(InfoPanelTest, DeviceNames) {
    const DeviceCase cases[] = {
        {0, "SB"},
        {1, "SB 2.0"},
        {2, "SB Pro"},
        {3, "SB 16 Mono"},
        {4, "SB 16 Stereo"},
        {5, "LPT DAC Mono"},
        {6, "LPT DAC St"},
        {7, "Stereo in One"},
        {8, "PC Speaker"},
        {9, ""},
        {10, ""},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.Device);
        Player.Device = c.Device;
        ShowDeviceName();
        const std::string name = c.Name;
        if (name.empty()) {
            for (int y = 222; y <= 236; ++y) {
                for (int x = 16; x <= 112; ++x) {
                    ASSERT_EQ(PlanarPixel(x, y), 0) << PixelPos{x, y};
                }
            }
        } else {
            ExpectText(16, 222, 112, 236, InkOf(4, 16, 222, name), 4, 0);
        }
    }
}

TEST_F(InfoPanelTest, FileNameTitleAndSampleNames) {
    Program.CurrentFileName = "song.mod";
    std::memcpy(LoadedModule.Title.data(), "A title of twenty ch", 20);
    std::memcpy(LoadedModule.Samples[0].Name.data(), "kick", 4);
    std::memcpy(LoadedModule.Samples[16].Name.data(), "seventeenth", 11);
    std::memcpy(LoadedModule.Samples[30].Name.data(), "last one", 8);
    DrawInfoStatic();
    ExpectText(16, 188, 112, 204, InkOf(3, 16, 188, "song.mod"), 4, 0);
    ExpectText(72, 493, 400, 512, InkOf(4, 72, 497, "A title of twenty ch"), 10, 4);
    ExpectText(20, 530, 194, 538, InkOf(1, 20, 530, "kick"), 8, 4);
    ExpectText(220, 530, 394, 538, InkOf(1, 220, 530, "seventeenth"), 8, 4);
    ExpectText(220, 768, 394, 776, InkOf(1, 220, 768, "last one"), 8, 4);
}

TEST_F(InfoPanelTest, SampleNamesStayOffWhileADialogIsOpen) {
    std::memcpy(LoadedModule.Samples[0].Name.data(), "kick", 4);
    Screen.ActiveDialog = Dialog::Mixer;
    FillBox(0, 518, 414, 805, 4);
    DrawInfoStatic();
    for (int x = 20; x <= 194; ++x) {
        ASSERT_EQ(PlanarPixel(x, 532), 4);
    }
}

// Names longer than the box holds are cut at its twelfth character.
TEST_F(InfoPanelTest, LongFileNamesStayInTheirBox) {
    Program.CurrentFileName = "a-rather-long-linux-name.mod";
    const ScreenSnapshot before = TakeSnapshot();
    DrawInfoStatic();
    for (const PixelPos& changed : ChangedPixels(before)) {
        if (changed.Y >= 188 && changed.Y <= 204) {
            EXPECT_LE(changed.X, 112) << changed;
        }
    }
    ExpectText(16, 188, 112, 204, InkOf(3, 16, 188, "a-rather-lon"), 4, 0);
}

} // namespace
