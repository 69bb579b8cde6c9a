/*
 * Draws and drives vertical faders that all share the single SliderStyle record for their sizes
 * and colours. The value sets the knob's centre row, counted up from the bottom of the track.
 * CreateSlider paints the whole fader once; after that, SetSliderValue and PollSlider change only
 * the knob's rows through MoveKnob. PollSlider keeps a two-step drag state in the Slider record,
 * so one poll must come before the knob starts following the pointer.
 */
#include "widgets/slider.h"

#include "gfx/lines.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"

#include <algorithm>

// It is read on every draw, so a change shows in whatever any slider draws next.
SliderStyleRecord SliderStyle;

namespace {

// Narrows int sums to the 16-bit coordinates that the drawing calls take.
int16_t Coord(int value) {
    return static_cast<int16_t>(value);
}

// Rows from the knob's top to its centre row.
int HalfKnob() {
    // Integer halving: a height of 10 gives 5, and odd heights round down.
    return SliderStyle.KnobHeight / 2;
}

struct GrooveColumns {
    int X1 = 0, X2 = 0;
};

// The groove is centred under the knob.
GrooveColumns GrooveOf(const Slider& slider) {
    // With the default style this gives columns X + 11 to X + 16.
    const int x1 = slider.X + SliderStyle.KnobWidth / 2 - SliderStyle.GrooveWidth / 2;
    return {x1, x1 + SliderStyle.GrooveWidth};
}

int AreaTop(const Slider& slider) {
    return slider.Y - SliderStyle.Margin;
}

int AreaBottom(const Slider& slider) {
    return slider.Y + slider.Length + SliderStyle.Margin;
}

void DrawArea(const Slider& slider) {
    FillBox(slider.X, Coord(AreaTop(slider)), Coord(slider.X + SliderStyle.KnobWidth),
            Coord(AreaBottom(slider)), SliderStyle.BackgroundColour);
}

// Sunken: shadow on the left and top, light on the right and bottom.
void DrawGroove(const Slider& slider) {
    const SliderStyleRecord& style = SliderStyle;
    const GrooveColumns groove = GrooveOf(slider);
    const int top = AreaTop(slider);
    const int bottom = AreaBottom(slider);
    // Each pass draws one ring of the bevel, one pixel further in. The horizontal lines come after
    // the vertical ones, so they set the corner pixels.
    for (int i = 0; i < style.GrooveBevel; ++i) {
        DrawLine(Coord(groove.X1 + i), Coord(top + i), Coord(groove.X1 + i), Coord(bottom - i),
                 style.DarkColour);
        DrawLine(Coord(groove.X2 - i), Coord(top + i), Coord(groove.X2 - i), Coord(bottom - i),
                 style.LightColour);
        DrawLine(Coord(groove.X1 + i), Coord(top + i), Coord(groove.X2 - i), Coord(top + i),
                 style.DarkColour);
        DrawLine(Coord(groove.X1 + i), Coord(bottom - i), Coord(groove.X2 - i), Coord(bottom - i),
                 style.LightColour);
    }
    // The groove colour fills only what lies inside the bevel.
    const int inset = style.GrooveBevel;
    FillBox(Coord(groove.X1 + inset), Coord(top + inset), Coord(groove.X2 - inset),
            Coord(bottom - inset), style.GrooveColour);
}

void DrawKnob(const Slider& slider) {
    const SliderStyleRecord& style = SliderStyle;
    DrawBevelThick(slider.KnobX1, slider.KnobY1, slider.KnobX2, slider.KnobY2, style.LightColour,
                   style.DarkColour, style.KnobBevel);
    const int inset = style.KnobBevel;
    FillBox(Coord(slider.KnobX1 + inset), Coord(slider.KnobY1 + inset),
            Coord(slider.KnobX2 - inset), Coord(slider.KnobY2 - inset), style.KnobFaceColour);
}

// Rows top..bottom of the knob's column go back to background and groove. The knob never
// reaches the groove's ends, so only its side columns and inside need drawing.
void EraseKnobRows(const Slider& slider, int top, int bottom) {
    const SliderStyleRecord& style = SliderStyle;
    FillBox(slider.KnobX1, Coord(top), slider.KnobX2, Coord(bottom), style.BackgroundColour);
    const GrooveColumns groove = GrooveOf(slider);
    const int inset = style.GrooveBevel;
    FillBox(Coord(groove.X1), Coord(top), Coord(groove.X1 + inset - 1), Coord(bottom),
            style.DarkColour);
    FillBox(Coord(groove.X2 - inset + 1), Coord(top), Coord(groove.X2), Coord(bottom),
            style.LightColour);
    FillBox(Coord(groove.X1 + inset), Coord(top), Coord(groove.X2 - inset), Coord(bottom),
            style.GrooveColour);
}

// Erases only the old rows the knob at newTop will not cover, so the knob does not flicker.
void MoveKnob(Slider& slider, int newTop) {
    const int oldTop = slider.KnobY1;
    const int oldBottom = slider.KnobY2;
    // An unchanged top leaves the screen and the pointer untouched.
    if (newTop == oldTop) {
        return;
    }
    const int newBottom = newTop + SliderStyle.KnobHeight;
    int eraseTop = oldTop;
    int eraseBottom = oldBottom;
    // For example, an old knob at rows 125 to 135 moving down to 128 erases only rows 125 to 128,
    // then draws the knob at 128 to 138.
    if (newTop > oldTop && newTop < oldBottom) {
        eraseBottom = newTop;
    } else if (newTop < oldTop && newBottom < oldBottom && newBottom > oldTop) {
        eraseTop = newBottom;
    }
    // The pointer is hidden while the pixels change and is shown again once the knob is redrawn.
    HideMouse();
    EraseKnobRows(slider, eraseTop, eraseBottom);
    slider.KnobY1 = Coord(newTop);
    slider.KnobY2 = Coord(newBottom);
    DrawKnob(slider);
    ShowMouse();
}

// The knob's column, reaching a margin beyond each end of the groove: a drag pauses while the
// pointer is outside it.
bool InDragZone(const Slider& slider) {
    const int margin = SliderStyle.Margin;
    // With Margin 10, the zone runs 20 rows past each track end, which is 10 rows past each end of
    // the drawn groove.
    return MouseInRect(slider.KnobX1, Coord(slider.Y - 2 * margin), slider.KnobX2,
                       Coord(slider.Y + slider.Length + 2 * margin));
}

int KnobTopFor(const Slider& slider, int value) {
    // Centres the knob on row Y + Length - value. For Y 100, Length 50 and value 20, the top is
    // 130 - 5 = 125.
    return slider.Y + slider.Length - value - HalfKnob();
}

} // namespace

void SetSliderColours(uint8_t dark, uint8_t light, uint8_t groove, uint8_t background,
                      uint8_t knobFace) {
    SliderStyle.DarkColour = dark;
    SliderStyle.LightColour = light;
    SliderStyle.GrooveColour = groove;
    SliderStyle.BackgroundColour = background;
    SliderStyle.KnobFaceColour = knobFace;
}

void CreateSlider(int16_t x, int16_t y, int16_t length, int16_t value, Slider& slider) {
    slider.X = x;
    slider.Y = y;
    slider.Length = length;
    // The knob spans the full width of the fader area.
    slider.KnobX1 = x;
    slider.KnobX2 = Coord(x + SliderStyle.KnobWidth);
    slider.KnobY1 = Coord(KnobTopFor(slider, value));
    slider.KnobY2 = Coord(slider.KnobY1 + SliderStyle.KnobHeight);
    slider.Dragging = false;
    DrawArea(slider);
    DrawGroove(slider);
    DrawKnob(slider);
}

void SetSliderValue(int16_t value, Slider& slider) {
    MoveKnob(slider, KnobTopFor(slider, value));
}

bool PollSlider(Slider& slider) {
    const int16_t oldTop = slider.KnobY1;
    // The move comes before the drag flag is updated, so a press that starts a drag moves nothing
    // until the next poll.
    if (slider.Dragging && MousePressed() && InDragZone(slider)) {
        // The clamp keeps the centre row between Y and Y + Length, which is the value range 0 to
        // Length.
        const int row = std::clamp<int>(GetMousePos().Y, slider.Y, slider.Y + slider.Length);
        if (row != slider.KnobY1 + HalfKnob()) {
            MoveKnob(slider, row - HalfKnob());
        }
    }
    if (slider.Dragging) {
        // While dragging, only a release clears the flag; a press that leaves the zone merely
        // pauses the drag.
        slider.Dragging = !TakeRelease();
    } else {
        slider.Dragging = MousePressed() &&
                          MouseInRect(slider.KnobX1, slider.KnobY1, slider.KnobX2, slider.KnobY2);
    }
    return slider.KnobY1 != oldTop;
}

int16_t SliderValue(const Slider& slider) {
    // This inverts KnobTopFor. A top of 125 gives 150 - 130 = 20.
    return Coord(slider.Y + slider.Length - (slider.KnobY1 + HalfKnob()));
}
