#include "screens/stereo_fader.h"

#include "gfx/text.h"
#include "screens/panel_frames.h"

namespace {

constexpr uint8_t LabelColour = 5;
constexpr uint8_t FrameBevel = 1;
constexpr int16_t FrameMargin = 5; // beside the knob
// Columns between the left fader's knob and the right one's.
constexpr int16_t FaderGap = 11;
// The label box's rows above the track's top, and the label's.
constexpr int16_t LabelBoxTop = 32, LabelBoxBottom = 16, LabelTop = 31;
// The track frame's rows beyond the track, and the side box's rows below the track's top.
constexpr int16_t TrackFrameMargin = 15;
constexpr int16_t SideBoxTop = 79, SideBoxBottom = 95, SideLetterTop = 80;
constexpr int16_t SideLetterX = 10; // from the fader's left edge

int16_t Coord(int value) {
    return static_cast<int16_t>(value);
}

// One fader of the pair: framed track, slider, and the side's letter in its box below.
void CreateFader(Slider& slider, int x, int y, std::string_view side, int16_t value) {
    const int right = x + SliderStyle.KnobWidth + FrameMargin;
    DrawRaisedFrame(Coord(x - FrameMargin), Coord(y - TrackFrameMargin), Coord(right),
                    Coord(y + StereoFaderLength + TrackFrameMargin), FrameBevel);
    CreateSlider(Coord(x), Coord(y), StereoFaderLength, value, slider);
    DrawRaisedFrame(Coord(x - FrameMargin), Coord(y + SideBoxTop), Coord(right),
                    Coord(y + SideBoxBottom), FrameBevel);
    DrawText(Coord(x + SideLetterX), Coord(y + SideLetterTop), side, LabelColour);
}

} // namespace

void CreateStereoFader(Slider& left, Slider& right, int16_t x, int16_t y, std::string_view label,
                       int16_t leftValue, int16_t rightValue) {
    const int knobWidth = SliderStyle.KnobWidth;
    // The box spans both faders: from the left frame's left edge to the right frame's right one.
    const int boxWidth = 2 * knobWidth + FaderGap + 2 * FrameMargin;
    DrawRaisedFrame(Coord(x - FrameMargin), Coord(y - LabelBoxTop),
                    Coord(x - FrameMargin + boxWidth), Coord(y - LabelBoxBottom), FrameBevel);
    DrawText(Coord(x - FrameMargin + (boxWidth - TextWidth(label)) / 2), Coord(y - LabelTop), label,
             LabelColour);
    CreateFader(left, x, y, "L", leftValue);
    CreateFader(right, x + knobWidth + FaderGap, y, "R", rightValue);
}
