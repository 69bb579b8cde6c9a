// The looks of a button, pixel by pixel: raised, sunken, greyed, highlighted, with rounded
// corners, in any bevel and border width.

#include "widgets/buttons.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "support/button_screen.h"

#include <gtest/gtest.h>

namespace {

class ButtonLookTest : public ButtonsTest, public ::testing::WithParamInterface<Look> {};

TEST_P(ButtonLookTest, DrawsEveryPixelOfTheLook) {
    // On noise, so that the restored corners and anything drawn outside show.
    FillPlanesWithNoise(7);
    const ScreenSnapshot before = TakeSnapshot();
    SelectFont(1);
    SetWriteOp(WriteOp::Xor);
    DrawLook(GetParam());
    // The look is drawn as copied colours, and the caller's font and write operation are kept.
    EXPECT_EQ(Graphics.CurrentFont, 1);
    EXPECT_EQ(Graphics.WriteOp, WriteOp::Xor);
    SetWriteOp(WriteOp::Copy);
    ExpectLookOnScreen(GetParam(), before);
}

Look LookOf(int bevel, int border, bool enabled, bool pressed, bool highlighted,
            uint8_t font = ProgramFontSlot) {
    return {.X1 = 101,
            .Y1 = 50,
            .X2 = 190,
            .Y2 = 80,
            .Caption = "Load MOD",
            .Font = font,
            .Bevel = bevel,
            .Border = border,
            .Enabled = enabled,
            .Pressed = pressed,
            .Highlighted = highlighted};
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ButtonLookTest,
    ::testing::Values(LookOf(1, 1, true, false, false), LookOf(2, 2, true, false, false),
                      LookOf(1, 0, true, false, false), LookOf(3, 1, true, false, false),
                      LookOf(1, 1, false, false, false), LookOf(2, 1, false, false, false),
                      LookOf(1, 1, true, false, true), LookOf(1, 1, false, false, true),
                      LookOf(1, 1, true, true, false), LookOf(2, 2, true, true, false),
                      LookOf(2, 0, true, true, false), LookOf(2, 1, true, true, true),
                      LookOf(1, 1, false, true, false), LookOf(1, 1, true, false, false, 3),
                      LookOf(2, 1, true, true, false, 1)));

TEST_F(ButtonsTest, GreyedCaptionShowsThroughACheckerboardOfFacePixels) {
    Button enabled, disabled, highlighted;
    CreateButton(100, 100, 180, 120, "Help", 1, enabled);
    CreateButton(200, 100, 280, 120, "Help", 0, disabled);
    CreateButton(300, 100, 380, 120, "Help", 0, highlighted);
    HighlightButton(highlighted);
    // The face starts at row 102 (border 1, bevel 1). Of the enabled caption's ink, a disabled
    // button keeps the pixels where x + (y - 102) is odd; every other one is face coloured.
    int kept = 0, covered = 0;
    for (int y = 102; y <= 118; ++y) {
        for (int x = 102; x <= 178; ++x) {
            if (PlanarPixel(x, y) != CaptionColour) {
                EXPECT_EQ(PlanarPixel(x + 100, y), FaceColour) << PixelPos{x + 100, y};
                continue;
            }
            const bool checker = (x + 100 + y - 102) % 2 == 0;
            EXPECT_EQ(PlanarPixel(x + 100, y), checker ? FaceColour : CaptionColour)
                << PixelPos{x + 100, y};
            (checker ? covered : kept)++;
            // Highlighted, the same button shows its caption whole, in the highlight colour.
            EXPECT_EQ(PlanarPixel(x + 200, y), HighlightColour) << PixelPos{x + 200, y};
        }
    }
    EXPECT_GT(kept, 10);
    EXPECT_GT(covered, 10);
}

TEST_F(ButtonsTest, RoundedCornersKeepWhatWasUnderThem) {
    // A border of 2 on a field of four colours: the four outermost corners keep them, the
    // frame pixels next to them and the second frame's corners take the border colour.
    FillBox(0, 0, 319, 239, 1);
    FillBox(320, 0, 639, 239, 3);
    FillBox(0, 240, 319, 479, 6);
    FillBox(320, 240, 639, 479, 13);
    Button button;
    CreateButtonEx(300, 220, 340, 260, "X", 1, ProgramFontSlot, 1, 2, button);
    EXPECT_EQ(GetPixel(300, 220), 1);
    EXPECT_EQ(GetPixel(340, 220), 3);
    EXPECT_EQ(GetPixel(300, 260), 6);
    EXPECT_EQ(GetPixel(340, 260), 13);
    for (const PixelPos p :
         {PixelPos{301, 220}, PixelPos{300, 221}, PixelPos{339, 220}, PixelPos{340, 259},
          PixelPos{301, 221}, PixelPos{339, 221}, PixelPos{301, 259}, PixelPos{339, 259}}) {
        EXPECT_EQ(GetPixel(static_cast<int16_t>(p.X), static_cast<int16_t>(p.Y)), BorderColour)
            << p;
    }
}

TEST_F(ButtonsTest, CreateButtonUsesTheDefaultsAndListsTheButton) {
    SetButtonDefaults(2, 0, 3);
    Button button;
    button.Pressed = button.Clicked = button.Highlighted = true;
    const ScreenSnapshot before = TakeSnapshot();
    CreateButton(10, 10, 100, 40, "Quit", 1, button);
    EXPECT_EQ(button.BevelWidth, 2);
    EXPECT_EQ(button.BorderWidth, 0);
    EXPECT_EQ(button.Font, 3);
    EXPECT_FALSE(button.Pressed);
    EXPECT_FALSE(button.Clicked);
    EXPECT_FALSE(button.Highlighted);
    EXPECT_EQ(ButtonList.Item, &button);
    EXPECT_EQ(ButtonList.Next, nullptr);
    ExpectLookOnScreen({.X1 = 10,
                        .Y1 = 10,
                        .X2 = 100,
                        .Y2 = 40,
                        .Caption = "Quit",
                        .Font = 3,
                        .Bevel = 2,
                        .Border = 0},
                       before);
}

TEST_F(ButtonsTest, DrawingHidesThePointerAroundIt) {
    static std::vector<PixelSet> seen;
    static ScreenSnapshot start;
    seen.clear();
    start = TakeSnapshot();
    SetOnHide([] { seen.push_back(ChangedPixels(start)); });
    SetOnShow([] { seen.push_back(ChangedPixels(start)); });
    Button button;
    CreateButton(10, 10, 80, 30, "A", 1, button);
    SetOnHide(nullptr);
    SetOnShow(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].empty());             // hidden before anything was drawn
    EXPECT_EQ(seen[1], ChangedPixels(start)); // shown after all of it
    EXPECT_FALSE(MouseHidden());
}

} // namespace
