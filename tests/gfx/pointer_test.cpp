#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/view_window.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "support/test_mouse.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Planes = decltype(VideoMemory::Planes);

// The arrow as it must look: '#' outline (planes 3 and 2 set, plane 1 clear), 'o' interior
// (planes 3, 2 and 1 set), '.' the picture underneath. The hot spot is the top-left pixel.
constexpr std::string_view Arrow[16] = {
    "##..............", "#o#.............", "#oo#............", "#ooo#...........",
    "#oooo#..........", "#ooooo#.........", "#oooooo#........", "#ooooooo#.......",
    "#oooooooo#......", "#ooooo###.......", "#oo#oo#.........", "#o#.#oo#........",
    "##..#oo#........", ".....#oo#.......", ".....#oo#.......", "......##........",
};

void PaintExpectedArrow(Planes& planes, int x, int y) {
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const int px = x + column;
            const size_t offset = size_t(y + row) * PlanarBytesPerRow + size_t(px / 8);
            const auto bit = uint8_t(0x80 >> (px % 8));
            switch (Arrow[row][column]) {
            case '#':
                planes[1][offset] &= uint8_t(~bit);
                planes[2][offset] |= bit;
                planes[3][offset] |= bit;
                break;
            case 'o':
                planes[1][offset] |= bit;
                planes[2][offset] |= bit;
                planes[3][offset] |= bit;
                break;
            default:
                break;
            }
        }
    }
}

::testing::AssertionResult PlanesEqual(const Planes& expected, int firstPlane = 0,
                                       int lastPlane = PlaneCount - 1) {
    for (int plane = firstPlane; plane <= lastPlane; ++plane) {
        for (int offset = 0; offset < PlaneBytes; ++offset) {
            if (Video.Planes[plane][offset] != expected[plane][offset]) {
                return ::testing::AssertionFailure()
                       << "plane " << plane << " differs first at row " << offset / 80 << ", byte "
                       << offset % 80 << ": " << int(Video.Planes[plane][offset]) << " instead of "
                       << int(expected[plane][offset]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A started pointer over a busy picture, so that every restored pixel is checked against
// something that is not simply 0.
class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTestMouse();
        SetVideoMode(PlanarMode);
        std::mt19937 random(1234);
        for (auto& plane : Video.Planes) {
            for (uint8_t& byte : plane) {
                byte = uint8_t(random());
            }
        }
        Background = Video.Planes;
        ASSERT_TRUE(InitSoftCursor());
    }
    void TearDown() override {
        MouseEvents = MouseEventRecord{};
        MouseDriverSetHandler(0, nullptr);
        MouseDriverReset();
        SetMouseDriverPresent(false);
        ViewTop = 0;
        SetVideoMode(TextMode);
    }

    // The picture with the arrow drawn on it at (x, y).
    const Planes& WithArrowAt(int x, int y) {
        Expected = Background;
        PaintExpectedArrow(Expected, x, y);
        return Expected;
    }

    Planes Background{};
    Planes Expected{};
};

TEST_F(PointerTest, StartUpPlacesThePointerWithoutDrawingIt) {
    EXPECT_EQ(SoftCursor.CursorShowCount, 0);
    EXPECT_EQ(SoftCursor.Position.X, 430);
    EXPECT_EQ(SoftCursor.Position.Y, 310);
    EXPECT_EQ(SoftCursor.Previous.X, 430);
    EXPECT_EQ(SoftCursor.Previous.Y, 310);
    EXPECT_EQ(ViewTop, 0);
    EXPECT_EQ(MouseEvents.OnMove, &OnMove);
    EXPECT_EQ(MouseEvents.OnShow, &OnShow);
    EXPECT_EQ(MouseEvents.OnHide, &OnHide);
    const MousePoint at = GetMousePos();
    EXPECT_EQ(at.X, 430);
    EXPECT_EQ(at.Y, 310);
    EXPECT_TRUE(PlanesEqual(Background));

    // The limits cover the whole main screen, and one mickey is one pixel both ways.
    MouseDriverMoveTo(-100, -100);
    EXPECT_EQ(GetMousePos().X, 0);
    EXPECT_EQ(GetMousePos().Y, 0);
    MouseDriverMoveTo(2000, 2000);
    EXPECT_EQ(GetMousePos().X, 630);
    EXPECT_EQ(GetMousePos().Y, 800);
    MouseDriverMoveTo(100, 100);
    MouseDriverMotion(8, 8);
    EXPECT_EQ(GetMousePos().X, 108);
    EXPECT_EQ(GetMousePos().Y, 108);

    // Not shown yet: moving draws nothing, scrolls nothing and leaves the arrow where it was.
    EXPECT_TRUE(PlanesEqual(Background));
    EXPECT_EQ(ViewTop, 0);
    EXPECT_EQ(SoftCursor.Position.X, 430);
    EXPECT_FALSE(MouseDriverPointerVisible()); // the driver's own pointer never shows
}

TEST_F(PointerTest, TheArrowIsDrawnAtEveryBitPositionAndErasedExactly) {
    ShowMouse();
    ASSERT_TRUE(PlanesEqual(WithArrowAt(430, 310)));
    EXPECT_FALSE(MouseDriverPointerVisible());
    const MousePoint places[] = {{200, 300}, {201, 300}, {202, 301}, {203, 302},
                                 {204, 303}, {205, 304}, {206, 305}, {207, 306},
                                 {0, 0},     {630, 300}, {630, 800}, {0, 800}};
    for (const MousePoint& at : places) {
        SCOPED_TRACE("arrow at " + std::to_string(at.X) + ", " + std::to_string(at.Y));
        MouseDriverMoveTo(at.X, at.Y);
        EXPECT_TRUE(PlanesEqual(WithArrowAt(at.X, at.Y)));
        // What the eye sees with the main palette: the hot spot is outline (12 or 13), the
        // pixel diagonally inside it interior (14 or 15).
        EXPECT_EQ(PlanarPixel(at.X, at.Y) & 0xE, 12);
        EXPECT_EQ(PlanarPixel(at.X + 1, at.Y + 1) & 0xE, 14);
    }
    HideMouse();
    EXPECT_TRUE(PlanesEqual(Background));
}

TEST_F(PointerTest, HidesNestAndNeedAsManyShows) {
    const struct {
        bool Show;
        int Count;
        bool ArrowVisible;
    } steps[] = {
        {true, 1, true}, {false, 0, false}, {false, -1, false}, {true, 0, false}, {true, 1, true},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++step));
        s.Show ? ShowMouse() : HideMouse();
        EXPECT_EQ(SoftCursor.CursorShowCount, s.Count);
        EXPECT_EQ(MouseHidden(), !s.Show);
        EXPECT_TRUE(PlanesEqual(s.ArrowVisible ? WithArrowAt(430, 310) : Background));
    }
}

struct HiddenMotionCase {
    const char* Name;
    int Hides;                                // nested HideMouse calls
    std::vector<std::pair<int, int>> Motions; // mickeys while hidden
    MousePoint MoveTo;                        // then a move to a place, unless {-1, -1}
    MousePoint End;                           // where the arrow shows at the last ShowMouse
};

// The hand moves on while the arrow is hidden (a drawing step, a fade, a key wait); when the
// arrow shows again it moves on to where the hand went, not back to where it was hidden.
TEST_F(PointerTest, MotionWhileHiddenMovesTheArrowOnWhenItShowsAgain) {
    const HiddenMotionCase cases[] = {
        {"no motion: the arrow comes back where it was", 1, {}, {-1, -1}, {300, 200}},
        {"mickeys", 1, {{40, 0}, {0, 30}, {-5, -5}}, {-1, -1}, {335, 225}},
        {"a move to a place", 1, {{40, 0}}, {500, 400}, {500, 400}},
        {"nested hides need every show", 2, {{-100, 50}}, {-1, -1}, {200, 250}},
        {"clamped to the limits", 1, {{1000, 1000}}, {-1, -1}, {630, 800}},
    };
    for (const HiddenMotionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(InitSoftCursor());
        ShowMouse();
        MouseDriverMoveTo(300, 200);
        for (int i = 0; i < c.Hides; ++i) {
            HideMouse();
        }
        for (const auto& [dx, dy] : c.Motions) {
            MouseDriverMotion(dx, dy);
        }
        if (c.MoveTo.X >= 0) {
            MouseDriverMoveTo(c.MoveTo.X, c.MoveTo.Y);
        }
        // Still hidden: nothing drawn, and a press now happens where the arrow was last seen.
        EXPECT_TRUE(PlanesEqual(Background));
        EXPECT_EQ(GetMousePos(), (MousePoint{300, 200}));
        for (int i = 1; i < c.Hides; ++i) {
            ShowMouse();
            EXPECT_TRUE(PlanesEqual(Background));
            EXPECT_EQ(GetMousePos(), (MousePoint{300, 200}));
        }
        ShowMouse();
        EXPECT_EQ(GetMousePos(), c.End);
        EXPECT_EQ(SoftCursor.Position, c.End);
        EXPECT_TRUE(PlanesEqual(WithArrowAt(c.End.X, c.End.Y)));
        HideMouse();
        EXPECT_TRUE(PlanesEqual(Background));
        ViewTop = 0;
        SetDisplayStart(0);
    }
}

uint32_t LateClock() {
    return 100'000; // far from the cleared last press time: no press is a double click
}

// A press and release while the arrow is hidden are seen at once, where it was last shown.
TEST_F(PointerTest, ClicksWhileHiddenAreSeenAtOnce) {
    SetMouseClock(LateClock);
    ShowMouse();
    MouseDriverMoveTo(300, 200);
    HideMouse();
    MouseDriverMotion(50, 0);
    MouseDriverButton(MouseLeftButton, true);
    EXPECT_TRUE(MousePressed());
    EXPECT_EQ(MouseEvents.PressPos, (MousePoint{300, 200}));
    MouseDriverButton(MouseLeftButton, false);
    EXPECT_TRUE(ReleasedInRect(290, 190, 310, 210));
    EXPECT_TRUE(TakeRelease());
    ShowMouse();
    EXPECT_EQ(SoftCursor.Position, (MousePoint{350, 200}));
    SetMouseClock(nullptr);
}

struct ScrollCase {
    const char* Name;
    std::vector<int> Rows; // pointer rows visited in turn, after starting at row 400
    int ViewTop;
};

std::vector<int> RowsFromTo(int first, int last) {
    std::vector<int> rows;
    for (int row = first; first <= last ? row <= last : row >= last;
         row += first <= last ? 1 : -1) {
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(PointerTest, TheViewFollowsThePointerNearItsEdges) {
    const ScrollCase cases[] = {
        {"down one row at a time to 470", RowsFromTo(401, 470), 10},
        {"down to 470 at once", {470}, 70},
        {"on down to 800 row by row", Joined({470}, RowsFromTo(471, 800)), 330},
        {"down to 800 at once", {800}, 330},
        {"down to 460 does not scroll", RowsFromTo(401, 460), 0},
        {"back up row by row from the bottom", Joined({800}, RowsFromTo(799, 340)), 320},
        {"back up from the bottom without nearing the top", Joined({800}, RowsFromTo(799, 350)),
         330},
        {"up at once from the bottom stops at the top", {800, 349}, 0},
        {"a turn restarts the count from the last row", {470, 440, 531}, 161},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(InitSoftCursor());
        ShowMouse();
        MouseDriverMoveTo(100, 400);
        ASSERT_EQ(ViewTop, 0);
        for (const int row : c.Rows) {
            MouseDriverMoveTo(100, row);
        }
        EXPECT_EQ(ViewTop, c.ViewTop);
        EXPECT_EQ(Video.CrtcStart, c.ViewTop * 80);
        HideMouse();
    }
    EXPECT_TRUE(PlanesEqual(Background));
}

TEST_F(PointerTest, AHiddenPointerDoesNotScroll) {
    ShowMouse();
    MouseDriverMoveTo(100, 400);
    HideMouse();
    MouseDriverMoveTo(100, 470);
    EXPECT_EQ(ViewTop, 0);
}

TEST_F(PointerTest, AViewTopBeyondTheEndIsClampedAtTheNextMove) {
    ShowMouse();
    ViewTop = 334; // where the slide to the lower panel may leave it
    MouseDriverMoveTo(100, 500);
    EXPECT_EQ(ViewTop, 330);
    EXPECT_EQ(Video.CrtcStart, 330 * 80);
}

TEST_F(PointerTest, AMoveToTheSamePlaceDoesNothing) {
    ShowMouse();
    MouseDriverMoveTo(300, 300);
    MouseDriverMoveTo(310, 305);
    // A change under the arrow (beside its body) that a redraw would wipe out with the saved
    // copy of the background.
    Video.Planes[3][305 * 80 + 40] ^= 0xFF;
    const Planes before = Video.Planes;
    const int16_t viewTop = ViewTop;

    OnMove(310, 305);
    SetMousePos(310, 305);

    EXPECT_TRUE(PlanesEqual(before));
    EXPECT_EQ(SoftCursor.Previous.X, 300);
    EXPECT_EQ(SoftCursor.Previous.Y, 300);
    EXPECT_EQ(ViewTop, viewTop);
}

TEST_F(PointerTest, PlanesOneToThreeComeBackAndPlaneZeroChangesSurvive) {
    ShowMouse();
    std::mt19937 random(99);
    Planes plane0Drawn = Background;
    for (int move = 0; move < 300; ++move) {
        // Drawing in plane 0 goes on under the visible arrow, as the oscilloscopes do.
        const MousePoint at = SoftCursor.Position;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 3; ++column) {
                const size_t offset = size_t(at.Y + row) * 80 + size_t(at.X / 8 + column);
                Video.Planes[0][offset] = plane0Drawn[0][offset] = uint8_t(random());
            }
        }
        MouseDriverMoveTo(int(random() % 700) - 30, int(random() % 860) - 30);
        ASSERT_EQ(Video.Planes[0], plane0Drawn[0]) << "move " << move;
    }
    const MousePoint at = SoftCursor.Position;
    Expected = Background;
    Expected[0] = plane0Drawn[0];
    PaintExpectedArrow(Expected, at.X, at.Y);
    EXPECT_TRUE(PlanesEqual(Expected));
    HideMouse();
    EXPECT_TRUE(PlanesEqual(Background, 1, 3));
    EXPECT_TRUE(PlanesEqual(plane0Drawn, 0, 0));
}

// Without a pointing device the user is told so once on the text screen and the program goes
// on in the graphics mode without a pointer.
class NoMouseDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseDisplay();
        SetMouseDriverPresent(false);
        ClearKeyboard();
        ClearQuitSignal();
        SetVideoMode(PlanarMode);
    }
    void TearDown() override {
        ClearKeyboard();
        ClearQuitSignal();
        MouseEvents = MouseEventRecord{};
        SetVideoMode(TextMode);
    }

    static std::string TextScreen() {
        std::string text;
        for (const uint16_t cell : Video.Text) {
            text += char(cell & 0xFF);
        }
        return text;
    }
};

constexpr std::string_view NoDriverMessage = "Mouse driver not found. Press Return to continue.";

TEST_F(NoMouseDriverTest, TheMessageWaitsForReturnThenTheProgramGoesOn) {
    // An extended key whose scan code happens to be 13 must not end the wait.
    PushKey({0, KeyEnter});
    PushKey({'x', 0x2D});
    PushKey({KeyEnter, 0x1C});
    PushKey({'a', 0x1E});

    EXPECT_FALSE(InitSoftCursor());

    EXPECT_EQ(Video.Mode, PlanarMode);
    const std::string text = TextScreen();
    EXPECT_EQ(text.find(NoDriverMessage), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.find(NoDriverMessage, 1), std::string::npos) << "shown more than once";
    EXPECT_EQ(text.find('x'), std::string::npos) << "the keys typed are not echoed";
    ASSERT_TRUE(KeyWaiting()); // the key after Return is left for the program
    EXPECT_EQ(ReadKeyChar(), 'a');

    EXPECT_EQ(MouseEvents.OnMove, nullptr);
    EXPECT_EQ(MouseEvents.OnShow, nullptr);
    EXPECT_EQ(MouseEvents.OnHide, nullptr);
    const Planes before = Video.Planes;
    ShowMouse();
    EXPECT_FALSE(MouseHidden());
    HideMouse();
    EXPECT_TRUE(MouseHidden());
    EXPECT_EQ(Video.Planes, before);
}

TEST_F(NoMouseDriverTest, AQuitRequestEndsTheWait) {
    SignalQuit();
    EXPECT_FALSE(InitSoftCursor());
    EXPECT_EQ(Video.Mode, PlanarMode);
}

} // namespace
