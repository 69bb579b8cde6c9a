// The display's retrace and the waits that pump, on a scripted clock: every pause a wait takes
// moves the clock on by exactly that much, so each wait's length is exact.

#include "gfx/palette.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

namespace {

uint64_t Now = 0;
std::vector<uint64_t> Pauses;

uint64_t ScriptedNow() {
    return Now;
}

void ScriptedPause(uint64_t microseconds) {
    Pauses.push_back(microseconds);
    Now += microseconds;
}

// A frame is 1,000,000 / 60 microseconds; frame n starts at the first whole microsecond of it.
constexpr uint64_t FrameStart(uint64_t frame) {
    return (frame * 1'000'000 + 59) / 60;
}

class DisplayPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseDisplay();
        Now = 0;
        Pauses.clear();
        SetDisplayClock({ScriptedNow, ScriptedPause});
        ClearKeyboard();
    }
    void TearDown() override {
        CloseDisplay();
        SetDisplayClock({});
        ClearKeyboard();
        SetVideoMode(TextMode);
    }

    static uint64_t Paused() { return std::accumulate(Pauses.begin(), Pauses.end(), uint64_t{0}); }
    // Input is read at least 250 times a second: no pause between two pumps is longer.
    static void ExpectShortPauses() {
        for (const uint64_t pause : Pauses) {
            EXPECT_LE(pause, BriefWaitMicroseconds);
        }
    }
};

TEST_F(DisplayPumpTest, TheRetraceBitIsSetForTheBlankingLinesAtTheStartOfEachFrame) {
    const struct {
        uint64_t Time;
        bool Retrace;
    } cases[] = {
        {0, true},
        {1428, true},  // line 44 of 525
        {1429, false}, // line 45: the picture
        {8000, false},
        {16666, false},
        {FrameStart(1), true},
        {FrameStart(1) + 1428, true},
        {FrameStart(1) + 1430, false},
        {FrameStart(60), true}, // a second later, still in step
        {FrameStart(60) - 1, false},
        {FrameStart(600'000) + 1000, true}, // after hours
    };
    for (const auto& c : cases) {
        Now = c.Time;
        EXPECT_EQ((ReadInputStatus() & VerticalRetraceBit) != 0, c.Retrace)
            << "at " << c.Time << " us";
    }
}

TEST_F(DisplayPumpTest, WaitUntilRetraceReturnsAtOnceDuringARetrace) {
    for (const uint64_t time : {uint64_t{0}, uint64_t{700}, uint64_t{1428}, FrameStart(7) + 1}) {
        Now = time;
        WaitUntilRetrace();
        EXPECT_EQ(Now, time);
        EXPECT_TRUE(Pauses.empty());
    }
}

TEST_F(DisplayPumpTest, WaitUntilRetraceWaitsPumpingForTheNextRetraceOtherwise) {
    for (const uint64_t time :
         {uint64_t{1429}, uint64_t{8000}, uint64_t{16666}, FrameStart(3) + 5000}) {
        SCOPED_TRACE("from " + std::to_string(time) + " us");
        Now = time;
        Pauses.clear();
        WaitUntilRetrace();
        const uint64_t next = FrameStart(time * 60 / 1'000'000 + 1);
        EXPECT_EQ(Now, next);
        EXPECT_EQ(Paused(), next - time);
        ExpectShortPauses();
        EXPECT_TRUE((ReadInputStatus() & VerticalRetraceBit) != 0);
    }
}

// A host that wakes the wait late (a busy machine) must not make it miss the retrace it slept
// through and wait a further frame: the wait ends the moment it finds a new frame begun.
TEST_F(DisplayPumpTest, AWaitWokenLateEndsInTheNextFrame) {
    Now = 2000;
    SetDisplayClock({ScriptedNow, [](uint64_t) { Now += 20'000; }});
    WaitUntilRetrace();
    EXPECT_EQ(Now, 22'000); // one pause: 5,333 us into the next frame, where the bit is clear
    EXPECT_FALSE((ReadInputStatus() & VerticalRetraceBit) != 0);
}

TEST_F(DisplayPumpTest, WaitRetraceWaitsForTheStartOfTheNextRetraceEvenDuringOne) {
    for (const uint64_t time : {uint64_t{0}, uint64_t{500}, uint64_t{9000}, FrameStart(1)}) {
        SCOPED_TRACE("from " + std::to_string(time) + " us");
        Now = time;
        Pauses.clear();
        WaitRetrace();
        EXPECT_EQ(Now, FrameStart(time * 60 / 1'000'000 + 1));
        ExpectShortPauses();
    }
}

TEST_F(DisplayPumpTest, APaletteLoadDuringARetraceHappensAtOnce) {
    SetVideoMode(LinearMode);
    const std::array<uint8_t, 6> rgb = {1, 2, 3, 4, 5, 6};
    Now = 300;
    SetPaletteBlock(rgb.data(), 10, 2);
    EXPECT_EQ(Now, 300u);
    EXPECT_TRUE(Pauses.empty());
    EXPECT_EQ(Video.Dac[11].Blue, 6);
}

// Outside a retrace the load waits for the next one, and the pump goes on meanwhile: a key the
// script types 10 ms into the wait is in the keyboard buffer when the load is done.
TEST_F(DisplayPumpTest, APaletteLoadWaitsForTheRetracePumpingMeanwhile) {
    SetVideoMode(LinearMode);
    Now = 2000;
    const std::string script = WriteTempText("typing.script", "wait 10\nkey a\n");
    ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, script));
    const std::array<uint8_t, 3> rgb = {7, 8, 9};
    SetPaletteBlock(rgb.data(), 20, 1);
    EXPECT_EQ(Now, FrameStart(1));
    ExpectShortPauses();
    EXPECT_EQ(Video.Dac[20].Green, 8);
    ASSERT_TRUE(KeyWaiting());
    EXPECT_EQ(ReadKeyChar(), 'a');
}

// A fade waits for a new retrace before each of its 17 steps, so they show one a frame; the
// loads themselves then find the retrace under way and do not wait again.
TEST_F(DisplayPumpTest, AFadeShowsOneStepAFrame) {
    SetVideoMode(LinearMode);
    Now = 5000;
    std::array<uint8_t, 3> rgb{};
    for (int step = 0; step <= 16; ++step) {
        WaitRetrace();
        const uint64_t frameStart = Now;
        EXPECT_EQ(frameStart, FrameStart(step + 1)) << "step " << step;
        rgb.fill(static_cast<uint8_t>(step * 63 / 16));
        SetPaletteBlock(rgb.data(), 0, 1);
        EXPECT_EQ(Now, frameStart) << "step " << step;
    }
    EXPECT_EQ(Video.Dac[0].Red, 63);
}

} // namespace
