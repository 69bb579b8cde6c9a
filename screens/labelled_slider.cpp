/*
 * Draws a slider's frames and label, then creates the slider inside them. Both frames reach
 * FrameMargin pixels past the knob on each side. The label box ends one row above the track
 * frame's top (y - 16 against y - 15).
 */
#include "screens/labelled_slider.h"

#include "gfx/text.h"
#include "screens/panel_frames.h"

uint8_t SliderRange = DefaultSliderRange;

namespace {

constexpr uint8_t LabelColour = 5;
constexpr int16_t FrameMargin = 5; // beside the knob
constexpr uint8_t FrameBevel = 1;
// The label box's rows above the track's top, and the label's.
constexpr int16_t LabelBoxTop = 32;
constexpr int16_t LabelBoxBottom = 16;
constexpr int16_t LabelTop = 30;
// The track frame's rows beyond the track.
constexpr int16_t TrackFrameMargin = 15;

} // namespace

void CreateLabelledSlider(Slider& slider, int16_t x, int16_t y, std::string_view label,
                          int16_t value) {
    const int16_t knobWidth = SliderStyle.KnobWidth;
    const auto left = static_cast<int16_t>(x - FrameMargin);
    const auto right = static_cast<int16_t>(x + knobWidth + FrameMargin);
    DrawRaisedFrame(left, static_cast<int16_t>(y - LabelBoxTop), right,
                    static_cast<int16_t>(y - LabelBoxBottom), FrameBevel);
    // Centres the label over the knob; integer division drops half a pixel. For example, a
    // 20-pixel knob and a 12-pixel label give x + 4 + 1 = x + 5. A label wider than the knob
    // starts left of x.
    const auto labelX = static_cast<int16_t>(x + (knobWidth - TextWidth(label)) / 2 + 1);
    DrawText(labelX, static_cast<int16_t>(y - LabelTop), label, LabelColour);
    // The track frame's height follows SliderRange; with the default 63 it runs from y - 15 to y +
    // 78.
    DrawRaisedFrame(left, static_cast<int16_t>(y - TrackFrameMargin), right,
                    static_cast<int16_t>(y + SliderRange + TrackFrameMargin), FrameBevel);
    CreateSlider(x, y, SliderRange, value, slider);
}
