#include "gfx/mouse.h"
#include "platform/dos/mouse_driver.h"
#include "platform/host/display.h"
#include "support/test_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by GoogleTest beside the record, for readable failures.
void PrintTo(MousePoint p, std::ostream* out) {
    *out << "(" << p.X << ", " << p.Y << ")";
}

namespace {

// Double clicks are timed on this clock instead of the real BIOS count, so every gap is exact.
uint32_t Ticks = 0;
uint32_t TestClock() {
    return Ticks;
}

struct HookCall {
    char Kind; // 'p' press, 'r' release, 'm' move, 'h' hide, 's' show
    int16_t X = 0, Y = 0;
    uint16_t Bits = 0;
    MouseDriverStatus Driver{}; // where the driver's pointer was while the hook ran
};

std::vector<HookCall> Hooks;

void RecordPress(int16_t x, int16_t y, uint16_t bits) {
    Hooks.push_back({'p', x, y, bits, MouseDriverQuery()});
}
void RecordRelease(int16_t x, int16_t y, uint16_t bits) {
    Hooks.push_back({'r', x, y, bits, MouseDriverQuery()});
}
void RecordMove(int16_t x, int16_t y) {
    Hooks.push_back({'m', x, y, 0, MouseDriverQuery()});
}
void RecordHide() {
    Hooks.push_back({'h'});
}
void RecordShow() {
    Hooks.push_back({'s'});
}

int CountHooks(char kind) {
    int count = 0;
    for (const HookCall& call : Hooks) {
        count += call.Kind == kind ? 1 : 0;
    }
    return count;
}

// The mouse layer on the platform's driver, with a pointing device present and the five hooks
// recording what they are told.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTestMouse();
        SetMouseClock(TestClock);
        Restart();
    }
    void TearDown() override {
        SetMouseClock(nullptr);
        MouseEvents = MouseEventRecord{};
        MouseDriverButton(MouseLeftButton, false);
        MouseDriverButton(MouseRightButton, false);
        MouseDriverReset();
        SetMouseDriverPresent(false);
    }

    // A fresh MouseInit with recording hooks and the clock well past 0, where the cleared last
    // press time would make the first press a double click.
    void Restart() {
        MouseDriverButton(MouseLeftButton, false);
        MouseDriverButton(MouseRightButton, false);
        ASSERT_EQ(MouseInit(), 0xFFFF);
        SetOnPress(RecordPress);
        SetOnRelease(RecordRelease);
        SetOnMove(RecordMove);
        Hooks.clear();
        Ticks = 1000;
    }

    static void PressAt(int x, int y, uint16_t button = MouseLeftButton) {
        MouseDriverMoveTo(x, y);
        MouseDriverButton(button, true);
    }
    static void Release(uint16_t button = MouseLeftButton) { MouseDriverButton(button, false); }
};

struct DoubleClickCase {
    uint32_t FirstPress;
    int32_t Gap; // ticks from the first press to the second
    bool Double;
};

TEST_F(MouseTest, ASecondPressWithinFiveTicksIsADoubleClickOnly) {
    const DoubleClickCase cases[] = {
        {1000, 4, true},
        {1000, 5, false},
        {1000, 0, true},
        {1000, 30, false},
        {1000, -3, true},       // the clock went back: the signed difference is
                                // negative
        {0xFFFFFFFE, 4, true},  // the count wrapped between the presses
        {0xFFFFFFFE, 5, false}, // ... and the gap is still measured across the wrap
        {0x7FFFFFFE, 4, true},  // across the sign boundary of the difference
        {0x7FFFFFFE, 5, false},
    };
    for (const DoubleClickCase& c : cases) {
        SCOPED_TRACE("first press " + std::to_string(c.FirstPress) + ", gap " +
                     std::to_string(c.Gap));
        Restart();
        // An earlier press, long enough before, so that the first one is ordinary wherever the
        // clock stands.
        Ticks = c.FirstPress - 50;
        PressAt(10, 10);
        Release();
        Ticks = c.FirstPress;
        PressAt(100, 100);
        Release();
        MouseDriverMoveTo(200, 150);
        Hooks.clear();
        Ticks = c.FirstPress + static_cast<uint32_t>(c.Gap);
        MouseDriverButton(MouseLeftButton, true);

        EXPECT_EQ(MouseEvents.DoubleClick, c.Double);
        EXPECT_TRUE(MouseEvents.Pressed);
        EXPECT_FALSE(MouseEvents.Released); // the release in between no longer counts
        EXPECT_TRUE(MouseEvents.Left);
        EXPECT_EQ(MouseEvents.LastPressTime, Ticks);
        if (c.Double) {
            EXPECT_EQ(MouseEvents.PressPos, (MousePoint{100, 100}));
            EXPECT_EQ(MouseEvents.DoublePos, (MousePoint{200, 150}));
            EXPECT_EQ(CountHooks('p'), 0);
        } else {
            EXPECT_EQ(MouseEvents.PressPos, (MousePoint{200, 150}));
            ASSERT_EQ(CountHooks('p'), 1);
            EXPECT_EQ(Hooks.back().X, 200);
            EXPECT_EQ(Hooks.back().Y, 150);
            EXPECT_EQ(Hooks.back().Bits, MouseLeftPressed);
        }
    }
}

TEST_F(MouseTest, EveryPressRestartsTheDoubleClickTime) {
    const struct {
        uint32_t Tick;
        bool Double;
    } presses[] = {{1000, false}, {1004, true}, {1008, true}, {1013, false}, {1017, true}};
    for (const auto& press : presses) {
        SCOPED_TRACE("press at " + std::to_string(press.Tick));
        Ticks = press.Tick;
        MouseDriverButton(MouseRightButton, true);
        EXPECT_EQ(TakeDoubleClick(), press.Double);
        EXPECT_FALSE(TakeDoubleClick()); // taken once
        EXPECT_TRUE(MouseEvents.Right);
        EXPECT_FALSE(MouseEvents.Left);
        Release(MouseRightButton);
    }
    EXPECT_EQ(CountHooks('p'), 2);
}

TEST_F(MouseTest, AReleaseIsTakenOnce) {
    PressAt(50, 60);
    MouseDriverMoveTo(70, 80);
    Release();

    EXPECT_FALSE(MouseEvents.Pressed);
    EXPECT_TRUE(MouseEvents.Released);
    EXPECT_EQ(MouseEvents.ReleasePos, (MousePoint{70, 80}));
    EXPECT_TRUE(MouseEvents.Left);
    EXPECT_FALSE(MouseEvents.Right);
    ASSERT_EQ(CountHooks('r'), 1);
    EXPECT_EQ(Hooks.back().X, 70);
    EXPECT_EQ(Hooks.back().Y, 80);
    EXPECT_EQ(Hooks.back().Bits, MouseLeftReleased);
    EXPECT_TRUE(ReleasedInRect(60, 70, 80, 90));
    EXPECT_TRUE(MouseEventPending());

    EXPECT_TRUE(TakeRelease());
    EXPECT_FALSE(TakeRelease());
    EXPECT_FALSE(ReleasedInRect(60, 70, 80, 90));
    EXPECT_FALSE(MouseEventPending());
}

// The window lost the focus while a button was held: the press ends, but nothing was clicked.
TEST_F(MouseTest, ACancelledReleaseEndsThePressWithoutAClick) {
    PressAt(50, 60);
    MouseDriverMoveTo(70, 80);
    Hooks.clear();
    MouseDriverCancelButtons();

    EXPECT_FALSE(MousePressed());
    EXPECT_FALSE(MouseEvents.Released);
    EXPECT_FALSE(ReleasedInRect(0, 0, 600, 400));
    EXPECT_FALSE(TakeRelease());
    EXPECT_FALSE(MouseEventPending());
    EXPECT_TRUE(MouseEvents.Left);
    EXPECT_EQ(MouseEvents.ReleasePos, (MousePoint{})); // no release happened anywhere
    // The hook hears of it, with the cancel in the bits, so a control can let go unclicked.
    ASSERT_EQ(CountHooks('r'), 1);
    EXPECT_EQ(Hooks.back().Bits, MouseLeftReleased | MouseReleaseCancelled);
    EXPECT_EQ(Hooks.back().X, 70);
    EXPECT_EQ(Hooks.back().Y, 80);

    // The hand's own release, when it comes back to the window, is no event at all.
    Hooks.clear();
    Release();
    EXPECT_TRUE(Hooks.empty());
    EXPECT_FALSE(MouseEventPending());
}

TEST_F(MouseTest, ACancelLeavesAnEarlierClickNotYetTakenAsItWas) {
    PressAt(50, 60); // left held
    Ticks += 20;
    PressAt(90, 95, MouseRightButton); // ... the right one pressed
    Release(MouseRightButton);         // and released: a click
    MouseDriverMoveTo(10, 10);
    MouseDriverCancelButtons(); // then the left one is let go by the focus
    EXPECT_TRUE(MouseEvents.Released);
    EXPECT_EQ(MouseEvents.ReleasePos, (MousePoint{90, 95}));
    EXPECT_TRUE(TakeRelease());
}

TEST_F(MouseTest, TakeReleaseLeavesAHeldButtonPressed) {
    PressAt(50, 60, MouseRightButton);
    EXPECT_FALSE(TakeRelease());
    EXPECT_TRUE(MousePressed());
    EXPECT_TRUE(MouseEventPending());
}

TEST_F(MouseTest, ADragCarriesThePressPositionAlong) {
    PressAt(100, 100);
    MouseDriverMoveTo(150, 120);
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{150, 120}));
    EXPECT_TRUE(PressedInRect(140, 110, 160, 130));
    EXPECT_FALSE(PressedInRect(90, 90, 110, 110));
    ASSERT_FALSE(Hooks.empty());
    EXPECT_EQ(Hooks.back().Kind, 'm');
    EXPECT_EQ(Hooks.back().X, 150);
    EXPECT_EQ(Hooks.back().Y, 120);

    Release();
    MouseDriverMoveTo(300, 300); // with no button held the press position stays
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{150, 120}));
    EXPECT_EQ(MouseEvents.EventPos, (MousePoint{300, 300}));
}

struct RectCase {
    int16_t X, Y;
    bool Inside;
};

TEST_F(MouseTest, RectanglesAreTestedStrictlyInside) {
    const RectCase cases[] = {
        {10, 15, false}, {20, 15, false}, {11, 15, true}, {19, 15, true},
        {15, 10, false}, {15, 20, false}, {15, 11, true}, {15, 19, true},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE("pointer at " + std::to_string(c.X) + ", " + std::to_string(c.Y));
        Ticks += 100; // never a double click
        PressAt(c.X, c.Y);
        EXPECT_EQ(MouseInRect(10, 10, 20, 20), c.Inside);
        EXPECT_EQ(PressedInRect(10, 10, 20, 20), c.Inside);
        Release();
        EXPECT_EQ(ReleasedInRect(10, 10, 20, 20), c.Inside);
        TakeRelease();
    }
}

TEST_F(MouseTest, RectanglesCompareSignedCoordinates) {
    SetMouseRange(-50, -50, 600, 400);
    MouseDriverMoveTo(-5, -5);
    EXPECT_TRUE(MouseInRect(-10, -10, 0, 0));
    EXPECT_FALSE(MouseInRect(0, 0, 100, 100));
}

TEST_F(MouseTest, HideAndShowUseTheHooksInsteadOfTheDriversPointer) {
    // Without hooks the driver's own pointer comes and goes.
    ShowMouse();
    EXPECT_FALSE(MouseHidden());
    EXPECT_TRUE(MouseDriverPointerVisible());
    HideMouse();
    EXPECT_TRUE(MouseHidden());
    EXPECT_FALSE(MouseDriverPointerVisible());

    SetOnHide(RecordHide);
    SetOnShow(RecordShow);
    MouseDriverShow(); // visible: a hide call would show as the pointer going away
    HideMouse();
    EXPECT_TRUE(MouseHidden());
    EXPECT_TRUE(MouseDriverPointerVisible());
    MouseDriverHide(); // hidden: a show call would bring it back
    ShowMouse();
    EXPECT_FALSE(MouseHidden());
    EXPECT_FALSE(MouseDriverPointerVisible());
    ASSERT_EQ(Hooks.size(), 2u);
    EXPECT_EQ(Hooks[0].Kind, 'h');
    EXPECT_EQ(Hooks[1].Kind, 's');
}

struct BranchCase {
    uint16_t Bits;
    char Hook;     // the one hook the event reaches
    bool Pressed;  // afterwards
    bool Released; // afterwards
};

TEST_F(MouseTest, OneEventIsAPressOrAReleaseOrAMoveNeverTwo) {
    const BranchCase cases[] = {
        {MouseMoved | MouseLeftPressed, 'p', true, false},
        {MouseLeftPressed | MouseLeftReleased, 'p', true, false},
        {MouseMoved | MouseRightReleased, 'r', false, true},
        {MouseMoved, 'm', false, false},
    };
    MouseDriverMoveTo(40, 30);
    for (const BranchCase& c : cases) {
        SCOPED_TRACE("condition bits " + std::to_string(c.Bits));
        Restart();
        HandleMouseEvent(c.Bits);
        ASSERT_EQ(Hooks.size(), 1u);
        EXPECT_EQ(Hooks[0].Kind, c.Hook);
        EXPECT_EQ(MouseEvents.Pressed, c.Pressed);
        EXPECT_EQ(MouseEvents.Released, c.Released);
        EXPECT_EQ(MouseEvents.EventBits, c.Bits);
        EXPECT_EQ(MouseEvents.EventPos, GetMousePos());
    }
}

TEST_F(MouseTest, SetMousePosTellsOnMoveBeforeMovingTheDriver) {
    MouseDriverMoveTo(100, 100);
    Hooks.clear();
    SetMousePos(200, 50);
    ASSERT_EQ(Hooks.size(), 1u); // the driver does not report the program's own placing
    EXPECT_EQ(Hooks[0].Kind, 'm');
    EXPECT_EQ(Hooks[0].X, 200);
    EXPECT_EQ(Hooks[0].Y, 50);
    EXPECT_EQ(Hooks[0].Driver.X, 100);
    EXPECT_EQ(Hooks[0].Driver.Y, 100);
    EXPECT_EQ(GetMousePos(), (MousePoint{200, 50}));
}

TEST_F(MouseTest, RangeAndRatioGoToTheDriverAndTheRangeIsKept) {
    const MouseRange before = GetMouseRange();
    SetMouseRange(10, 20, 300, 200);
    const MouseRange window = GetMouseRange();
    EXPECT_EQ(window.XMin, 10);
    EXPECT_EQ(window.YMin, 20);
    EXPECT_EQ(window.XMax, 300);
    EXPECT_EQ(window.YMax, 200);
    MouseDriverMoveTo(0, 0);
    EXPECT_EQ(GetMousePos(), (MousePoint{10, 20}));
    MouseDriverMoveTo(1000, 1000);
    EXPECT_EQ(GetMousePos(), (MousePoint{300, 200}));

    SetMouseRangeRec({0, 0, 639, 479});
    MouseDriverMoveTo(1000, 1000);
    EXPECT_EQ(GetMousePos(), (MousePoint{639, 479}));
    EXPECT_EQ(GetMouseRange().YMax, 479);
    EXPECT_EQ(before.XMax, 0); // nothing was remembered before the first SetMouseRange

    MouseDriverMoveTo(100, 100);
    SetMouseRatio(16, 4);
    MouseDriverMotion(16, 4);
    EXPECT_EQ(GetMousePos(), (MousePoint{108, 108}));
}

TEST_F(MouseTest, ButtonsAreReadFromTheDriver) {
    EXPECT_EQ(GetMouseButtons(), 0);
    MouseDriverButton(MouseRightButton, true);
    EXPECT_EQ(GetMouseButtons(), MouseRightButton);
    MouseDriverButton(MouseLeftButton, true);
    EXPECT_EQ(GetMouseButtons(), MouseLeftButton | MouseRightButton);
}

TEST_F(MouseTest, SuspendedEventsAreNotSeenUntilResumed) {
    SuspendMouseEvents();
    PressAt(30, 30);
    Release();
    EXPECT_FALSE(MouseEventPending());
    EXPECT_TRUE(Hooks.empty());

    ResumeMouseEvents();
    PressAt(40, 40);
    EXPECT_TRUE(MousePressed());
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{40, 40}));
}

TEST_F(MouseTest, ClearMouseEventsDropsTheFlagsButKeepsThePositions) {
    PressAt(30, 40);
    Release();
    Ticks += 2;
    PressAt(30, 40); // a double click, still held
    ASSERT_TRUE(MouseEvents.DoubleClick);
    ClearMouseEvents();
    EXPECT_FALSE(MouseEventPending());
    EXPECT_FALSE(MouseEvents.Left || MouseEvents.Right || MouseEvents.DoubleClick);
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{30, 40}));
    EXPECT_EQ(MouseEvents.DoublePos, (MousePoint{30, 40}));
}

TEST_F(MouseTest, MouseInitStartsAfresh) {
    PressAt(30, 40);
    SetMouseRange(0, 0, 100, 100);
    SetOnHide(RecordHide);
    HideMouse();
    MouseEvents.DoubleClickTicks = 9;

    EXPECT_EQ(MouseInit(), 0xFFFF);
    EXPECT_FALSE(MouseEvents.Pressed);
    EXPECT_FALSE(MouseEvents.Left);
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{}));
    EXPECT_EQ(MouseEvents.EventPos, (MousePoint{}));
    EXPECT_EQ(MouseEvents.LastPressTime, 0u);
    EXPECT_EQ(MouseEvents.DoubleClickTicks, 5);
    EXPECT_EQ(MouseEvents.OnPress, nullptr);
    EXPECT_EQ(MouseEvents.OnRelease, nullptr);
    EXPECT_EQ(MouseEvents.OnMove, nullptr);
    EXPECT_EQ(MouseEvents.OnHide, nullptr);
    EXPECT_EQ(MouseEvents.OnShow, nullptr);

    Hooks.clear();
    Release(); // the button held across the reset goes up
    Ticks = 5000;
    PressAt(60, 70); // the handler is installed for every condition
    EXPECT_TRUE(MousePressed());
    EXPECT_FALSE(MouseEvents.DoubleClick);
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{60, 70}));
    EXPECT_TRUE(Hooks.empty());
}

TEST_F(MouseTest, MouseInitWithoutADriverReportsIt) {
    SetMouseDriverPresent(false);
    EXPECT_EQ(MouseInit(), 0);
}

} // namespace
