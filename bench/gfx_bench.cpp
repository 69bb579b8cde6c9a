// Timings of the drawing library: a fill of the whole visible screen and a page of text in the
// program's font, the two things that redraw most of the main screen, and the pointer's moves,
// which the mouse handler draws between frames.

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"

#include <benchmark/benchmark.h>

namespace {

void StartScreen() {
    InitGraphics();
    SetGraphicsMode(PlanarMode);
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SelectFont(ProgramFontSlot);
}

void FullScreenFillBox(benchmark::State& state) {
    StartScreen();
    SetWriteOp(static_cast<WriteOp>(state.range(0)));
    uint8_t colour = 0;
    for (auto _ : state) {
        FillBox(0, 0, 639, 479, colour);
        colour = (colour + 1) & 15;
        benchmark::DoNotOptimize(Video.Planes[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(FullScreenFillBox)->Arg(0)->Arg(3)->ArgName("op");

// 1,000 lines of 60 characters, at every alignment within a byte.
void ProgramFontTextLines(benchmark::State& state) {
    StartScreen();
    constexpr const char* Line = "The quick brown fox jumps over the lazy dog. 0123456789 ()";
    for (auto _ : state) {
        for (int line = 0; line < 1000; ++line) {
            DrawText(static_cast<int16_t>(line % 8), static_cast<int16_t>(line % 57 * 14), Line,
                     static_cast<uint8_t>(line & 15));
        }
        benchmark::DoNotOptimize(Video.Planes[0][0]);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ProgramFontTextLines)->Unit(benchmark::kMillisecond);

void ProgramFontTextWidth(benchmark::State& state) {
    StartScreen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextWidth("The quick brown fox jumps over the lazy dog."));
    }
}
BENCHMARK(ProgramFontTextWidth);

// 1,000 moves of a shown pointer through the mouse driver, each erasing and redrawing the arrow
// (a third of them also scroll the view).
void PointerMoves(benchmark::State& state) {
    StartScreen();
    SetMouseDriverPresent(true);
    InitSoftCursor();
    ShowMouse();
    for (auto _ : state) {
        for (int move = 0; move < 1000; ++move) {
            MouseDriverMoveTo(move * 7 % 631, move * 13 % 801);
        }
        benchmark::DoNotOptimize(Video.Planes[1][0]);
    }
    HideMouse();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(PointerMoves)->Unit(benchmark::kMicrosecond);

} // namespace
