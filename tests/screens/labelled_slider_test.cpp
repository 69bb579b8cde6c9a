#include "screens/labelled_slider.h"

#include <gtest/gtest.h>

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "support/planar_screen.h"

namespace {

using LabelledSliderTest = PlanarScreenTest;

// The label box and the track frame around a slider of range R at (x, y), knob 26 wide: light
// (7) at the top and left, dark (5) at the bottom and right; the label in colour 5 inside the
// box; the slider itself from y on.
TEST_F(LabelledSliderTest, FramesTheSliderAndItsLabel) {
    struct Case {
        int16_t X, Y;
        uint8_t Range;
    };
    for (const Case& c : {Case{140, 675, 63}, Case{135, 705, 31}}) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y << " range " << int(c.Range));
        FillBox(0, 500, 639, 809, 4);
        RegisterFont(ProgramFontSlot, ProgramFont.data());
        SelectFont(ProgramFontSlot);
        SliderRange = c.Range;
        Slider slider;
        CreateLabelledSlider(slider, c.X, c.Y, "Grn.", 10);
        const int left = c.X - 5, right = c.X + 31;
        EXPECT_EQ(PlanarPixel(left, c.Y - 32), 7) << "label box, top left";
        EXPECT_EQ(PlanarPixel(right, c.Y - 16), 5) << "label box, bottom right";
        EXPECT_EQ(PlanarPixel(left, c.Y - 15), 7) << "track frame, top left";
        EXPECT_EQ(PlanarPixel(right, c.Y + c.Range + 15), 5) << "track frame, bottom right";
        EXPECT_EQ(PlanarPixel(right + 1, c.Y), 4) << "nothing beyond the frame";
        int ink = 0;
        for (int y = c.Y - 31; y < c.Y - 16; ++y) {
            for (int x = left + 1; x < right; ++x) {
                ink += PlanarPixel(x, y) == 5 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 10) << "the label";
        EXPECT_EQ(slider.Length, c.Range);
        EXPECT_EQ(SliderValue(slider), 10);
    }
    SliderRange = DefaultSliderRange;
}

} // namespace
