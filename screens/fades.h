#pragma once
// The palette fades that bring the main screen up from black and take it down again.

#include "screens/main_palette.h"

#include <cstdint>

constexpr int FadeSteps = 17;

// Scale factor of a step in 256ths: fading in goes 0, 16, ..., 256, fading out the other way.
constexpr uint16_t FadeFactor(int step, bool fadingIn) {
    const int rising = 16 * step;
    return static_cast<uint16_t>(fadingIn ? rising : 256 - rising);
}

// Every component times factor / 256, truncated.
Palette ScalePalette(const Palette& palette, uint16_t factor);

// Each of the FadeSteps steps waits for a vertical retrace and loads the sixteen colours scaled.
// Sets the border colour to the panel colour, then fades from black to the palette.
void FadeIn(const Palette& palette);
// Fades from the palette to black.
void FadeOut(const Palette& palette);
