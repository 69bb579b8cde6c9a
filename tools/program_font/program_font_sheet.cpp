// Draws the program's font the way the program does (planar screen, font slot 4) and saves the
// screen as a PNG, to look at the letters while drawing them.
//
// Usage: program_font_sheet OUTPUT_PNG

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

#include <cstdio>
#include <string>

namespace {

// These are palette indices. Ink is loaded as black, like Black, and is drawn on the Face
// background.
constexpr uint8_t Face = 4, Ink = 12, Black = 0, White = 15, Dark = 5, Light = 7;

void LoadScreenColours() {
    // Components run from 0 to 63, as White's {63, 63, 63} shows.
    SetDacColour(Black, {0, 0, 0});
    SetDacColour(Face, {46, 35, 31});
    SetDacColour(Dark, {30, 20, 18});
    SetDacColour(Light, {58, 47, 41});
    SetDacColour(8, {0, 12, 22});
    SetDacColour(Ink, {0, 0, 0});
    SetDacColour(White, {63, 63, 63});
}

// Covers first..last inclusive, so the runs 32-63, 64-95 and 96-126 hold 32, 32 and 31 characters.
std::string Codes(int first, int last) {
    std::string s;
    for (int code = first; code <= last; ++code) {
        s += static_cast<char>(code);
    }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: program_font_sheet OUTPUT_PNG\n");
        return 2;
    }
    InitGraphics();
    SetGraphicsMode(PlanarMode);
    LoadScreenColours();
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SelectFont(ProgramFontSlot);

    // The upper area shows the letters as ink on the face colour, and the lower black area repeats
    // them in white.
    FillBox(0, 0, 639, 299, Face);
    FillBox(0, 300, 639, 479, Black);
    int y = 6;
    // The printable codes 32 to 126 are drawn in three lines, 18 pixels apart.
    for (const auto& line : {Codes(32, 63), Codes(64, 95), Codes(96, 126)}) {
        DrawText(8, static_cast<int16_t>(y), line, Ink);
        y += 18;
    }
    // This line of codes above 127 is followed by a 22-pixel step instead of 18.
    const std::string accented = "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D"
                                 "\x93\x94\x95\x96\x97\x98\xA0\xA1\xA2\xA3\xA4";
    DrawText(8, static_cast<int16_t>(y), accented, Ink);
    y += 22;
    const char* samples[] = {
        "The quick brown fox jumps over the lazy dog.",
        "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! 0123456789",
        "Sphinx of black quartz, judge my vow? (50% off) [x] {y} <z> #7 $9 @home",
        "Mod title:  night_drive.mod   C:\\MODS\\*.MOD   12:34   Volume 64",
        "Sorry, not enough memory.   Error reading drive A:",
        "Ni\xA4o, caf\x82, na\x8Bve, \201ber, gar\x87on, d\x82j\x85 vu, se\xA4or, h\x93tel",
        "minimum illumination wavy ripples jiggly quiz rhythm",
    };
    for (const char* text : samples) {
        DrawText(8, static_cast<int16_t>(y), text, Ink);
        y += 18;
    }
    // Captions on raised buttons, as the menu panel shows them.
    const char* captions[] = {"Load MOD",    "Load FLI", "SB Mixer",  "ADC Mode",
                              "Play Device", "Config",   "Big Psyco", "OS Shell"};
    int x = 8;
    for (const char* caption : captions) {
        const int width = 74;
        // Buttons are 74 pixels wide with 4 between them, so the eighth starts at 8 + 7 × 78 = 554
        // and ends at 628.
        DrawBevel(static_cast<int16_t>(x), 262, static_cast<int16_t>(x + width), 287, Light, Dark);
        // Centres the caption in the button and shifts it one pixel: a 50-pixel caption in the
        // first button starts at 8 + (74 - 50) / 2 + 1 = 21.
        DrawText(static_cast<int16_t>(x + (width - TextWidth(caption)) / 2 + 1),
                 static_cast<int16_t>(262 + (25 - Graphics.FontHeight) / 2 + 1), caption, Ink);
        x += width + 4;
    }
    y = 310;
    for (const auto& line : {Codes(32, 63), Codes(64, 95), Codes(96, 126)}) {
        DrawText(8, static_cast<int16_t>(y), line, White);
        y += 18;
    }
    DrawText(8, static_cast<int16_t>(y), "The quick brown fox jumps over the lazy dog.", 9);
    // The exit status is 0 when the PNG was written and 1 otherwise.
    return WriteScreenshotPng(argv[1]) ? 0 : 1;
}
