// Draws a test card of the graphical interface without a window and writes it as a PNG: the
// main screen's palette, every drawing primitive, the four fonts (with the accented letters of
// the program's own), buttons in each of their looks, sliders, option lists, the colour grid,
// and the software pointer.
//
// Usage: test_card OUTPUT.png

#include "gfx/circles.h"
#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/line_editor.h"
#include "gfx/lines.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/primitives.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "gfx/windows.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "screens/main_palette.h"
#include "widgets/buttons.h"
#include "widgets/colour_grid.h"
#include "widgets/option_list.h"
#include "widgets/slider.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

int16_t C(int value) {
    return static_cast<int16_t>(value);
}

constexpr uint8_t Black = 0;
constexpr uint8_t Trace = 1;
constexpr uint8_t Panel = 4;
constexpr uint8_t DarkEdge = 5;
constexpr uint8_t LightEdge = 7;
constexpr uint8_t Segment = 9;
constexpr uint8_t Led = 11;
constexpr uint8_t Caption = 12;
constexpr uint8_t White = 15;

// A press far from any other keeps the card's one pressed button from being taken for the
// second half of a double click.
uint32_t CardClock() {
    return 1000;
}

void Label(int x, int y, const char* text) {
    SelectFont(1);
    DrawText(C(x), C(y), text, Caption);
}

// The sixteen colours with their numbers.
void DrawSwatches(int x, int y) {
    SelectFont(1);
    for (int colour = 0; colour < PaletteColours; ++colour) {
        const int left = x + colour * 38;
        FillBox(C(left), C(y), C(left + 33), C(y + 17), static_cast<uint8_t>(colour));
        DrawFrame(C(left), C(y), C(left + 33), C(y + 17), Black);
        const std::string number = std::to_string(colour);
        const uint8_t ink = colour == 0 || colour == 12 || colour == 13 || colour == 8 ||
                                    colour == 10 || colour == 6 || colour == 3
                                ? White
                                : Black;
        DrawText(C(left + 4), C(y + 5), number, ink);
    }
}

// One column of 64 pixels for each primitive, its name above it.
void DrawPrimitives(int x, int y) {
    constexpr const char* Names[] = {"Fill",  "Pattern", "Frame", "Bevel", "Lines",
                                     "Pixel", "Circle",  "Xor",   "Window"};
    for (int i = 0; i < 9; ++i) {
        Label(x + 64 * i, y, Names[i]);
    }
    const int top = y + 12;
    const int bottom = top + 50;
    FillBox(C(x), C(top), C(x + 50), C(bottom), Segment);

    int left = x + 64;
    FillBox(C(left), C(top), C(left + 50), C(bottom), White);
    PatternBox(C(left), C(top), C(left + 50), C(bottom), Black, 0xAA, 1);

    left = x + 128;
    DrawFrame(C(left), C(top), C(left + 50), C(top + 22), Black);
    DrawFrameThick(C(left), C(top + 28), C(left + 50), C(bottom), Led, 3);

    left = x + 192;
    DrawBevel(C(left), C(top), C(left + 50), C(top + 22), LightEdge, DarkEdge);
    DrawBevelThick(C(left), C(top + 28), C(left + 50), C(bottom), White, Black, 3);

    // A fan of lines from one corner, flat ones in black and steep ones in green.
    left = x + 256;
    for (int i = 0; i <= 50; i += 10) {
        DrawLine(C(left), C(top), C(left + 50), C(top + i), Black);
        DrawLine(C(left), C(top), C(left + i), C(bottom), Trace);
    }

    // Single pixels in all sixteen colours, spaced out along two rows.
    left = x + 320;
    for (int i = 0; i < 8; ++i) {
        PutPixel(C(left + 4 + 6 * i), C(top + 10), static_cast<uint8_t>(i));
        PutPixel(C(left + 4 + 6 * i), C(top + 30), static_cast<uint8_t>(i + 8));
    }

    left = x + 384;
    DrawCircle(C(left + 25), C(top + 25), 25, Black);
    FillCircle(C(left + 25), C(top + 25), 16, Segment);
    DrawCircle(C(left + 25), C(top + 25), 5, Led);

    // An Xor box across a black and a white field: colour 11 on black, 15 XOR 11 = 4 on white.
    left = x + 448;
    FillBox(C(left), C(top), C(left + 25), C(bottom), Black);
    FillBox(C(left + 26), C(top), C(left + 50), C(bottom), White);
    SetWriteOp(WriteOp::Xor);
    FillBox(C(left + 10), C(top + 12), C(left + 40), C(top + 38), Led);
    SetWriteOp(WriteOp::Copy);

    // A saved window scribbled over and put back, then window-relative text inside it.
    left = x + 512;
    FillBox(C(left), C(top), C(left + 95), C(bottom), Black);
    OpenWindow(C(left), C(top), C(left + 95), C(bottom));
    FillBox(C(left), C(top), C(left + 95), C(bottom), Led);
    CloseWindow();
    OpenWindow(C(left), C(top), C(left + 95), C(bottom));
    SelectFont(ProgramFontSlot);
    DrawWindowText(4, 4, "Window", Segment);
    DrawWindowText(Graphics.PenX, 4, "+pen", White);
    DrawWindowText(4, 24, "restored", Trace);
    DrawFrame(C(left), C(top), C(left + 95), C(bottom), White);
    DiscardTopWindow(); // the drawing stays; only the saved block goes
}

void DrawFonts(int x, int y) {
    FillBox(C(x), C(y), C(x + 619), C(y + 139), Black);
    SelectFont(1);
    DrawText(C(x + 4), C(y + 4),
             "Font 1 (8x8): The quick brown fox jumps over the lazy dog 0123456789 \x82\xA4\x87",
             White);
    SelectFont(2);
    DrawText(C(x + 4), C(y + 16),
             "Font 2 (8x14): ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklm \xC9\xCD\xBB\xB0\xB1\xB2",
             Trace);
    SelectFont(3);
    DrawText(C(x + 4), C(y + 34), "Font 3 (8x16): nopqrstuvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
             Segment);
    SelectFont(ProgramFontSlot);
    std::string all;
    for (int code = 32; code <= 126; ++code) {
        all += static_cast<char>(code);
    }
    DrawText(C(x + 4), C(y + 56), all.substr(0, 48), White);
    DrawText(C(x + 4), C(y + 72), all.substr(48), White);
    std::string accents;
    for (int code = 128; code <= 168; ++code) {
        accents += static_cast<char>(code);
        accents += ' ';
    }
    DrawText(C(x + 4), C(y + 88), accents, Led);
    DrawText(C(x + 4), C(y + 104),
             "Font 4: Canci\xA2n espa\xA4ola, fran\x87"
             "ais \x82t\x82, M\x81ller, l\xA1nea, "
             "m\xA0s, qu\x82 pas\xA2?",
             Trace);
    DrawText(C(x + 4), C(y + 120),
             "Load MOD  Play  Stop  Quit  Help  Config  Ok  Cancel  0:00  WWW iii", White);
}

// Buttons as the main screen styles them; below, a second row against black and white fields
// so that the rounded corners show.
Button Normal, Pressed, Highlighted, Greyed, GreyedHighlighted;
Button Wide, Thick, OverWhite, OverBlack, NoBorder;

void DrawButtons(int x, int y) {
    Label(x, y, "normal    pressed   highlight greyed    grey+high");
    const int16_t top = C(y + 12);
    const int16_t bottom = C(top + 22);
    CreateButton(C(x), top, C(x + 70), bottom, "Load MOD", 1, Normal);
    CreateButton(C(x + 80), top, C(x + 150), bottom, "Play", 1, Pressed);
    CreateButton(C(x + 160), top, C(x + 230), bottom, "Config", 1, Highlighted);
    HighlightButton(Highlighted);
    CreateButton(C(x + 240), top, C(x + 310), bottom, "Greyed", 0, Greyed);
    CreateButton(C(x + 320), top, C(x + 390), bottom, "Help", 0, GreyedHighlighted);
    HighlightButton(GreyedHighlighted);

    const int row = y + 44;
    Label(x, row, "bevel 2    border 2    corners on white/black   no border");
    FillBox(C(x + 200), C(row + 10), C(x + 280), C(row + 42), White);
    FillBox(C(x + 290), C(row + 10), C(x + 370), C(row + 42), Black);
    const int16_t top2 = C(row + 14);
    const int16_t bottom2 = C(top2 + 24);
    CreateButtonEx(C(x), top2, C(x + 80), bottom2, "Bevel 2", 1, ProgramFontSlot, 2, 1, Wide);
    CreateButtonEx(C(x + 96), top2, C(x + 186), bottom2, "Font 3", 1, 3, 1, 2, Thick);
    CreateButtonEx(C(x + 204), top2, C(x + 276), bottom2, "White", 1, ProgramFontSlot, 1, 2,
                   OverWhite);
    CreateButtonEx(C(x + 294), top2, C(x + 366), bottom2, "Black", 1, ProgramFontSlot, 1, 2,
                   OverBlack);
    CreateButtonEx(C(x + 384), top2, C(x + 454), bottom2, "Sunken", 1, ProgramFontSlot, 2, 0,
                   NoBorder);
    // The border-less pressed look, drawn directly as the press hook would.
    DrawButton(C(x + 464), top2, C(x + 534), bottom2, "Sunken", true, true, false, ProgramFontSlot,
               2, 0);
}

// A path typed into the line editor as the file selector's path line would have it; the keys
// are in the keyboard buffer before the edit starts, so it runs to its Enter at once.
void DrawEditedPath(int x, int y) {
    Label(x, y, "line editor");
    FillBox(C(x), C(y + 10), C(x + 250), C(y + 27), LightEdge);
    DrawFrame(C(x), C(y + 10), C(x + 250), C(y + 27), Black);
    SelectFont(ProgramFontSlot);
    std::string path = "c:\\mods\\";
    LineEditor.EditMaxWidth = 240;
    LineEditor.EditStartX = 1000; // past the end: the cursor starts after the last character
    for (const char c : std::string("SONG.MOD")) {
        PushKey({static_cast<uint8_t>(c), 0});
    }
    PushKey({0, ScanHome});
    PushKey({0, ScanDelete});
    PushKey({'d', 0});
    PushKey({KeyEnter, 0});
    EditLine(C(x + 4), C(y + 12), path, Black);
    const std::string shown = LowerCaseText(path);
    DrawText(C(x + 4), C(y + 32), shown, White);
}

// The dialogs' controls in the program's colours: two sliders in raised frames (the second
// moved after it was made), a radio and a check list spaced 15 rows a line, and the colour row
// of the configuration dialog with colour 12 chosen.
Slider Left, Right;
RadioGroup Source;
CheckGroup Options;
ColourGrid Colours;

void DrawWidgets(int x, int y, int gridX, int gridY) {
    Label(x, y, "sliders  radio and check lists");
    SetSliderColours(DarkEdge, LightEdge, Black, Panel, Panel);
    for (const int left : {x + 5, x + 45}) {
        DrawBevel(C(left - 5), C(y + 16), C(left + 31), C(y + 109), LightEdge, DarkEdge);
    }
    CreateSlider(C(x + 5), C(y + 31), 63, 50, Left);
    CreateSlider(C(x + 45), C(y + 31), 63, 0, Right);
    SetSliderValue(21, Right);

    SelectFont(ProgramFontSlot);
    const uint8_t fontHeight = Graphics.FontHeight;
    Graphics.FontHeight = 15;
    CreateRadioGroup(2, C(x + 90), C(y + 14), "Mic\\Line In", LightEdge, Source);
    CreateCheckGroup(CheckedSet{}.set(1).set(3), C(x + 90), C(y + 60),
                     "Loop MOD\\Allow backward jumps\\Stereo mixing", LightEdge, Options);
    Graphics.FontHeight = fontHeight;

    constexpr std::array<uint8_t, 9> Offered = {4, 5, 7, 8, 9, 10, 11, 12, 14};
    std::copy(Offered.begin(), Offered.end(), GridColourTable.begin() + 2); // cells 2..10
    Label(gridX, gridY - 14, "colour grid");
    CreateColourGrid(9, C(gridX), C(gridY), 11, 1, 20, 25, Black, White, Colours);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: test_card OUTPUT.png\n");
        return 2;
    }
    if (!OpenDisplay(DisplayBackend::Headless, "")) {
        return 1;
    }
    InitGraphics();
    SetGraphicsMode(PlanarMode);
    LoadPalette(DefaultPalette);
    InitSoftCursor();
    SetMouseClock(CardClock);
    InitButtons();
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SetButtonCaptionColour(12);
    SetButtonHighlightColour(11);
    SetButtonFaceColour(4);
    SetButtonLightColour(7);
    SetButtonDarkColour(5);
    SetButtonBorderColour(5);
    SetButtonDefaults(1, 1, ProgramFontSlot);

    FillBox(0, 0, 639, 479, Panel);
    SelectFont(ProgramFontSlot);
    DrawText(10, 4, "Corvantinelle test card", Black);
    DrawSwatches(10, 22);
    DrawPrimitives(10, 48);
    DrawFonts(10, 118);
    DrawButtons(10, 266);
    DrawEditedPath(10, 362);
    DrawWidgets(300, 352, 20, 440);

    // The pointer, shown once the card is drawn, goes to the "Play" button and holds it down:
    // the press hook draws it sunken under the arrow.
    ShowMouse();
    const int16_t pointX = C(Pressed.X1 + 30);
    const int16_t pointY = C(Pressed.Y1 + 12);
    MouseDriverMoveTo(pointX, pointY);
    MouseDriverButton(MouseLeftButton, true);
    PlatformPump();

    const bool written = WriteScreenshotPng(argv[1]);
    MouseDriverButton(MouseLeftButton, false);
    SetMouseClock(nullptr);
    ResetButtons();
    CloseDisplay();
    if (!written) {
        std::fprintf(stderr, "test_card: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
