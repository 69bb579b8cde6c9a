#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "support/test_mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct HandlerCall {
    uint16_t Conditions;
    MouseDriverStatus Status; // what the handler reads from the driver while it runs
};

std::vector<HandlerCall> Calls;

void RecordingHandler(uint16_t conditions) {
    Calls.push_back({conditions, MouseDriverQuery()});
}

class MouseDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StartTestMouse(), 0xFFFF);
        Calls.clear();
    }
    void TearDown() override {
        MouseDriverReset();
        SetMouseDriverPresent(false);
    }
};

TEST_F(MouseDriverTest, ResetCentresHidesAndForgetsTheHandler) {
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverSetHorizontalRange(0, 100);
    MouseDriverShow();
    MouseDriverMotion(8, 0);
    Calls.clear();

    EXPECT_EQ(MouseDriverReset(), 0xFFFF);
    const MouseDriverStatus status = MouseDriverQuery();
    EXPECT_EQ(status.X, 320);
    EXPECT_EQ(status.Y, 240);
    EXPECT_FALSE(MouseDriverPointerVisible());
    MouseDriverMotion(600, 0); // the old 0..100 limit is gone, and nobody is called
    EXPECT_EQ(MouseDriverQuery().X, 639);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(MouseDriverTest, ResetWithoutAPointingDeviceReportsNoDriver) {
    SetMouseDriverPresent(false);
    EXPECT_EQ(MouseDriverReset(), 0);
    MouseDriverShow();
    EXPECT_FALSE(MouseDriverPointerVisible());
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverMotion(50, 50);
    MouseDriverButton(MouseLeftButton, true);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(MouseDriverQuery().Buttons, 0);
}

struct RatioCase {
    uint16_t RatioX, RatioY;
    std::vector<std::pair<int, int>> Motions; // mickeys per event
    int ExpectedDx, ExpectedDy;               // pixels moved in all
};

TEST_F(MouseDriverTest, MickeysBecomePixelsByTheRatioKeepingRemainders) {
    const RatioCase cases[] = {
        // The default: 8 mickeys per 8 pixels across, 16 down, so two mickeys per row.
        {8, 16, {{1, 1}, {1, 1}, {1, 1}}, 3, 1},
        // Slow motion of a fraction of a pixel per event still adds up.
        {16, 16, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, 2, 2},
        {3, 3, {{1, -1}, {1, -1}, {1, -1}}, 8, -8}, // 8/3 per mickey: 2, 3, 3
        {5, 5, {{3, 3}, {-3, -3}}, 0, 0},           // no drift when coming back
        {24, 24, {{2, 0}, {-1, 0}, {2, 0}}, 1, 0},  // 16/24 - 8/24 + 16/24 = 1
        {1, 2, {{10, 10}}, 80, 40},
        {0, 0, {{1, 1}}, 8, 8}, // a ratio of 0 counts as 1
    };
    for (const RatioCase& c : cases) {
        MouseDriverSetPosition(320, 240);
        MouseDriverSetRatio(c.RatioX, c.RatioY);
        for (const auto& [dx, dy] : c.Motions) {
            MouseDriverMotion(dx, dy);
        }
        const MouseDriverStatus status = MouseDriverQuery();
        EXPECT_EQ(status.X - 320, c.ExpectedDx) << "ratio " << c.RatioX;
        EXPECT_EQ(status.Y - 240, c.ExpectedDy) << "ratio " << c.RatioY;
    }
}

TEST_F(MouseDriverTest, PositionStaysWithinTheLimitsGivenEitherWayRound) {
    MouseDriverSetHorizontalRange(600, 100); // reversed: taken as 100..600
    MouseDriverSetVerticalRange(800, 0);
    MouseDriverSetRatio(8, 8);
    MouseDriverMotion(1000, 1000);
    EXPECT_EQ(MouseDriverQuery().X, 600);
    EXPECT_EQ(MouseDriverQuery().Y, 800);
    MouseDriverMotion(-2000, -2000);
    EXPECT_EQ(MouseDriverQuery().X, 100);
    EXPECT_EQ(MouseDriverQuery().Y, 0);
    MouseDriverSetPosition(700, -5);
    EXPECT_EQ(MouseDriverQuery().X, 600);
    EXPECT_EQ(MouseDriverQuery().Y, 0);
    MouseDriverMoveTo(50, 900);
    EXPECT_EQ(MouseDriverQuery().X, 100);
    EXPECT_EQ(MouseDriverQuery().Y, 800);
    // New limits pull a pointer outside them in.
    MouseDriverSetVerticalRange(0, 479);
    EXPECT_EQ(MouseDriverQuery().Y, 479);
}

TEST_F(MouseDriverTest, HandlerGetsTheConditionsOfItsMaskWithTheNewState) {
    MouseDriverSetRatio(8, 8);
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverMotion(5, -5);
    MouseDriverButton(MouseLeftButton, true);
    MouseDriverButton(MouseLeftButton, true); // already down: no event
    MouseDriverButton(MouseRightButton, true);
    MouseDriverButton(MouseLeftButton, false);
    MouseDriverButton(MouseRightButton, false);
    MouseDriverMoveTo(10, 20);
    MouseDriverMoveTo(10, 20); // no change: no event

    const std::vector<uint16_t> expected = {MouseMoved,         MouseLeftPressed,
                                            MouseRightPressed,  MouseLeftReleased,
                                            MouseRightReleased, MouseMoved};
    ASSERT_EQ(Calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Calls[i].Conditions, expected[i]) << "call " << i;
    }
    EXPECT_EQ(Calls[0].Status.X, 325);
    EXPECT_EQ(Calls[0].Status.Y, 235);
    EXPECT_EQ(Calls[1].Status.Buttons, MouseLeftButton);
    EXPECT_EQ(Calls[2].Status.Buttons, MouseLeftButton | MouseRightButton);
    EXPECT_EQ(Calls[3].Status.Buttons, MouseRightButton);
    EXPECT_EQ(Calls[5].Status.X, 10);
    EXPECT_EQ(Calls[5].Status.Y, 20);
}

TEST_F(MouseDriverTest, HandlerHearsOnlyWhatItsMaskAsksFor) {
    MouseDriverSetHandler(MouseLeftPressed | MouseRightReleased, RecordingHandler);
    MouseDriverMotion(40, 40);
    MouseDriverButton(MouseLeftButton, true);
    MouseDriverButton(MouseLeftButton, false);
    MouseDriverButton(MouseRightButton, true);
    MouseDriverButton(MouseRightButton, false);
    MouseDriverSetPosition(0, 0); // the program's own placing is never reported
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Conditions, MouseLeftPressed);
    EXPECT_EQ(Calls[1].Conditions, MouseRightReleased);

    Calls.clear();
    MouseDriverSetHandler(0, RecordingHandler); // mask 0 stops the calls
    MouseDriverButton(MouseLeftButton, true);
    MouseDriverMotion(40, 40);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(MouseDriverTest, ShowCountWorksLikeTheDriver) {
    EXPECT_FALSE(MouseDriverPointerVisible()); // hidden after reset
    MouseDriverShow();
    EXPECT_TRUE(MouseDriverPointerVisible());
    MouseDriverShow(); // never above 0: no credit for later hides
    MouseDriverHide();
    EXPECT_FALSE(MouseDriverPointerVisible());
    MouseDriverHide();
    MouseDriverShow();
    EXPECT_FALSE(MouseDriverPointerVisible()); // two hides need two shows
    MouseDriverShow();
    EXPECT_TRUE(MouseDriverPointerVisible());
}

// What the back ends deliver while the driver holds motion back, and what the program does
// meanwhile.
struct HeldStep {
    char Kind; // 'm' motion in mickeys, 't' move to a place, 's' the program sets the position
    int X, Y;
};

struct HeldMotionCase {
    const char* Name;
    std::vector<HeldStep> Steps;
    int EndX, EndY; // where the single move on letting go takes the pointer
};

TEST_F(MouseDriverTest, HeldMotionIsAppliedAsOneMoveWhenLetGo) {
    const HeldMotionCase cases[] = {
        {"mickeys add up", {{'m', 10, 5}, {'m', 20, -15}}, 130, 90},
        {"from where the program put the pointer meanwhile",
         {{'m', 10, 5}, {'s', 300, 200}},
         310,
         205},
        {"a move to a place, then mickeys from there",
         {{'m', 50, 50}, {'t', 400, 300}, {'m', 3, 4}},
         403,
         304},
        {"within the limits only at the end", {{'m', 1000, 0}, {'m', -990, 0}}, 110, 100},
        {"clamped where it ends", {{'m', 0, 900}}, 100, 479},
    };
    MouseDriverSetRatio(8, 8);
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    for (const HeldMotionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MouseDriverSetPosition(100, 100);
        Calls.clear();
        MouseDriverHoldMotion(true);
        for (const HeldStep& step : c.Steps) {
            if (step.Kind == 'm') {
                MouseDriverMotion(step.X, step.Y);
            } else if (step.Kind == 't') {
                MouseDriverMoveTo(step.X, step.Y);
            } else {
                MouseDriverSetPosition(static_cast<int16_t>(step.X), static_cast<int16_t>(step.Y));
            }
        }
        EXPECT_TRUE(Calls.empty()) << "nothing moves while held";
        MouseDriverHoldMotion(false);
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].Conditions, MouseMoved);
        EXPECT_EQ(Calls[0].Status.X, c.EndX);
        EXPECT_EQ(Calls[0].Status.Y, c.EndY);
        Calls.clear();
        MouseDriverHoldMotion(false); // nothing is left to apply
        MouseDriverMotion(1, 1);      // and motion moves at once again
        ASSERT_EQ(Calls.size(), 1u);
        EXPECT_EQ(Calls[0].Status.X, c.EndX + 1);
    }
}

TEST_F(MouseDriverTest, ButtonsWhileMotionIsHeldAreReportedAtOnceWhereThePointerStands) {
    MouseDriverSetRatio(8, 8);
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverSetPosition(200, 100);
    MouseDriverHoldMotion(true);
    MouseDriverMotion(40, 0);
    MouseDriverButton(MouseLeftButton, true);
    MouseDriverMotion(5, 0);
    MouseDriverButton(MouseLeftButton, false);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Conditions, MouseLeftPressed);
    EXPECT_EQ(Calls[0].Status.X, 200);
    EXPECT_EQ(Calls[1].Conditions, MouseLeftReleased);
    EXPECT_EQ(Calls[1].Status.X, 200);
    MouseDriverHoldMotion(false);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[2].Status.X, 245);
}

int Depth = 0, DeepestCall = 0;

// Lets go of held motion from inside the handler, as ShowMouse does when a hook shows the
// pointer, and notes how deep the calls went.
void LettingGoHandler(uint16_t conditions) {
    ++Depth;
    DeepestCall = std::max(DeepestCall, Depth);
    RecordingHandler(conditions);
    if ((conditions & MouseLeftPressed) != 0) {
        MouseDriverHoldMotion(false);
        EXPECT_EQ(Calls.size(), 1u) << "the move waits until the handler has returned";
    }
    --Depth;
}

TEST_F(MouseDriverTest, LettingGoInsideTheHandlerReportsTheMoveAfterItReturns) {
    MouseDriverSetRatio(8, 8);
    MouseDriverSetHandler(MouseAllConditions, LettingGoHandler);
    MouseDriverSetPosition(100, 100);
    DeepestCall = 0;
    MouseDriverHoldMotion(true);
    MouseDriverMotion(7, 9);
    MouseDriverButton(MouseLeftButton, true);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].Conditions, MouseMoved);
    EXPECT_EQ(Calls[1].Status.X, 107);
    EXPECT_EQ(Calls[1].Status.Y, 109);
    EXPECT_EQ(DeepestCall, 1);
}

TEST_F(MouseDriverTest, ResetForgetsHeldMotion) {
    MouseDriverHoldMotion(true);
    MouseDriverMotion(100, 100);
    ASSERT_EQ(MouseDriverReset(), 0xFFFF);
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverHoldMotion(false);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(MouseDriverQuery().X, 320);
    MouseDriverMotion(8, 0); // no longer held
    EXPECT_EQ(MouseDriverQuery().X, 328);
}

TEST_F(MouseDriverTest, CancelledButtonsAreReleasedWithTheCancelBit) {
    MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
    MouseDriverCancelButtons(); // nothing held: nothing to report
    EXPECT_TRUE(Calls.empty());

    MouseDriverButton(MouseLeftButton, true);
    MouseDriverButton(MouseRightButton, true);
    Calls.clear();
    MouseDriverCancelButtons();
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Conditions, MouseLeftReleased | MouseReleaseCancelled);
    EXPECT_EQ(Calls[0].Status.Buttons, MouseRightButton);
    EXPECT_EQ(Calls[1].Conditions, MouseRightReleased | MouseReleaseCancelled);
    EXPECT_EQ(Calls[1].Status.Buttons, 0);

    // The hand's own release comes later, if at all: the button is up already.
    Calls.clear();
    MouseDriverButton(MouseLeftButton, false);
    EXPECT_TRUE(Calls.empty());

    // A handler that does not ask for releases does not hear the cancel either.
    MouseDriverSetHandler(MouseLeftPressed, RecordingHandler);
    MouseDriverButton(MouseLeftButton, true);
    Calls.clear();
    MouseDriverCancelButtons();
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(MouseDriverQuery().Buttons, 0);
}

} // namespace
