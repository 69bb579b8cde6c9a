// The pointer driven the way a hand drives it: relative motion in mickeys from a script
// replayed by the headless back end's pump, through the platform's mouse driver and its ratio,
// into the event handler, the arrow and the scrolling view, and out as screenshots.

#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/view_window.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "platform/host/script_replay.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Step {
    int X, Y, ViewTop;
};

std::vector<Step> Steps;

// Sits in front of the pointer's own hook to watch every move it makes and where the view is
// after it.
void RecordingMove(int16_t x, int16_t y) {
    OnMove(x, y);
    Steps.push_back({x, y, ViewTop});
}

constexpr uint8_t Panel = 4;
constexpr DacColour PanelColour = {40, 20, 10};

class PointerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / ("corv_pointer_" + std::string(test->name()) + "_" +
                                                std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        Steps.clear();
    }
    void TearDown() override {
        CloseDisplay();
        MouseEvents = MouseEventRecord{};
        MouseDriverSetHandler(0, nullptr);
        ViewTop = 0;
        SetVideoMode(TextMode);
        fs::remove_all(dir);
    }

    // Opens the headless display on `script`, draws a plain panel-coloured main screen with the
    // main palette's pointer colours, starts and shows the pointer (and hides it again when
    // `hidden`), and replays the script.
    void Run(const std::string& script, bool hidden = false) {
        const std::string path = (dir / "script.txt").string();
        std::ofstream(path) << script;
        ASSERT_TRUE(OpenDisplay(DisplayBackend::Headless, path));
        SetVideoMode(PlanarMode);
        SetDacColour(Panel, PanelColour);
        SetDacColour(12, {0, 0, 0});
        SetDacColour(13, {0, 0, 0});
        SetDacColour(14, {63, 63, 63});
        SetDacColour(15, {63, 63, 63});
        Video.Planes[2].fill(0xFF); // colour 4 everywhere
        ASSERT_TRUE(InitSoftCursor());
        SetOnMove(RecordingMove);
        ShowMouse();
        Steps.clear(); // the show puts the driver back under the arrow, which is no move
        if (hidden) {
            HideMouse();
        }
        for (int pass = 0; pass < 10 && platform::ScriptReplayPending(); ++pass) {
            PlatformPump();
        }
        ASSERT_FALSE(platform::ScriptReplayPending());
    }

    std::string Shot(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

// The arrow's hot spot is black and the pixel inside it white, on the panel colour.
void ExpectArrowOnScreen(const std::string& path, int x, int y) {
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(path, image)) << path;
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 480);
    SCOPED_TRACE(path + ", arrow at " + std::to_string(x) + ", " + std::to_string(y));
    const uint8_t* hotSpot = image.At(x, y);
    EXPECT_EQ(hotSpot[0] + hotSpot[1] + hotSpot[2], 0);
    const uint8_t* inside = image.At(x + 1, y + 1);
    EXPECT_GT(inside[0], 240);
    EXPECT_GT(inside[1], 240);
    EXPECT_GT(inside[2], 240);
    const uint8_t* beside = image.At(x + 3, y + 1); // right of the arrow's second row
    const uint8_t* away = image.At(x < 320 ? 600 : 20, y < 240 ? 400 : 40);
    EXPECT_GT(beside[0], beside[2]); // the panel's reddish brown, not black or white
    EXPECT_EQ(std::vector<uint8_t>(beside, beside + 3), std::vector<uint8_t>(away, away + 3));
}

TEST_F(PointerScriptTest, MotionTakesTheArrowOverTheWholeScreenAndTheViewFollowsSmoothly) {
    const int downMoves = 100, upMoves = 170;
    Run(Repeated("motion 0 5\n", downMoves) + "screenshot " + Shot("bottom.png") + "\n" +
        Repeated("motion 0 -5\n", upMoves) + "screenshot " + Shot("top.png") + "\n" +
        "motion 2000 3\n" + "screenshot " + Shot("right.png") + "\n");

    // Five mickeys are five rows (one mickey a pixel), from the start row 310 down to the
    // lowest row 800, up to row 0 and over to column 630.
    ASSERT_GE(Steps.size(), 3u);
    int previousY = 310, previousViewTop = 0;
    int lowest = 0, highest = 800;
    bool goingDown = true;
    for (size_t i = 0; i + 1 < Steps.size(); ++i) {
        const Step& step = Steps[i];
        SCOPED_TRACE("move " + std::to_string(i) + " to row " + std::to_string(step.Y));
        if (goingDown && step.Y < previousY) {
            goingDown = false;
        }
        EXPECT_EQ(step.X, 430);
        EXPECT_EQ(std::abs(step.Y - previousY), 5);
        // Smooth: the view never moves further than the pointer did, and the hot spot never
        // leaves the 480 rows shown.
        EXPECT_LE(std::abs(step.ViewTop - previousViewTop), 5);
        EXPECT_GE(step.Y - step.ViewTop, 0);
        EXPECT_LT(step.Y - step.ViewTop, 480);
        EXPECT_GE(step.ViewTop, 0);
        EXPECT_LE(step.ViewTop, 330);
        if (goingDown) {
            lowest = std::max(lowest, step.Y);
            if (step.Y == 800) {
                EXPECT_EQ(step.ViewTop, 330);
            }
        } else {
            highest = std::min(highest, step.Y);
        }
        previousY = step.Y;
        previousViewTop = step.ViewTop;
    }
    EXPECT_EQ(lowest, 800);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(Steps[Steps.size() - 2].ViewTop, 0);
    const Step& last = Steps.back();
    EXPECT_EQ(last.X, 630);
    EXPECT_EQ(last.Y, 3);
    EXPECT_EQ(last.ViewTop, 0);
    EXPECT_EQ(Video.CrtcStart, 0);

    // What the display showed: at the bottom the view stands at line 330, so row 800 is shown
    // 470 rows down the window.
    ExpectArrowOnScreen(Shot("bottom.png"), 430, 470);
    ExpectArrowOnScreen(Shot("top.png"), 430, 0);
    ExpectArrowOnScreen(Shot("right.png"), 630, 3);
}

TEST_F(PointerScriptTest, SlowMotionStillAddsUpToWholeRows) {
    // One mickey at a time, a row each; with the driver's start ratio of 16 vertical mickeys
    // per 8 pixels it would take two.
    Run(Repeated("motion 0 1\n", 200));
    ASSERT_EQ(Steps.size(), 200u);
    EXPECT_EQ(Steps.back().Y, 510);
    EXPECT_EQ(Steps.back().ViewTop, 510 - 460);
    EXPECT_EQ(Video.CrtcStart, (510 - 460) * 80);
}

// The pump runs while the arrow is hidden (as in a wait that hides it for a while, or the
// whole of the full-screen picture): the click is seen at once, and when the arrow shows again
// it goes where the hand went meanwhile.
TEST_F(PointerScriptTest, AHandMovingWhileTheArrowIsHiddenFindsItThereAfterwards) {
    Run("motion 0 50\nmotion 40 0\nclick left\n", true);
    EXPECT_TRUE(Steps.empty());
    EXPECT_TRUE(TakeRelease());
    EXPECT_EQ(MouseEvents.ReleasePos, PointerStart);

    ShowMouse();
    // The show first puts the driver back under the arrow (no move), then the hand's motion
    // takes the arrow on.
    ASSERT_EQ(Steps.size(), 2u);
    EXPECT_EQ(Steps[0].X, PointerStart.X);
    EXPECT_EQ(Steps[0].Y, PointerStart.Y);
    EXPECT_EQ(Steps[1].X, 470);
    EXPECT_EQ(Steps[1].Y, 360);
    ASSERT_TRUE(WriteScreenshotPng(Shot("shown.png")));
    ExpectArrowOnScreen(Shot("shown.png"), 470, 360);
}

} // namespace
