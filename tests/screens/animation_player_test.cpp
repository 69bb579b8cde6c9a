// "Load FLI"'s player on the main screen: the animation shown in the 320 x 200 mode at the
// file's speed until a key, a click or a request to end, then the main screen as it was; a file
// that cannot be shown leaves everything untouched. Time runs on a scripted display clock, and
// the test looks at the screen and gives its input from inside the player's waits.

#include "screens/animation_player.h"

#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "screens/fades.h"
#include "screens/main_palette.h"
#include "support/animation_pictures.h"
#include "support/main_screen_fixture.h"
#include "support/png_reader.h"
#include "support/temp_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Tests the "Load FLI" player against a scripted display clock: ClockNow returns a counter that
// only ClockPause moves, and each pause runs DuringPause, so the test can both look at the screen
// and give input from inside the player's waits. SetUp installs the clock, shows the pointer and
// fades the main palette in. WatchAnimation records each new non-black picture of the linear mode
// with its time and passes the time since that mode began to a per-test action. After
// PlayAnimation returns, ExpectMainScreenBack compares the screen with a snapshot taken before,
// and TearDown removes the hook and the clock again.
constexpr uint64_t Millisecond = 1'000;

// Shared by every test and reset to 0 in SetUp; only ClockPause advances it.
uint64_t ClockTime = 0;
// Set by WatchAnimation or a test, and cleared in TearDown because the hooks capture the fixture
// and test locals by reference.
std::function<void()> DuringPause;

uint64_t ClockNow() {
    return ClockTime;
}

void ClockPause(uint64_t microseconds) {
    // The time moves first, so the hook sees the moment the wait ended.
    ClockTime += microseconds;
    if (DuringPause) {
        DuringPause();
    }
}

// A picture as the 320 x 200 mode showed it, and when it first showed.
struct ShownFrame {
    // The clock at the pause where the picture was first seen, which can lag the retrace that
    // showed it.
    uint64_t Time = 0;
    std::vector<uint8_t> Pixels;
};

class AnimationPlayerTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // The pointer as the program has it on the main screen: the arrow showing.
        ASSERT_TRUE(InitSoftCursor());
        ShowMouse();
        // The time is zeroed before the clock is installed, so the fade below already runs on
        // scripted time.
        ClockTime = 0;
        SetDisplayClock({ClockNow, ClockPause});
        // A key left from an earlier test would end the animation at once.
        ClearKeyboard();
        FadeIn(ScreenPalette);
    }
    void TearDown() override {
        // The hook goes first, so no later pause can reach this fixture's members after it is
        // destroyed.
        DuringPause = nullptr;
        SetDisplayClock({});
        ClearKeyboard();
        ClearQuitSignal();
        SoftCursor = SoftCursorState{};
        MainScreenTest::TearDown();
    }

    // Three pictures and a ring frame, a tenth of a second each.
    std::string WriteLoop() {
        Pictures = {NoisePicture(320, 200, 21, 8)};
        Pictures.push_back(ChangedPicture(Pictures.back(), 22, 13));
        Pictures.push_back(ChangedPicture(Pictures.back(), 23, 17));
        FlicFile file = DeltaAnimation(FlicKind::Fli, Pictures, true);
        // FLI speed counts seventieths of a second, so 7 gives the 100 ms per picture the first
        // test checks.
        file.Speed = 7;
        return WriteTempFile("loop.fli", BuildFlicFile(file));
    }

    // Records every new picture of the 320 x 200 mode, and calls `act` with the time since the
    // mode was first seen.
    void WatchAnimation(const std::function<void(uint64_t)>& act) {
        // `act` is captured by value because the hook outlives this call.
        DuringPause = [this, act] {
            // Pauses before the mode switch (the main screen's fade) are neither recorded nor
            // acted on.
            if (Video.Mode != LinearMode) {
                return;
            }
            const std::vector<uint8_t> now(Video.Linear.begin(), Video.Linear.end());
            const bool black = std::all_of(now.begin(), now.end(), [](uint8_t p) { return !p; });
            // Black screens and repeats are skipped, so Shown[0] is the first drawn picture and
            // each entry differs from the one before.
            if (!black && (Shown.empty() || Shown.back().Pixels != now)) {
                Shown.push_back({ClockTime, now});
            }
            // The start is the first pause in the mode, even a black one, so `since` counts from
            // the switch and not from the first picture.
            if (!ModeSeen) {
                ModeSeen = true;
                ModeStart = ClockTime;
            }
            // Runs at every pause in the mode, so each action guards itself with a flag or a time
            // window.
            act(ClockTime - ModeStart);
        };
    }

    // The main screen is back as it was: the mode, every pixel, the colours faded in, the
    // pointer and the buttons.
    void ExpectMainScreenBack(const ScreenSnapshot& before, bool pointerHidden) {
        EXPECT_EQ(Video.Mode, PlanarMode);
        EXPECT_TRUE(ChangedPixels(before).empty());
        for (int colour = 0; colour < 16; ++colour) {
            // Three bytes per colour: colour 2's green is ScreenPalette[7].
            EXPECT_EQ(Video.Dac[colour].Red, ScreenPalette[3 * colour]) << colour;
            EXPECT_EQ(Video.Dac[colour].Green, ScreenPalette[3 * colour + 1]) << colour;
            EXPECT_EQ(Video.Dac[colour].Blue, ScreenPalette[3 * colour + 2]) << colour;
        }
        EXPECT_EQ(MouseHidden(), pointerHidden);
        // The key or click that ended the player must not reach the main screen as well.
        EXPECT_FALSE(MouseEventPending());
    }

    std::vector<FlicPicture> Pictures;
    std::vector<ShownFrame> Shown;
    bool ModeSeen = false;
    uint64_t ModeStart = 0;
};

TEST_F(AnimationPlayerTest, PlaysAtItsSpeedUntilAKeyThenTheMainScreenIsBack) {
    const std::string path = WriteLoop();
    const ScreenSnapshot before = TakeSnapshot();
    const bool pointerHidden = MouseHidden();
    bool pushed = false;
    WatchAnimation([&](uint64_t since) {
        if (since >= 1'000 * Millisecond && !pushed) {
            // The key goes in once, and PushKey's result is kept so that a full buffer gets
            // retried at the next pause.
            pushed = PushKey({0, ScanFunctionKey(5)}); // an extended key
        }
    });

    EXPECT_EQ(PlayAnimation(path), AnimationResult::Ok);

    // One second at 100 ms a picture gives about ten pictures; nine leaves room at the edges.
    ASSERT_GE(Shown.size(), 9u);
    for (size_t frame = 0; frame < Shown.size(); ++frame) {
        // The loop: 0, 1, 2, then the ring frame makes 0 again.
        EXPECT_TRUE(Shown[frame].Pixels == Pictures[frame % 3].Pixels) << frame;
        // Each at the first retrace after its tenth of a second (a sixtieth at most, seen at the
        // next pause).
        const uint64_t due = Shown[0].Time + frame * 100 * Millisecond;
        EXPECT_GE(Shown[frame].Time, due) << frame;
        // For example, frame 3 must appear between Shown[0].Time + 300 ms and Shown[0].Time + 321
        // ms.
        EXPECT_LE(Shown[frame].Time, due + 21 * Millisecond) << frame;
    }
    ExpectMainScreenBack(before, pointerHidden);
    // Both bytes of the extended key were consumed, so reading 'a' back shows no scan code was
    // left in front of it.
    EXPECT_FALSE(KeyWaiting());
    PushKey({'a', 0x1E});
    EXPECT_EQ(ReadKeyChar(), 'a') << "the extended key's scan code was used up too";
}

TEST_F(AnimationPlayerTest, TheDacHoldsTheAnimationsColoursAndTheScreenShowsThem) {
    const std::string path = WriteLoop();
    const std::string screenshot = TestTempPath("frame.png");
    bool taken = false;
    std::vector<DacColour> dac;
    WatchAnimation([&](uint64_t since) {
        // By 150 ms the second picture, due at 100 ms, is on screen; the DAC and the screenshot
        // are taken mid-play.
        if (since >= 150 * Millisecond && !taken) {
            taken = WriteScreenshotPng(screenshot);
            dac.assign(Video.Dac.begin(), Video.Dac.end());
            PushKey({' ', 0x39});
        }
    });
    ASSERT_EQ(PlayAnimation(path), AnimationResult::Ok);
    ASSERT_TRUE(taken);

    const std::vector<FlicColour> palette = TestPalette();
    for (int entry = 0; entry < DacEntries; ++entry) {
        EXPECT_EQ(dac[entry].Red, palette[entry][0]) << entry;
        EXPECT_EQ(dac[entry].Green, palette[entry][1]) << entry;
        EXPECT_EQ(dac[entry].Blue, palette[entry][2]) << entry;
    }
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(screenshot, image));
    ASSERT_EQ(image.Width, 320);
    ASSERT_EQ(image.Height, 200);
    // Widens a 6-bit DAC value to 8 bits by repeating its top two bits: 63 gives 252 | 3 = 255,
    // and 32 gives 130.
    const auto expand = [](uint8_t component) { return uint8_t(component << 2 | component >> 4); };
    for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {160, 100}, {7, 199}, {319, 199}}) {
        const FlicColour colour = palette[Shown.back().Pixels[size_t(y) * 320 + x]];
        EXPECT_EQ(image.At(x, y)[0], expand(colour[0])) << x << "," << y;
        EXPECT_EQ(image.At(x, y)[1], expand(colour[1])) << x << "," << y;
        EXPECT_EQ(image.At(x, y)[2], expand(colour[2])) << x << "," << y;
    }
    std::remove(screenshot.c_str());
}

TEST_F(AnimationPlayerTest, AClickEndsItWhenTheButtonIsReleased) {
    const std::string path = WriteLoop();
    const ScreenSnapshot before = TakeSnapshot();
    const bool pointerHidden = MouseHidden();
    uint64_t lastSeen = 0;
    WatchAnimation([&](uint64_t since) {
        lastSeen = since;
        // The window and the no-button test make the press happen only once, near 300 ms.
        if (since >= 300 * Millisecond && GetMouseButtons() == 0 && since < 310 * Millisecond) {
            MouseDriverButton(MouseLeftButton, true);
        }
        if (since >= 600 * Millisecond && GetMouseButtons() != 0) {
            MouseDriverButton(MouseLeftButton, false);
        }
    });

    EXPECT_EQ(PlayAnimation(path), AnimationResult::Ok);

    // The last pause must come after the release at 600 ms, since the press at 300 ms alone does
    // not end playback.
    EXPECT_GE(lastSeen, 600 * Millisecond) << "a press alone does not end it";
    EXPECT_LT(lastSeen, 650 * Millisecond);
    ExpectMainScreenBack(before, pointerHidden);
}

TEST_F(AnimationPlayerTest, ARequestToEndTheProgramEndsItAndStays) {
    const std::string path = WriteLoop();
    const ScreenSnapshot before = TakeSnapshot();
    const bool pointerHidden = MouseHidden();
    WatchAnimation([](uint64_t since) {
        // The request is raised at every pause from 250 ms on, not just once.
        if (since >= 250 * Millisecond) {
            SignalQuit();
        }
    });
    EXPECT_EQ(PlayAnimation(path), AnimationResult::Ok);
    // Pictures 0, 1 and 2 are due at 0, 100 and 200 ms, all before the request.
    EXPECT_GE(Shown.size(), 3u);
    // The player leaves the request set for the main loop to act on.
    EXPECT_TRUE(QuitSignalled());
    ExpectMainScreenBack(before, pointerHidden);
}

TEST_F(AnimationPlayerTest, AFileThatCannotBeShownChangesNothing) {
    std::vector<uint8_t> damaged = BuildFlicFile(DeltaAnimation(
        FlicKind::Fli, {NoisePicture(320, 200, 4, 3), NoisePicture(320, 200, 5, 3)}, true));
    // Dropping the last byte cuts the file short.
    damaged.resize(damaged.size() - 1);
    const struct {
        std::string Path;
        AnimationResult Expected;
    } cases[] = {
        {WriteTempFile("damaged.fli", damaged), AnimationResult::Damaged},
        {TestTempPath("missing.fli"), AnimationResult::CannotRead},
    };
    for (const auto& c : cases) {
        const ScreenSnapshot before = TakeSnapshot();
        const auto dac = Video.Dac;
        const bool pointerHidden = MouseHidden();
        bool waited = false;
        // Any pause would mean a fade or a frame wait began before the file was refused.
        DuringPause = [&] { waited = true; };
        EXPECT_EQ(PlayAnimation(c.Path), c.Expected);
        EXPECT_FALSE(waited) << "nothing faded, nothing shown";
        EXPECT_EQ(Video.Mode, PlanarMode);
        EXPECT_TRUE(ChangedPixels(before).empty());
        for (int entry = 0; entry < DacEntries; ++entry) {
            EXPECT_EQ(Video.Dac[entry].Red, dac[entry].Red) << entry;
        }
        EXPECT_EQ(MouseHidden(), pointerHidden);
    }
}

TEST_F(AnimationPlayerTest, ASmallFlcIsShownCentredOnBlack) {
    const FlicPicture picture = NoisePicture(100, 50, 9, 250);
    // FLC speed is in milliseconds.
    FlicFile file{.Kind = FlicKind::Flc, .Width = 100, .Height = 50, .Speed = 40};
    file.Frames.push_back(
        {{ColourChunk(FlicChunk::Colour256, 0, TestPalette()), CopyChunk(picture)}});
    const std::string path = WriteTempFile("small.flc", BuildFlicFile(file));
    bool pushed = false;
    WatchAnimation([&](uint64_t since) {
        if (since >= 100 * Millisecond && !pushed) {
            pushed = PushKey({KeyEscape, 0x01});
        }
    });
    ASSERT_EQ(PlayAnimation(path), AnimationResult::Ok);
    ASSERT_FALSE(Shown.empty());
    const std::vector<uint8_t>& screen = Shown.back().Pixels;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Centred: (320 - 100) / 2 = 110 and (200 - 50) / 2 = 75, so the picture covers
            // columns 110 to 209 and rows 75 to 124, and every other pixel must be 0.
            const bool inside = x >= 110 && x < 210 && y >= 75 && y < 125;
            const uint8_t expected =
                inside ? picture.Pixels[size_t(y - 75) * 100 + (x - 110)] : uint8_t(0);
            ASSERT_EQ(screen[size_t(y) * 320 + x], expected) << x << "," << y;
        }
    }
}

} // namespace
