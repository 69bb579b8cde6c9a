// Sliders drawn on the planar screen, moved by the program and dragged through the platform's
// mouse driver as a hand would, polled as a dialog polls them.

#include "widgets/slider.h"

#include "gfx/mouse.h"
#include "platform/dos/mouse_driver.h"
#include "support/button_screen.h"
#include "support/expected_pixels.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr uint8_t Dark = 8;
constexpr uint8_t Light = 15;
constexpr uint8_t Groove = 1;
constexpr uint8_t Back = 3;
constexpr uint8_t Face = 6;

// Sliders in colours that all differ from each other and from the screen, with a mouse.
class SliderTest : public ButtonsTest {
protected:
    void SetUp() override {
        ButtonsTest::SetUp();
        SetSliderColours(Dark, Light, Groove, Back, Face);
        blank = TakeSnapshot();
    }
    void TearDown() override {
        SliderStyle = SliderStyleRecord{};
        ButtonsTest::TearDown();
    }

    ScreenSnapshot blank; // before any slider
};

// The slider at (100, 100) with a track of 63 pixels: its area is columns 100..126 by rows
// 90..173, its groove columns 111..116, and the knob of value v rows 158 - v .. 168 - v.
ExpectedPixels FaderAt(int value) {
    ExpectedPixels e;
    e.Box(100, 90, 126, 173, Back);
    // The groove, sunken two lines deep.
    e.Column(111, 90, 173, Dark);
    e.Column(116, 90, 173, Light);
    e.Row(90, 111, 116, Dark);
    e.Row(173, 111, 116, Light);
    e.Column(112, 91, 172, Dark);
    e.Column(115, 91, 172, Light);
    e.Row(91, 112, 115, Dark);
    e.Row(172, 112, 115, Light);
    e.Box(113, 92, 114, 171, Groove);
    // The knob, raised two lines high.
    const int top = 158 - value;
    e.Row(top, 100, 126, Light);
    e.Column(100, top + 1, top + 9, Light);
    e.Row(top + 10, 100, 126, Dark);
    e.Column(126, top + 1, top + 9, Dark);
    e.Row(top + 1, 101, 125, Light);
    e.Column(101, top + 2, top + 8, Light);
    e.Row(top + 9, 101, 125, Dark);
    e.Column(125, top + 2, top + 8, Dark);
    e.Box(102, top + 2, 124, top + 8, Face);
    return e;
}

class SliderCreateTest : public SliderTest, public ::testing::WithParamInterface<int> {};

TEST_P(SliderCreateTest, DrawsAreaGrooveAndKnobAtTheValue) {
    const int value = GetParam();
    Slider slider;
    slider.Dragging = true;
    CreateSlider(100, 100, 63, static_cast<int16_t>(value), slider);
    ExpectPixelsOnScreen(FaderAt(value), blank);
    EXPECT_EQ(slider.KnobX1, 100);
    EXPECT_EQ(slider.KnobX2, 126);
    EXPECT_EQ(slider.KnobY1, 158 - value);
    EXPECT_EQ(slider.KnobY2, 168 - value);
    EXPECT_FALSE(slider.Dragging);
    EXPECT_EQ(SliderValue(slider), value);
}

INSTANTIATE_TEST_SUITE_P(Values, SliderCreateTest, ::testing::Values(0, 1, 31, 62, 63));

struct MoveCase {
    int From, To;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.From << " to " << c.To;
}

class SliderMoveTest : public SliderTest, public ::testing::WithParamInterface<MoveCase> {};

// Whatever the trimmed erase leaves out, the knob covers: the slider looks as if made at the
// new value.
TEST_P(SliderMoveTest, LooksAsIfCreatedAtTheNewValue) {
    const MoveCase& c = GetParam();
    Slider slider;
    CreateSlider(100, 100, 63, static_cast<int16_t>(c.From), slider);
    SetSliderValue(static_cast<int16_t>(c.To), slider);
    ExpectPixelsOnScreen(FaderAt(c.To), blank);
    EXPECT_EQ(SliderValue(slider), c.To);
    EXPECT_EQ(slider.KnobY1, 158 - c.To);
    EXPECT_EQ(slider.KnobY2, 168 - c.To);
    EXPECT_FALSE(MouseHidden());
}

// Steps of one, a part of the knob's height, exactly its height (the knobs touch) and more.
INSTANTIATE_TEST_SUITE_P(Steps, SliderMoveTest,
                         ::testing::Values(MoveCase{0, 1}, MoveCase{1, 0}, MoveCase{10, 13},
                                           MoveCase{13, 10}, MoveCase{20, 29}, MoveCase{29, 20},
                                           MoveCase{20, 30}, MoveCase{30, 20}, MoveCase{20, 31},
                                           MoveCase{31, 20}, MoveCase{0, 63}, MoveCase{63, 0}));

int Hides = 0;
int Shows = 0;
size_t ChangedWhenHidden = 0;
ScreenSnapshot BeforeMove;

void CountHide() {
    ++Hides;
    ChangedWhenHidden = ChangedPixels(BeforeMove).size();
}
void CountShow() {
    ++Shows;
}

TEST_F(SliderTest, DrawsOnlyWhileThePointerIsHiddenAndNothingForTheSameValue) {
    Hides = Shows = 0;
    SetOnHide(CountHide);
    SetOnShow(CountShow);
    Slider slider;
    CreateSlider(100, 100, 63, 40, slider); // dialogs create with the pointer already hidden
    EXPECT_EQ(Hides, 0);
    EXPECT_EQ(Shows, 0);

    BeforeMove = TakeSnapshot();
    SetSliderValue(40, slider);
    EXPECT_EQ(ChangedPixels(BeforeMove), PixelSet{});
    EXPECT_EQ(Hides, 0);

    SetSliderValue(12, slider);
    EXPECT_EQ(Hides, 1);
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(ChangedWhenHidden, 0u);
    EXPECT_NE(ChangedPixels(BeforeMove), PixelSet{});
    SetOnHide(nullptr);
    SetOnShow(nullptr);
}

// A slider of value 0 at (100, 100): the knob spans columns 100..126 and rows 158..168.
class SliderDragTest : public SliderTest {
protected:
    void SetUp() override {
        SliderTest::SetUp();
        CreateSlider(100, 100, 63, 0, slider);
    }

    // Holds the knob: the press, then the poll that starts the drag.
    void GrabKnob() {
        Press(113, 163);
        ASSERT_FALSE(PollSlider(slider));
        ASSERT_TRUE(slider.Dragging);
    }

    // The pointer moves with the button held; the poll reports whether the knob moved.
    bool DragTo(int x, int y) {
        MouseDriverMoveTo(x, y);
        return PollSlider(slider);
    }

    Slider slider;
};

TEST_F(SliderDragTest, KnobFollowsThePointerRowWhileHeld) {
    GrabKnob();
    EXPECT_TRUE(DragTo(113, 143));
    EXPECT_EQ(SliderValue(slider), 20);
    ExpectPixelsOnScreen(FaderAt(20), blank);
    EXPECT_FALSE(PollSlider(slider)); // no movement, no move
    EXPECT_TRUE(DragTo(124, 142));    // anywhere across the knob's width
    EXPECT_EQ(SliderValue(slider), 21);
    EXPECT_FALSE(DragTo(101, 142)); // sideways only
    EXPECT_TRUE(DragTo(101, 100));
    EXPECT_EQ(SliderValue(slider), 63);
    ExpectPixelsOnScreen(FaderAt(63), blank);
    EXPECT_TRUE(slider.Dragging);
}

struct ClampCase {
    int Y;
    int Value;
};

void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << "row " << c.Y;
}

class SliderClampTest : public SliderDragTest, public ::testing::WithParamInterface<ClampCase> {};

// Beyond either end of the track, as far as the drag zone reaches (rows 81..182), the value
// stays at the end.
TEST_P(SliderClampTest, PointerPastTheTrackEndsKeepsTheValueAtTheEnd) {
    GrabKnob();
    EXPECT_TRUE(DragTo(113, 130));
    DragTo(113, GetParam().Y);
    EXPECT_EQ(SliderValue(slider), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Rows, SliderClampTest,
                         ::testing::Values(ClampCase{99, 63}, ClampCase{90, 63}, ClampCase{81, 63},
                                           ClampCase{164, 0}, ClampCase{175, 0},
                                           ClampCase{182, 0}));

class SliderPauseTest : public SliderDragTest, public ::testing::WithParamInterface<PixelPos> {};

// Outside the zone (strictly inside columns 100..126 and rows 80..183) the drag pauses; back in
// it, the knob follows again.
TEST_P(SliderPauseTest, DragPausesOutsideTheZone) {
    GrabKnob();
    EXPECT_TRUE(DragTo(113, 150));
    const ScreenSnapshot held = TakeSnapshot();
    EXPECT_FALSE(DragTo(GetParam().X, GetParam().Y));
    EXPECT_EQ(ChangedPixels(held), PixelSet{});
    EXPECT_TRUE(slider.Dragging);
    EXPECT_TRUE(DragTo(113, 120));
    EXPECT_EQ(SliderValue(slider), 43);
}

INSTANTIATE_TEST_SUITE_P(Points, SliderPauseTest,
                         ::testing::Values(PixelPos{100, 120}, PixelPos{126, 120},
                                           PixelPos{140, 120}, PixelPos{113, 80},
                                           PixelPos{113, 183}, PixelPos{113, 40}));

TEST_F(SliderDragTest, ReleaseAnywhereEndsTheDragAndIsTaken) {
    GrabKnob();
    EXPECT_TRUE(DragTo(113, 130));
    Release(400, 300);
    EXPECT_FALSE(PollSlider(slider));
    EXPECT_FALSE(slider.Dragging);
    EXPECT_FALSE(TakeRelease());
    const ScreenSnapshot after = TakeSnapshot();
    // Without a button the pointer passes over the knob and nothing follows it.
    EXPECT_FALSE(DragTo(113, 131));
    EXPECT_FALSE(DragTo(113, 110));
    EXPECT_EQ(SliderValue(slider), 33);
    EXPECT_EQ(ChangedPixels(after), PixelSet{});
}

TEST_F(SliderDragTest, PressOnTheGrooveOutsideTheKnobDoesNothing) {
    Press(113, 120);
    EXPECT_FALSE(PollSlider(slider));
    EXPECT_FALSE(slider.Dragging);
    EXPECT_FALSE(DragTo(113, 110));
    EXPECT_EQ(SliderValue(slider), 0);
    ExpectPixelsOnScreen(FaderAt(0), blank);
    // A release the slider did not start is left for others.
    Release(113, 110);
    EXPECT_FALSE(PollSlider(slider));
    EXPECT_TRUE(TakeRelease());
}

class SliderGrabTest : public SliderDragTest,
                       public ::testing::WithParamInterface<std::pair<PixelPos, bool>> {};

// Only a pointer strictly inside the knob's rectangle (columns 100..126, rows 158..168) grabs it.
TEST_P(SliderGrabTest, OnlyThePointerStrictlyInsideTheKnobGrabsIt) {
    const auto [point, grabs] = GetParam();
    Press(point.X, point.Y);
    PollSlider(slider);
    EXPECT_EQ(slider.Dragging, grabs) << point;
}

INSTANTIATE_TEST_SUITE_P(
    Points, SliderGrabTest,
    ::testing::Values(std::pair{PixelPos{101, 159}, true}, std::pair{PixelPos{125, 167}, true},
                      std::pair{PixelPos{100, 163}, false}, std::pair{PixelPos{126, 163}, false},
                      std::pair{PixelPos{113, 158}, false}, std::pair{PixelPos{113, 168}, false}));

TEST_F(SliderDragTest, ThePointerOverTheKnobWithoutAButtonGrabsNothing) {
    MouseDriverMoveTo(113, 163);
    EXPECT_FALSE(PollSlider(slider));
    EXPECT_FALSE(slider.Dragging);
}

TEST_F(SliderDragTest, DraggingOneSliderLeavesItsNeighbourAlone) {
    Slider other;
    CreateSlider(200, 100, 63, 0, other);
    const ScreenSnapshot both = TakeSnapshot();
    GrabKnob();
    EXPECT_FALSE(PollSlider(other));
    MouseDriverMoveTo(113, 130);
    EXPECT_FALSE(PollSlider(other));
    EXPECT_TRUE(PollSlider(slider));
    EXPECT_EQ(SliderValue(other), 0);
    EXPECT_FALSE(other.Dragging);
    for (const PixelPos& p : ChangedPixels(both)) {
        EXPECT_LE(p.X, 126) << p;
    }
}

TEST(SliderStyleTest, ProgramStartValues) {
    const SliderStyleRecord style;
    EXPECT_EQ(style.Margin, 10);
    EXPECT_EQ(style.GrooveWidth, 5);
    EXPECT_EQ(style.KnobWidth, 26);
    EXPECT_EQ(style.KnobHeight, 10);
    EXPECT_EQ(style.GrooveBevel, 2);
    EXPECT_EQ(style.KnobBevel, 2);
    EXPECT_EQ(style.DarkColour, 8);
    EXPECT_EQ(style.LightColour, 15);
    EXPECT_EQ(style.GrooveColour, 0);
    EXPECT_EQ(style.BackgroundColour, 7);
    EXPECT_EQ(style.KnobFaceColour, 7);
}

} // namespace
