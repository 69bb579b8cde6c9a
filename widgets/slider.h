#pragma once
// A vertical fader: a sunken groove with a raised knob that the user drags up and down. The
// value is the knob's distance in pixels from the bottom of the track, so the track length is
// also the value range; the dialogs scale it themselves. A dialog creates its sliders, polls
// them on every pass of its loop and reads the value back when a poll reports a move.

#include <cstdint>

struct Slider {
    int16_t X = 0;      // left edge of the fader area
    int16_t Y = 0;      // top of the track: the knob's centre row at the highest value
    int16_t Length = 0; // track length in pixels; values run from 0 (row Y + Length) to Length
    int16_t KnobX1 = 0, KnobX2 = 0; // X and X + knob width
    int16_t KnobY1 = 0, KnobY2 = 0; // top and bottom rows; KnobY2 = KnobY1 + knob height
    bool Dragging = false;          // the knob follows the pointer
};

// Shared by every slider. Colours are palette indexes.
struct SliderStyleRecord {
    uint8_t Margin = 10; // rows of groove above and below the track
    uint8_t GrooveWidth = 5;
    uint8_t KnobWidth = 26; // the dialogs lay out around it
    uint8_t KnobHeight = 10;
    uint8_t GrooveBevel = 2;
    uint8_t KnobBevel = 2;
    uint8_t DarkColour = 8;
    uint8_t LightColour = 15;
    uint8_t GrooveColour = 0;
    uint8_t BackgroundColour = 7;
    uint8_t KnobFaceColour = 7;
};

extern SliderStyleRecord SliderStyle;

// The program's colours, set once at start-up.
void SetSliderColours(uint8_t dark, uint8_t light, uint8_t groove, uint8_t background,
                      uint8_t knobFace);

// Fills the record (not dragging) and draws the fader area, the groove and the knob at the
// value. It leaves the pointer alone: dialogs create their sliders while it is hidden.
void CreateSlider(int16_t x, int16_t y, int16_t length, int16_t value, Slider& slider);

// Moves the knob to the value, redrawing only what changes (nothing when it stays). Callers keep
// 0 <= value <= Length; other values put the knob off the track.
void SetSliderValue(int16_t value, Slider& slider);

// Follows the mouse: a press on the knob starts a drag at the next poll, the knob then follows
// the pointer row while the pointer stays in the narrow zone above and below the track, and a
// release anywhere ends the drag (the release is taken). True when the knob moved in this call.
bool PollSlider(Slider& slider);

// The value the knob shows.
int16_t SliderValue(const Slider& slider);
