#include "screens/spectrum_field.h"

#include "gfx/mouse.h"
#include "gfx/plane_writes.h"
#include "gfx/primitives.h"
#include "screens/main_buttons.h"
#include "screens/main_palette.h"
#include "screens/panel_frames.h"
#include "screens/screen_state.h"

#include <array>

namespace {

constexpr std::array<SpectrumLayout, 2> Layouts = {{
    {{1, 390, 51, 410}, {589, 390, 639, 410}},    // mono: at the two sides of the window
    {{295, 380, 345, 400}, {295, 410, 345, 430}}, // stereo: between the two windows
}};

constexpr int16_t FieldTop = 334, FieldBottom = 479;
constexpr uint8_t WindowBevel = 3;

struct Box {
    int16_t X1, X2; // the columns of a window or fill; the rows are the field's
};

constexpr Box MonoWindow = {61, 579};
constexpr std::array<Box, 2> MonoSides = {{{0, 60}, {580, 639}}};
constexpr std::array<Box, 2> StereoWindows = {{{5, 267}, {373, 635}}};
// Quirk: the gap between the two windows ends at x = 372, so the right window keeps the
// outer column of its bevel.
constexpr Box StereoGap = {268, 372};
constexpr std::array<Box, 2> StereoSides = {{{0, 4}, {636, 639}}};

// Level l of a bar (0 at the bottom) is the odd line 475 - 2l, up to level 67 on line 341.
// The unlit grid is planes 1 and 3 (colour 10) up to line 385 and plane 3 alone (colour 8)
// below; the analyser lights a bar by setting plane 0 on its lines.
constexpr int TopLevelLine = 341, BottomLevelLine = 475, LevelStep = 2;
constexpr int LastUpperLine = 385, FirstLowerLine = 387;
constexpr uint8_t UpperGridPlanes = Plane1 | Plane3;
constexpr uint8_t LowerGridPlanes = Plane3;

struct ColumnRun {
    int First, Last; // byte columns
};

constexpr ColumnRun MonoBars = {8, 71};
constexpr std::array<ColumnRun, 2> StereoBars = {{{1, 32}, {47, 78}}};

// A narrow bar lights the middle 6 pixels of its byte; a wide bar the 14 middle pixels of two.
constexpr uint8_t NarrowBar = 0x7E;
constexpr uint8_t WideBarLeft = 0x7F, WideBarRight = 0xFE;

void FillColumns(const Box& box) {
    FillBox(box.X1, FieldTop, box.X2, FieldBottom, BackgroundColour);
}

void DrawWindow(const Box& box) {
    DrawSunkenWindow(box.X1, FieldTop, box.X2, FieldBottom, WindowBevel);
}

void WriteGridColumn(int column, uint8_t bar) {
    WritePlaneBlock({column, column, TopLevelLine, LastUpperLine, LevelStep}, UpperGridPlanes, bar);
    WritePlaneBlock({column, column, FirstLowerLine, BottomLevelLine, LevelStep}, LowerGridPlanes,
                    bar);
}

void WriteGridRun(const ColumnRun& run, bool wide) {
    for (int column = run.First; column <= run.Last; ++column) {
        const bool right = (column - run.First) % 2 == 1;
        WriteGridColumn(column, wide ? (right ? WideBarRight : WideBarLeft) : NarrowBar);
    }
}

void SwitchBarsOff(const ColumnRun& run) {
    WritePlaneBlock({run.First, run.Last, TopLevelLine, BottomLevelLine, LevelStep}, Plane0, 0);
}

void MoveQuitAndHelp(const SpectrumLayout& layout) {
    const ButtonPlace& quit = layout.Quit;
    const ButtonPlace& help = layout.Help;
    MoveButton(MainButtons[QuitButton], quit.X1, quit.Y1, quit.X2, quit.Y2);
    MoveButton(MainButtons[HelpButton], help.X1, help.Y1, help.X2, help.Y2);
}

void DrawMonoField(uint8_t fftMethod) {
    const bool wide = fftMethod != FftMono128To64;
    if (Screen.LastSpectrumLayout == 0 || IsStereoMethod(Screen.LastSpectrumLayout)) {
        for (const Box& side : MonoSides) {
            FillColumns(side);
        }
        MoveQuitAndHelp(SpectrumLayoutOf(fftMethod));
        DrawWindow(MonoWindow);
        WriteGridRun(MonoBars, wide);
    } else {
        WriteGridRun(MonoBars, wide);
        SwitchBarsOff(MonoBars);
    }
}

void DrawStereoField(uint8_t fftMethod) {
    if (!IsStereoMethod(Screen.LastSpectrumLayout)) {
        for (const Box& window : StereoWindows) {
            DrawWindow(window);
        }
        for (const ColumnRun& run : StereoBars) {
            WriteGridRun(run, false);
        }
        FillColumns(StereoGap);
        MoveQuitAndHelp(SpectrumLayoutOf(fftMethod));
        for (const Box& side : StereoSides) {
            FillColumns(side);
        }
    } else {
        for (const ColumnRun& run : StereoBars) {
            SwitchBarsOff(run);
        }
    }
}

} // namespace

const SpectrumLayout& SpectrumLayoutOf(uint8_t fftMethod) {
    return Layouts[IsStereoMethod(fftMethod) ? 1 : 0];
}

void DrawSpectrumField(uint8_t fftMethod) {
    if (Screen.BigPsycoMode) {
        return;
    }
    HideMouse();
    if (IsStereoMethod(fftMethod)) {
        DrawStereoField(fftMethod);
    } else {
        DrawMonoField(fftMethod);
    }
    Screen.LastSpectrumLayout = fftMethod;
    ShowMouse();
}
