// The Play Device dialog as a person uses it: opened from its menu button, a device the card
// cannot serve refused with the list going back, a device it can serve taken, and a switch
// while the music plays that moves the sound to the other output without a gap beyond the
// switch itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

namespace {

// Points on the 810-line screen: the menu button, the dialog's "Ok", and list items 1, 5
// ("SB 16 ASP Stereo") and 10 ("PC Speaker"), 15 rows apart from 582.
constexpr const char* PlayDeviceAt = "480 735";
constexpr const char* OkAt = "202 780";
constexpr const char* SoundBlasterAt = "100 582";
constexpr const char* Sb16StereoAt = "100 642";

std::string ClickAt(const char* point) {
    return std::string("move ") + point + "\nwait 700\nclick left\nwait 500\n";
}

// A list item is taken on the press, so the hand holds the button a moment as a person does.
std::string PickAt(const char* point) {
    return std::string("move ") + point +
           "\nwait 700\npress left\nwait 100\nrelease left\nwait 300\n";
}

// The list's mark column, rows 575..740 of the screen, in a screenshot taken at view top `top`.
int MarksDiffering(const RgbImage& a, const RgbImage& b, int top) {
    return DifferingPixels(a, b, 43, 575 - top, 54, 740 - top);
}

TEST(PlayDeviceRun, RefusesWhatTheCardCannotServeAndTakesWhatItCan) {
    const std::string opened = TestTempPath("opened.png"), refused = TestTempPath("refused.png");
    const std::string taken = TestTempPath("taken.png");
    const ProgramRun run = RunHeadlessScript(
        ClickAt(PlayDeviceAt) + "state\nscreenshot " + opened + "\n" + PickAt(Sb16StereoAt) +
            "state\nscreenshot " + refused + "\n" + PickAt(SoundBlasterAt) + "state\nscreenshot " +
            taken + "\n" + ClickAt(OkAt) + "state\nkey esc\n",
        "--card sb " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 4u) << run.Output;
    EXPECT_EQ(Field(states[0], "active_dialog"), "5");
    EXPECT_EQ(Field(states[0], "device"), "8");
    EXPECT_EQ(Field(states[0], "rate"), "18078");
    // A card with a DSP of version 1 has no 16-bit output: the PC Speaker plays on.
    EXPECT_EQ(Field(states[1], "device"), "8");
    EXPECT_EQ(Field(states[1], "playing"), "true");
    // The plain Sound Blaster it has, at the rate its time constant makes of 18078 Hz.
    EXPECT_EQ(Field(states[2], "device"), "0");
    EXPECT_EQ(Field(states[2], "rate"), "18181");
    EXPECT_EQ(Field(states[2], "playing"), "true");
    EXPECT_EQ(Field(states[3], "active_dialog"), "0");
    EXPECT_EQ(Field(states[3], "device"), "0");

    const int top = std::atoi(Field(states[1], "view_top").c_str());
    ASSERT_EQ(Field(states[2], "view_top"), Field(states[1], "view_top"));
    RgbImage before, after, other;
    ASSERT_TRUE(ReadRgbPng(opened, before));
    ASSERT_TRUE(ReadRgbPng(refused, after));
    ASSERT_TRUE(ReadRgbPng(taken, other));
    ASSERT_EQ(Field(states[0], "view_top"), Field(states[1], "view_top"));
    EXPECT_EQ(MarksDiffering(before, after, top), 0) << "the list back on the PC Speaker";
    EXPECT_GT(MarksDiffering(after, other, top), 20) << "the dot on Sound Blaster";
}

// The loudest swing of either side in frames [from, to).
int Swing(const WavContents& wav, uint32_t from, uint32_t to) {
    int swing = 0;
    for (int side = 0; side < 2; ++side) {
        int lowest = 0, highest = 0;
        for (uint32_t frame = from; frame < to; ++frame) {
            lowest = std::min(lowest, wav.Sample(frame, side));
            highest = std::max(highest, wav.Sample(frame, side));
        }
        swing = std::max(swing, highest - lowest);
    }
    return swing;
}

// The mean difference of the two sides in frames [from, to).
int SideDifference(const WavContents& wav, uint32_t from, uint32_t to) {
    int64_t sum = 0;
    for (uint32_t frame = from; frame < to; ++frame) {
        sum += std::abs(wav.Sample(frame, 0) - wav.Sample(frame, 1));
    }
    return static_cast<int>(sum / std::max<int64_t>(to - from, 1));
}

// From the PC Speaker, which sounds the same on both sides, to the SB 16's stereo output while
// the music plays: the recording turns stereo where the switch happened and stays loud; the
// switch's own silence is all the gap there is.
TEST(PlayDeviceRun, SwitchWhilePlayingMovesTheSoundToTheOtherOutput) {
    const std::string recording = TestTempPath("switch.wav");
    const std::string script = WriteTempText(
        "switch.script", std::string(ScriptStartWait) + ClickAt(PlayDeviceAt) + "state\n" +
                             PickAt(Sb16StereoAt) + "state\nwait 2500\nstate\nkey esc\n" +
                             "wait 1000\nquit\n");
    const ProgramRun run = RunProgramWith("--video headless --audio wav:" + recording +
                                          " --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    SCOPED_TRACE(run.Output);
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(Field(states[0], "device"), "8");
    EXPECT_EQ(Field(states[1], "device"), "4");
    EXPECT_EQ(Field(states[1], "device_name"), "\"SB 16 ASP Stereo\"");
    EXPECT_EQ(Field(states[1], "rate"), "18181");
    EXPECT_EQ(Field(states[2], "playing"), "true");
    // A host too busy to refill the blocks in time leaves gaps of its own in the recording,
    // which say nothing about the switch.
    if (Field(states[2], "block_overruns") != "0") {
        GTEST_SKIP() << "the host held the program up: " << states[2];
    }

    WavContents wav;
    ASSERT_TRUE(ReadWav(recording, wav));
    ASSERT_EQ(wav.Channels, 2);
    // In windows of 10 ms: the first where the sides differ is the switch.
    const uint32_t window = wav.SampleRate / 100;
    uint32_t sound = 0, stereo = 0;
    for (uint32_t from = 0; from + window <= wav.Frames() && stereo == 0; from += window) {
        if (sound == 0 && Swing(wav, from, from + window) > 1000) {
            sound = from;
        }
        if (SideDifference(wav, from, from + window) > 100) {
            stereo = from;
        }
    }
    ASSERT_GT(sound, 0u) << "the song never sounded";
    ASSERT_GT(stereo, sound + wav.SampleRate / 2) << "half a second of the PC Speaker first";
    SCOPED_TRACE(testing::Message() << "switch at " << stereo * 1000 / wav.SampleRate << " ms");
    // Before: the same on both sides, throughout.
    EXPECT_EQ(SideDifference(wav, sound, stereo - window), 0);
    // After: stereo and sounding in every tenth of a second for a second, or up to the stop at
    // the end.
    const uint32_t tenth = wav.SampleRate / 10;
    const uint32_t end = std::min(stereo + wav.SampleRate, wav.Frames() - 3 * tenth);
    ASSERT_GT(end, stereo + 5 * tenth) << "half a second of the SB 16 recorded";
    for (uint32_t from = stereo; from + tenth <= end; from += tenth) {
        SCOPED_TRACE(testing::Message() << "at " << from * 1000 / wav.SampleRate << " ms");
        EXPECT_GT(Swing(wav, from, from + tenth), 1000);
        EXPECT_GT(SideDifference(wav, from, from + tenth), 100);
    }
    // Around the switch no quiet stretch lasts longer than 100 ms: the old device's last block,
    // the new one's silent first block and the hand-over, no more.
    int quiet = 0, longest = 0;
    for (uint32_t from = stereo - wav.SampleRate / 2; from < stereo + wav.SampleRate / 2;
         from += window) {
        quiet = Swing(wav, from, from + window) < 500 ? quiet + 1 : 0;
        longest = std::max(longest, quiet);
    }
    EXPECT_LE(longest, 10) << "windows of 10 ms";
}

} // namespace
