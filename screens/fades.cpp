#include "screens/fades.h"

#include "gfx/palette.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

namespace {

void RunFade(const Palette& palette, bool fadingIn) {
    for (int step = 0; step < FadeSteps; ++step) {
        const Palette scaled = ScalePalette(palette, FadeFactor(step, fadingIn));
        // Quirk: each step waits for a retrace of its own; a palette load alone goes at once
        // while the retrace bit is still set, and the whole fade would fall into one retrace.
        WaitRetrace();
        SetPaletteBlock(scaled.data(), 0, PaletteColours);
    }
}

} // namespace

Palette ScalePalette(const Palette& palette, uint16_t factor) {
    Palette scaled{};
    for (size_t i = 0; i < palette.size(); ++i) {
        scaled[i] = static_cast<uint8_t>(palette[i] * factor / 256);
    }
    return scaled;
}

void FadeIn(const Palette& palette) {
    SetBorderColour(BackgroundColour);
    RunFade(palette, true);
}

void FadeOut(const Palette& palette) {
    RunFade(palette, false);
}
