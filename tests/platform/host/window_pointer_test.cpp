// The window's pointer and its focus as the mouse driver hears them, with the host's capture
// replaced by one that records what it is asked and grants what the case says.

#include "platform/host/window_pointer.h"

#include "platform/dos/mouse_driver.h"
#include "support/test_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WindowPointer;
using platform::WindowPointerFocus;
using platform::WindowPointerMotion;

bool HostGrants = true;
std::vector<bool> CaptureRequests;

bool RecordingCapture(bool capture) {
    CaptureRequests.push_back(capture);
    return capture && HostGrants;
}

std::vector<uint16_t> Conditions;

void RecordingHandler(uint16_t conditions) {
    Conditions.push_back(conditions);
}

class WindowPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StartTestMouse(), 0xFFFF);
        MouseDriverSetRatio(8, 8);
        MouseDriverSetHandler(MouseAllConditions, RecordingHandler);
        HostGrants = true;
        CaptureRequests.clear();
        Conditions.clear();
    }
    void TearDown() override {
        MouseDriverSetHandler(0, nullptr);
        MouseDriverReset();
        SetMouseDriverPresent(false);
    }
    WindowPointer pointer;
};

TEST_F(WindowPointerTest, TheFocusCapturesThePointerWhereTheHostAllowsAndGivesItBack) {
    for (const bool grants : {true, false}) {
        SCOPED_TRACE(grants ? "capture granted" : "capture refused");
        HostGrants = grants;
        CaptureRequests.clear();
        WindowPointerFocus(pointer, true, RecordingCapture);
        EXPECT_TRUE(pointer.Focused);
        EXPECT_EQ(pointer.Captured, grants);
        WindowPointerFocus(pointer, false, RecordingCapture);
        EXPECT_FALSE(pointer.Focused);
        EXPECT_FALSE(pointer.Captured);
        EXPECT_EQ(CaptureRequests, (std::vector<bool>{true, false}));
    }
}

struct MotionCase {
    const char* Name;
    bool Focused, Grants;
    int EndX, EndY; // after 30, -20 mickeys with the hand over driver point (500, 400)
};

TEST_F(WindowPointerTest, MotionIsMickeysWhileCapturedAndThePlaceUnderTheHandOtherwise) {
    const MotionCase cases[] = {
        {"captured", true, true, 130, 80},
        {"the host cannot capture", true, false, 500, 400},
        {"the focus is elsewhere", false, true, 500, 400},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HostGrants = c.Grants;
        WindowPointerFocus(pointer, c.Focused, RecordingCapture);
        MouseDriverSetPosition(100, 100);
        Conditions.clear();
        WindowPointerMotion(pointer, 30, -20, 500, 400);
        EXPECT_EQ(MouseDriverQuery().X, c.EndX);
        EXPECT_EQ(MouseDriverQuery().Y, c.EndY);
        EXPECT_EQ(Conditions, (std::vector<uint16_t>{MouseMoved}));
    }
}

// Losing the focus with buttons held lets them go without a click: their release will go to
// whatever the hand is over then.
TEST_F(WindowPointerTest, LosingTheFocusCancelsHeldButtons) {
    WindowPointerFocus(pointer, true, RecordingCapture);
    MouseDriverButton(MouseLeftButton, true);
    Conditions.clear();
    WindowPointerFocus(pointer, false, RecordingCapture);
    EXPECT_EQ(Conditions, (std::vector<uint16_t>{MouseLeftReleased | MouseReleaseCancelled}));
    EXPECT_EQ(MouseDriverQuery().Buttons, 0);

    // Nothing held: losing the focus says nothing.
    WindowPointerFocus(pointer, true, RecordingCapture);
    Conditions.clear();
    WindowPointerFocus(pointer, false, RecordingCapture);
    EXPECT_TRUE(Conditions.empty());
}

} // namespace
