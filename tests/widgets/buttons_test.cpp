// Buttons pressed and released through the platform's mouse driver as a hand would, polled as
// the main loop polls them, switched off and on by dialogs, listed and unlisted.

#include "widgets/buttons.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "support/button_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One enabled button, "Play", and the screen as it looks normal.
class ButtonPressTest : public ButtonsTest {
protected:
    // Every test here starts from the "Play" button created enabled (state 1) and from the
    // snapshot `normal`, which is taken after CreateButton so that it already holds the button's
    // normal look.
    void SetUp() override {
        ButtonsTest::SetUp();
        CreateButton(100, 100, 180, 124, "Play", 1, play);
        normal = TakeSnapshot();
    }

    // Only the rectangle, caption and press flag are given; the other fields keep Look's defaults.
    // DrawnOver applies the result to a snapshot to get the screen a test expects.
    Look PlayLook(bool pressed) const {
        return {.X1 = 100, .Y1 = 100, .X2 = 180, .Y2 = 124, .Caption = "Play", .Pressed = pressed};
    }

    // CreateButton lists the button by its address, as the other fixture's check of
    // ButtonList.Item shows, so the member must stay in place for the whole test.
    Button play;
    ScreenSnapshot normal;
};

// A press inside draws the pressed look without setting Clicked. The release inside redraws the
// normal look and leaves a click for ButtonClicked.
TEST_F(ButtonPressTest, PressDrawsPressedAndReleaseInsideClicksOnce) {
    Press(140, 110);
    EXPECT_TRUE(play.Pressed);
    EXPECT_FALSE(play.Clicked);
    // Comparing against `normal` with the pressed look drawn over it shows that the press changes
    // no other pixel.
    EXPECT_EQ(ChangedPixels(DrawnOver(normal, PlayLook(true))), PixelSet{});
    EXPECT_TRUE(ButtonHeld(play));
    EXPECT_FALSE(ButtonClicked(play));

    Release(150, 115);
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    EXPECT_FALSE(ButtonHeld(play));
    EXPECT_TRUE(ButtonClicked(play));
    // The second call comes back false because reading the click takes it away.
    EXPECT_FALSE(ButtonClicked(play));
}

// Here the bevel is 3 and the border 1, so every caption pixel moves by 3 in both x and y. For
// example, an ink pixel at (320, 110) is expected at (323, 113) once the button is pressed.
TEST_F(ButtonPressTest, PressedLookMovesTheCaptionByTheBevelWidth) {
    Button wide;
    CreateButtonEx(300, 100, 380, 130, "Play", 1, ProgramFontSlot, 3, 1, wide);
    // The whole rectangle, frame included, is scanned for the caption colour. The ASSERT on `up`
    // keeps the final comparison from passing on two empty sets.
    const auto captionPixels = [] {
        PixelSet pixels;
        for (const PixelPos& p : RectPixels(300, 100, 380, 130)) {
            if (PlanarPixel(p.X, p.Y) == CaptionColour) {
                pixels.insert(p);
            }
        }
        return pixels;
    };
    const PixelSet up = captionPixels();
    Press(340, 115);
    PixelSet expected;
    for (const PixelPos& p : up) {
        expected.insert({p.X + 3, p.Y + 3});
    }
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(captionPixels(), expected);
}

// At the poll the pointer is at x 200, past the right edge at 180. ButtonHeld therefore cancels
// the press and redraws the normal look, and the later release gives no click.
TEST_F(ButtonPressTest, DraggingOffCancelsAtTheNextPoll) {
    Press(140, 110);
    MouseDriverMoveTo(200, 110);
    EXPECT_FALSE(ButtonHeld(play));
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    Release(200, 110);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    EXPECT_FALSE(ButtonClicked(play));
}

// ButtonClicked polls the same way: y 130 is below the bottom edge at 124, so it cancels instead
// of reporting a click.
TEST_F(ButtonPressTest, ClickedPollCancelsToo) {
    Press(140, 110);
    MouseDriverMoveTo(140, 130);
    EXPECT_FALSE(ButtonClicked(play));
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
}

TEST_F(ButtonPressTest, DraggingBackBeforeAPollKeepsThePress) {
    // The cancel looks only at where the pointer is when the poll comes.
    Press(140, 110);
    MouseDriverMoveTo(300, 300);
    // (101, 123) lies just inside the bottom-left corner. Because it is the only position the poll
    // sees, the excursion to (300, 300) goes unnoticed.
    MouseDriverMoveTo(101, 123);
    EXPECT_TRUE(ButtonHeld(play));
    Release(101, 123);
    EXPECT_TRUE(ButtonClicked(play));
}

TEST_F(ButtonPressTest, ReleaseOutsideBeforeAnyPollStillClicks) {
    // The release position is not tested: without a poll between, nothing cancelled the
    // press, and the click stands.
    Press(140, 110);
    Release(400, 300);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    EXPECT_TRUE(ButtonClicked(play));
}

// The rectangle's edges are inclusive: x runs 100..180 and y runs 100..124. Each point in the
// second list is one pixel past an edge.
TEST_F(ButtonPressTest, EdgesOfTheRectangleCount) {
    for (const PixelPos p : {PixelPos{100, 100}, PixelPos{180, 124}, PixelPos{100, 124}}) {
        Press(p.X, p.Y);
        EXPECT_TRUE(play.Pressed) << p;
        Release(p.X, p.Y);
        EXPECT_TRUE(ButtonClicked(play)) << p;
    }
    for (const PixelPos p : {PixelPos{99, 110}, PixelPos{181, 110}, PixelPos{140, 125}}) {
        Press(p.X, p.Y);
        EXPECT_FALSE(play.Pressed) << p;
        Release(p.X, p.Y);
        EXPECT_FALSE(ButtonClicked(play)) << p;
    }
}

// The first click was already read at the ASSERT. The second press comes 4 ticks later and is
// reported as a double click instead of a press, so its release leaves nothing to read.
TEST_F(ButtonPressTest, QuickSecondPressIsADoubleClickAndPressesNothing) {
    Press(140, 110);
    Release(140, 110);
    ASSERT_TRUE(ButtonClicked(play));
    PassTicks(4); // within the double-click time of the press before
    MouseDriverButton(MouseLeftButton, true);
    EXPECT_TRUE(MouseEvents.DoubleClick);
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    MouseDriverButton(MouseLeftButton, false);
    EXPECT_FALSE(ButtonClicked(play));
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
}

// DisableButton redraws the button greyed, so the checks after the press compare against `greyed`
// and not against `normal`.
TEST_F(ButtonPressTest, DisabledButtonIgnoresThePress) {
    DisableButton(play);
    const ScreenSnapshot greyed = TakeSnapshot();
    ASSERT_NE(ChangedPixels(normal), PixelSet{}); // greyed now
    Press(140, 110);
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(greyed), PixelSet{});
    Release(140, 110);
    EXPECT_FALSE(ButtonClicked(play));
}

// A press or release made while the pointer is hidden is ignored. In the second half this leaves
// the earlier press standing, drawn pressed, with no click.
TEST_F(ButtonPressTest, NothingHappensWhileThePointerIsHidden) {
    HideMouse();
    Press(140, 110);
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    Release(140, 110);
    EXPECT_FALSE(play.Clicked);
    ShowMouse();

    // Pressed while shown, released while hidden: the press stays until the next release.
    Press(140, 110);
    const ScreenSnapshot pressed = TakeSnapshot();
    HideMouse();
    Release(140, 110);
    EXPECT_TRUE(play.Pressed);
    EXPECT_FALSE(play.Clicked);
    EXPECT_EQ(ChangedPixels(pressed), PixelSet{});
    ShowMouse();
}

// The window lost the focus with the button held down on it: the button comes back up, drawn
// normal, and is not clicked; the hand's release later, elsewhere, changes nothing.
TEST_F(ButtonPressTest, LosingTheFocusWhileHeldLetsGoWithoutAClick) {
    Press(140, 110);
    ASSERT_TRUE(play.Pressed);
    // This cancels the buttons at the driver. The checks that follow show that no press remains
    // and no release is waiting to be taken.
    MouseDriverCancelButtons();
    EXPECT_FALSE(play.Pressed);
    EXPECT_FALSE(play.Clicked);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    EXPECT_FALSE(ButtonHeld(play));
    EXPECT_FALSE(ButtonClicked(play));
    EXPECT_FALSE(MousePressed());
    EXPECT_FALSE(TakeRelease());

    Release(140, 110);
    EXPECT_FALSE(ButtonClicked(play));
    // The next press and release inside are an ordinary click again.
    Press(140, 110);
    Release(140, 110);
    EXPECT_TRUE(ButtonClicked(play));
}

// The press at (160, 115) falls inside both rectangles. The button listed first, Play, takes it,
// and Over receives it only once Play is disabled.
TEST_F(ButtonPressTest, OverlappingButtonsGoToTheFirstCreated) {
    Button over;
    CreateButton(150, 110, 250, 140, "Over", 1, over);
    Press(160, 115);
    EXPECT_TRUE(play.Pressed);
    EXPECT_FALSE(over.Pressed);
    Release(160, 115);
    EXPECT_TRUE(ButtonClicked(play));
    EXPECT_FALSE(ButtonClicked(over));
    // Where the first is disabled, the second takes it.
    DisableButton(play);
    Press(160, 115);
    EXPECT_TRUE(over.Pressed);
    Release(160, 115);
    EXPECT_TRUE(ButtonClicked(over));
}

// After RedrawButton no button is pressed, so the release draws nothing and clicks nothing.
// ClearButtonEvents then drops the click left by the second press and release.
TEST_F(ButtonPressTest, RedrawButtonForgetsPressAndClick) {
    Press(140, 110);
    RedrawButton(play);
    EXPECT_FALSE(play.Pressed);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});
    Release(140, 110); // no pressed button left: nothing drawn, no click
    EXPECT_FALSE(ButtonClicked(play));
    Press(140, 110);
    Release(140, 110);
    ClearButtonEvents();
    EXPECT_FALSE(ButtonClicked(play));
}

// The old place is painted with the background before the snapshot, so the check against `before`
// covers only the look at the new place. Afterwards only a press inside the new rectangle reaches
// the button.
TEST_F(ButtonPressTest, MoveButtonRedrawsAtTheNewPlace) {
    Press(140, 110);
    FillBox(100, 100, 180, 124, ButtonBackground);
    const ScreenSnapshot before = TakeSnapshot();
    MoveButton(play, 300, 200, 380, 224);
    EXPECT_FALSE(play.Pressed);
    ExpectLookOnScreen({.X1 = 300, .Y1 = 200, .X2 = 380, .Y2 = 224, .Caption = "Play"}, before);
    Release(140, 110);
    EXPECT_FALSE(ButtonClicked(play));
    Press(140, 110);
    EXPECT_FALSE(play.Pressed);
    Release(140, 110);
    Press(340, 210);
    EXPECT_TRUE(play.Pressed);
}

// Each of these calls redraws the button with the look of its current flags. Disable sets State to
// 0 and Enable sets it to 1.
TEST_F(ButtonPressTest, EnableDisableAndHighlightRedrawTheNormalLook) {
    const ScreenSnapshot base = TakeSnapshot();
    Look look = PlayLook(false);

    DisableButton(play);
    EXPECT_EQ(play.State, 0);
    look.Enabled = false;
    EXPECT_EQ(ChangedPixels(DrawnOver(base, look)), PixelSet{});

    HighlightButton(play);
    look.Highlighted = true;
    EXPECT_EQ(ChangedPixels(DrawnOver(base, look)), PixelSet{});

    EnableButton(play);
    EXPECT_EQ(play.State, 1);
    look.Enabled = true;
    EXPECT_EQ(ChangedPixels(DrawnOver(base, look)), PixelSet{});

    UnhighlightButton(play);
    EXPECT_EQ(ChangedPixels(normal), PixelSet{});

    // Below 1 DisableButton only sets the state; EnableButton leaves a state above 1 alone.
    play.State = -2;
    const ScreenSnapshot quiet = TakeSnapshot();
    DisableButton(play);
    EXPECT_EQ(play.State, 0);
    EXPECT_EQ(ChangedPixels(quiet), PixelSet{});
    play.State = 3;
    EnableButton(play);
    EXPECT_EQ(play.State, 3);
    DisableButton(play);
    EXPECT_EQ(play.State, 0);
    EXPECT_EQ(ChangedPixels(quiet), PixelSet{});
}

// States holds each button's starting state, and Depth is the number of DisableAllButtons calls,
// later matched by the same number of EnableAllButtons calls.
struct NestingCase {
    std::vector<int8_t> States;
    int Depth;
};

// GoogleTest finds this overload by argument lookup and uses it to name the parameter in failure
// messages.
void PrintTo(const NestingCase& c, std::ostream* out) {
    *out << "depth " << c.Depth << ", states";
    for (const int8_t s : c.States) {
        *out << " " << int(s);
    }
}

class ButtonNestingTest : public ButtonsTest, public ::testing::WithParamInterface<NestingCase> {};

// Each DisableAllButtons lowers every state by one and each EnableAllButtons raises it back. For
// example, {0, 1, -3, 1, 1} at depth 3 goes to {-3, -2, -6, -2, -2} and then returns. Every case
// starts at 1 or below, so the cap shown in the next test never applies.
TEST_P(ButtonNestingTest, EnableAllUndoesDisableAllButtonByButton) {
    const NestingCase& c = GetParam();
    std::vector<Button> buttons(c.States.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto x = static_cast<int16_t>(10 + 60 * i);
        CreateButton(x, 10, static_cast<int16_t>(x + 50), 30, "B", c.States[i], buttons[i]);
    }
    const ScreenSnapshot before = TakeSnapshot();
    for (int level = 0; level < c.Depth; ++level) {
        DisableAllButtons();
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].State, c.States[i] - c.Depth) << "button " << i;
    }
    for (int level = 0; level < c.Depth; ++level) {
        EnableAllButtons();
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].State, c.States[i]) << "button " << i;
    }
    EXPECT_EQ(ChangedPixels(before), PixelSet{}); // nothing drawn
}

INSTANTIATE_TEST_SUITE_P(States, ButtonNestingTest,
                         ::testing::Values(NestingCase{{1}, 1}, NestingCase{{1, 0, -1, 1}, 1},
                                           NestingCase{{1, 0, -1, 1}, 2},
                                           NestingCase{{0, 1, -3, 1, 1}, 3}));

// State 3 drops to 2 when all are disabled. EnableAllButtons raises only states below 1, so the
// button stays at 2.
TEST_F(ButtonsTest, EnableAllCapsStatesAboveOne) {
    Button high;
    CreateButton(10, 10, 60, 30, "B", 3, high);
    DisableAllButtons();
    EnableAllButtons();
    EXPECT_EQ(high.State, 2); // only states below 1 are raised
}

// Ok is created after the others are switched off, so its state 1 is untouched. Help goes from 0
// to -1 and back to 0, and remains disabled throughout.
TEST_F(ButtonsTest, ModalDialogSwitchesTheOthersOffAndBack) {
    Button quit, help, ok;
    CreateButton(10, 10, 80, 30, "Quit", 1, quit);
    CreateButton(90, 10, 160, 30, "Help", 0, help);
    DisableAllButtons();
    CreateButton(10, 100, 80, 120, "Ok", 1, ok);

    Press(40, 20);
    EXPECT_FALSE(quit.Pressed);
    Release(40, 20);
    Press(40, 110);
    Release(40, 110);
    EXPECT_TRUE(ButtonClicked(ok));

    RemoveButton(ok);
    EnableAllButtons();
    EXPECT_EQ(quit.State, 1);
    EXPECT_EQ(help.State, 0);
    Press(40, 20);
    Release(40, 20);
    EXPECT_TRUE(ButtonClicked(quit));
    // After RemoveButton the press finds Ok no longer in the list, even though its rectangle is
    // still on the screen.
    Press(40, 110); // the dialog's button is gone from the list
    EXPECT_FALSE(ok.Pressed);
}

// The list's head is the ButtonList node itself, not a pointer, and an empty list shows as a head
// whose Item is null.
std::vector<const Button*> Listed() {
    std::vector<const Button*> listed;
    if (ButtonList.Item == nullptr) {
        return listed;
    }
    for (const ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        listed.push_back(node->Item);
    }
    return listed;
}

// Count buttons are created; Removed holds the indexes removed, in that order; Left holds the
// indexes expected to remain, in list order.
struct RemoveCase {
    int Count;
    std::vector<int> Removed; // indexes, in the order they are removed
    std::vector<int> Left;
};

void PrintTo(const RemoveCase& c, std::ostream* out) {
    *out << c.Count << " buttons, removing";
    for (const int i : c.Removed) {
        *out << " " << i;
    }
}

class ButtonRemoveTest : public ButtonsTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(ButtonRemoveTest, KeepsTheOthersInCreationOrder) {
    const RemoveCase& c = GetParam();
    // The extra button is never created, so removing it, or removing from an empty list, must
    // leave the list as it was.
    std::vector<Button> buttons(static_cast<size_t>(c.Count) + 1); // the last is never listed
    for (int i = 0; i < c.Count; ++i) {
        CreateButton(static_cast<int16_t>(10 + 40 * i), 10, static_cast<int16_t>(40 + 40 * i), 30,
                     "B", 1, buttons[static_cast<size_t>(i)]);
    }
    // RemoveButton only unlists a button: the pixel check shows that it draws nothing.
    const ScreenSnapshot before = TakeSnapshot();
    for (const int i : c.Removed) {
        RemoveButton(buttons[static_cast<size_t>(i)]);
    }
    std::vector<const Button*> expected;
    for (const int i : c.Left) {
        expected.push_back(&buttons[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(ChangedPixels(before), PixelSet{});
}

INSTANTIATE_TEST_SUITE_P(Orders, ButtonRemoveTest,
                         ::testing::Values(RemoveCase{1, {0}, {}}, RemoveCase{3, {0}, {1, 2}},
                                           RemoveCase{3, {1}, {0, 2}}, RemoveCase{3, {2}, {0, 1}},
                                           RemoveCase{3, {0, 0, 1}, {2}},
                                           RemoveCase{3, {3}, {0, 1, 2}},
                                           RemoveCase{3, {2, 1, 0}, {}}, RemoveCase{0, {0}, {}},
                                           RemoveCase{4, {0, 3, 1}, {2}}));

// Once the last button is removed the list starts over. A re-created button goes to the end, after
// b.
TEST_F(ButtonsTest, ListFromEmptyAgainAfterRemovingAll) {
    Button a, b;
    CreateButton(10, 10, 40, 30, "A", 1, a);
    RemoveButton(a);
    CreateButton(50, 10, 80, 30, "B", 1, b);
    CreateButton(10, 10, 40, 30, "A", 1, a);
    EXPECT_EQ(Listed(), (std::vector<const Button*>{&b, &a}));
}

// Play is pressed and the area is painted over. RedrawAllButtons must redraw both buttons in their
// normal looks and clear the press.
TEST_F(ButtonsTest, RedrawAllDrawsEveryButtonNormal) {
    Button a, b;
    CreateButton(10, 10, 80, 30, "A", 1, a);
    CreateButton(90, 10, 160, 30, "B", 0, b);
    const ScreenSnapshot drawn = TakeSnapshot();
    Press(40, 20);
    FillBox(0, 0, 200, 40, ButtonBackground);
    RedrawAllButtons();
    EXPECT_FALSE(a.Pressed);
    EXPECT_EQ(ChangedPixels(drawn), PixelSet{});
}

// InitButtons sets its five colours, installs the press and release hooks and empties the list. It
// keeps the border colour and the defaults that were set before it was called.
TEST_F(ButtonsTest, InitButtonsSetsItsColoursAndHooks) {
    ResetButtons();
    SetButtonBorderColour(6);
    SetButtonCaptionColour(1);
    SetButtonDefaults(3, 2, 1);
    SetOnPress(nullptr);
    SetOnRelease(nullptr);
    InitButtons();
    EXPECT_EQ(ButtonStyle.CaptionColour, 0);
    EXPECT_EQ(ButtonStyle.HighlightColour, 4);
    EXPECT_EQ(ButtonStyle.FaceColour, 7);
    EXPECT_EQ(ButtonStyle.LightColour, 15);
    EXPECT_EQ(ButtonStyle.DarkColour, 8);
    EXPECT_EQ(ButtonStyle.BorderColour, 6); // not InitButtons' business
    EXPECT_EQ(ButtonStyle.DefaultBevel, 3);
    EXPECT_EQ(ButtonStyle.DefaultBorder, 2);
    EXPECT_EQ(ButtonStyle.DefaultFont, 1);
    EXPECT_TRUE(ButtonStyle.Initialised);
    EXPECT_EQ(MouseEvents.OnPress, &OnPress);
    EXPECT_EQ(MouseEvents.OnRelease, &OnRelease);
    EXPECT_EQ(ButtonList.Item, nullptr);
}

// ResetButtons restores these starting values and leaves Initialised false.
TEST(ButtonStyleTest, ProgramStartValues) {
    ResetButtons();
    EXPECT_EQ(ButtonStyle.DefaultBevel, 2);
    EXPECT_EQ(ButtonStyle.DefaultBorder, 1);
    EXPECT_EQ(ButtonStyle.DefaultFont, 3);
    EXPECT_EQ(ButtonStyle.BorderColour, 0);
    EXPECT_FALSE(ButtonStyle.Initialised);
    EXPECT_EQ(ButtonList.Item, nullptr);
}

// Run at the exit of the death test's child: what the screen and the keyboard hold then.
void ReportScreenAtExit() {
    // The top row is read from the low byte of each text cell.
    std::string top;
    for (int column = 0; column < TextColumns; ++column) {
        top += static_cast<char>(Video.Text[column] & 0xFF);
    }
    std::fprintf(stderr, "mode %d [%s] key %s\n", Video.Mode, top.c_str(),
                 KeyWaiting() ? "waiting" : "gone");
}

// In this GoogleTest style the child runs the test again from the start, so it must open the
// display and set up graphics itself. The atexit report runs after the second InitButtons ends the
// process. The expected stderr requires exit code 0, text mode 3, the message padded with spaces
// in the top row, and the pushed key still waiting.
TEST(ButtonsDeathTest, SecondInitButtonsEndsOnTheTextScreenAfterAKey) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenDisplay(DisplayBackend::Headless, "");
            InitGraphics();
            SetGraphicsMode(PlanarMode);
            ResetButtons();
            InitButtons();
            ClearKeyboard();
            PushKey({'x', 0x2D});
            std::atexit(ReportScreenAtExit);
            InitButtons();
            std::fprintf(stderr, "still running\n");
        },
        ::testing::ExitedWithCode(0),
        "mode 3 \\[Error: No inicializar los botones dos veces\\. +\\] key waiting");
}

} // namespace
