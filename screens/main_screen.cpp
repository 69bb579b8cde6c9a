#include "screens/main_screen.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_settings.h"
#include "visual/vu_meters.h"

#include "app/settings.h"
#include "engine/player_state.h"
#include "gfx/circles.h"
#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/plane_writes.h"
#include "gfx/pointer.h"
#include "gfx/program_font.h"
#include "gfx/text.h"
#include "gfx/view_window.h"
#include "platform/dos/video_memory.h"
#include "screens/dialog_protocol.h"
#include "screens/fades.h"
#include "screens/info_panel.h"
#include "screens/labelled_slider.h"
#include "screens/main_buttons.h"
#include "screens/main_palette.h"
#include "screens/panel_frames.h"
#include "screens/sample_panel.h"
#include "screens/screen_state.h"
#include "screens/spectrum_field.h"
#include "screens/title_logo.h"
#include "screens/voice_leds.h"
#include "widgets/buttons.h"
#include "widgets/colour_grid.h"
#include "widgets/slider.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The dialogs' sliders in the panel's colours.
constexpr uint8_t SliderDark = 5;
constexpr uint8_t SliderLight = 7;
constexpr uint8_t SliderGroove = 0;
constexpr uint8_t SliderBackground = 4;
constexpr uint8_t SliderKnobFace = 4;

enum class Element : uint8_t {
    SunkenWindow, // black window sunk into the panel
    RaisedFrame,  // frame raised from the panel, inside untouched
    VoiceLeds,    // an LED in a raised 1-pixel frame per repeat, lit when its voice is audible
    Disc,         // a filled disc of one colour
    Label,        // text in the program's font
    TitleLogo,    // the logo picture
};

// One row of the screen's geometry. Rectangles are two inclusive corners; a disc is centred on
// (X1, Y1), a label, the logo and the first voice LED's icon have their top-left corner there.
// An element with Repeat > 1 is drawn that many times, StepX further right each time.
struct ScreenElement {
    Element Kind = Element::Label;
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    uint8_t Bevel = 0;
    uint8_t Colour = 0;
    int16_t Radius = 0;
    std::string_view Caption = {};
    int Repeat = 1;
    int16_t StepX = 0;
};

constexpr uint8_t WindowBevel = 3;
constexpr uint8_t BarBevel = 2;
constexpr uint8_t LedFrameBevel = 1;
constexpr uint8_t LabelColour = 7;
constexpr uint8_t CaptionColour = 12;
constexpr int16_t LampRadius = 20;

// The panel edge around each LED icon: 3 pixels left of it to 11 right, 4 above to 10 below.
constexpr int16_t LedFrameLeft = 3, LedFrameRight = 11, LedFrameAbove = 4, LedFrameBelow = 10;

// Everything of the main screen that does not change, in the order it is listed and drawn. The
// buttons, the read-outs, the spectrum field and the lower-left panel have drawing of their own.
constexpr std::array<ScreenElement, 20> MainScreenGeometry = {{
    // The four voice scopes and the LEDs beside their Voice buttons.
    {.Kind = Element::SunkenWindow,
     .X1 = 4,
     .Y1 = 0,
     .X2 = 156,
     .Y2 = 136,
     .Bevel = WindowBevel,
     .Repeat = 4,
     .StepX = 160},
    {.Kind = Element::VoiceLeds,
     .X1 = VoiceLedX,
     .Y1 = VoiceLedLine,
     .Repeat = ScreenVoices,
     .StepX = VoiceLedSpacing},
    // The big scope, the left and right VU meters, and the lights with their three lamps.
    {.Kind = Element::SunkenWindow,
     .X1 = 188,
     .Y1 = 166,
     .X2 = 451,
     .Y2 = 302,
     .Bevel = WindowBevel},
    {.Kind = Element::SunkenWindow,
     .X1 = 144,
     .Y1 = 226,
     .X2 = 183,
     .Y2 = 302,
     .Bevel = WindowBevel},
    {.Kind = Element::SunkenWindow,
     .X1 = 456,
     .Y1 = 226,
     .X2 = 495,
     .Y2 = 302,
     .Bevel = WindowBevel},
    {.Kind = Element::SunkenWindow,
     .X1 = 522,
     .Y1 = 183,
     .X2 = 629,
     .Y2 = 304,
     .Bevel = WindowBevel},
    {.Kind = Element::Disc, .X1 = 552, .Y1 = 223, .Colour = 6, .Radius = LampRadius},
    {.Kind = Element::Disc, .X1 = 598, .Y1 = 223, .Colour = 2, .Radius = LampRadius},
    {.Kind = Element::Disc, .X1 = 575, .Y1 = 263, .Colour = 3, .Radius = LampRadius},
    // The InfoPanel and the labels of its read-outs.
    {.Kind = Element::SunkenWindow,
     .X1 = 10,
     .Y1 = 183,
     .X2 = 117,
     .Y2 = 304,
     .Bevel = WindowBevel},
    {.Kind = Element::Label, .X1 = 16, .Y1 = 206, .Colour = LabelColour, .Caption = "Freq:"},
    {.Kind = Element::Label, .X1 = 16, .Y1 = 238, .Colour = LabelColour, .Caption = "Seq:"},
    {.Kind = Element::Label, .X1 = 16, .Y1 = 254, .Colour = LabelColour, .Caption = "Pattern:"},
    {.Kind = Element::Label, .X1 = 16, .Y1 = 270, .Colour = LabelColour, .Caption = "Note:"},
    {.Kind = Element::TitleLogo, .X1 = 208, .Y1 = 307},
    // The title bar with its label, the right upper bar, the transport and the menu panel.
    {.Kind = Element::RaisedFrame, .X1 = 0, .Y1 = 490, .X2 = 404, .Y2 = 515, .Bevel = BarBevel},
    {.Kind = Element::Label, .X1 = 8, .Y1 = 497, .Colour = CaptionColour, .Caption = "Mod title:"},
    {.Kind = Element::RaisedFrame, .X1 = 420, .Y1 = 490, .X2 = 639, .Y2 = 515, .Bevel = BarBevel},
    {.Kind = Element::RaisedFrame,
     .X1 = 420,
     .Y1 = 525,
     .X2 = 639,
     .Y2 = 626,
     .Bevel = WindowBevel},
    {.Kind = Element::RaisedFrame,
     .X1 = 420,
     .Y1 = 636,
     .X2 = 639,
     .Y2 = 800,
     .Bevel = WindowBevel},
}};

// The meters' unlit columns, lit from below by the VU meters in plane 0: colour 10 on the top
// lines, colour 8 below.
constexpr std::array<int, 4> MeterColumns = {19, 21, 58, 60};
constexpr int MeterTop = 233, MeterLastUpper = 253, MeterBottom = 295;

// Inside the four voice scopes and the big one, where their traces are drawn in plane 0.
constexpr std::array<ByteBlock, 5> ScopeTraceAreas = {{
    {1, 18, 4, 131},
    {21, 38, 4, 131},
    {41, 58, 4, 131},
    {61, 78, 4, 131},
    {24, 55, 170, 297},
}};

// The logo stores planes 0, 1 and 3.
constexpr std::array<uint8_t, 3> LogoPlanes = {Plane0, Plane1, Plane3};

void DrawTitleLogo(int16_t x, int16_t y) {
    for (size_t plane = 0; plane < LogoPlanes.size(); ++plane) {
        for (int line = 0; line < TitleLogoLines; ++line) {
            for (int column = 0; column < TitleLogoRowBytes; ++column) {
                WritePlaneBytes(
                    PlaneOffset(x + 8 * column, y + line), LogoPlanes[plane],
                    TitleLogo[plane * TitleLogoPlaneBytes + line * TitleLogoRowBytes + column]);
            }
        }
    }
}

void DrawElement(const ScreenElement& element, int repeat) {
    const auto x1 = static_cast<int16_t>(element.X1 + repeat * element.StepX);
    const auto x2 = static_cast<int16_t>(element.X2 + repeat * element.StepX);
    const int16_t y1 = element.Y1, y2 = element.Y2;
    switch (element.Kind) {
    case Element::SunkenWindow:
        DrawSunkenWindow(x1, y1, x2, y2, element.Bevel);
        break;
    case Element::RaisedFrame:
        DrawRaisedFrame(x1, y1, x2, y2, element.Bevel);
        break;
    case Element::VoiceLeds:
        DrawRaisedFrame(static_cast<int16_t>(x1 - LedFrameLeft),
                        static_cast<int16_t>(y1 - LedFrameAbove),
                        static_cast<int16_t>(x1 + LedFrameRight),
                        static_cast<int16_t>(y1 + LedFrameBelow), LedFrameBevel);
        SetVoiceLed(VoiceLedColumn(repeat), ScreenVoiceEnabled(repeat));
        break;
    case Element::Disc:
        FillCircle(x1, y1, element.Radius, element.Colour);
        break;
    case Element::Label:
        DrawTextInFont(ProgramFontSlot, x1, y1, element.Caption, element.Colour);
        break;
    case Element::TitleLogo:
        DrawTitleLogo(x1, y1);
        break;
    }
}

void DrawMeterGrids() {
    for (const int column : MeterColumns) {
        WritePlaneBlock({column, column, MeterTop, MeterLastUpper}, Plane1 | Plane3, 0xFF);
        WritePlaneBlock({column, column, MeterLastUpper + 1, MeterBottom}, Plane3, 0xFF);
    }
}

} // namespace

void ResetScreenState() {
    ScreenPalette = DefaultPalette;
    Screen = MainScreenState{};
    PositionTicks.fill(0);
}

void StartMainScreen(uint8_t fftMethod) {
    SetGraphicsMode(PlanarMode);
    InitSoftCursor();
    InitButtons();
    RegisterFont(ProgramFontSlot, ProgramFont.data());
    SetMainButtonStyle();
    Screen.ActiveDialog = Dialog::None;
    CreateQuitAndHelp(fftMethod);
    RedrawMainScreen(fftMethod);
    if (!Screen.BigPsycoMode) {
        CreateMainButtons();
        FadeIn(ScreenPalette);
    }
}

void RedrawMainScreen(uint8_t fftMethod) {
    if (Video.Mode != PlanarMode) {
        SetGraphicsMode(PlanarMode);
    }
    SetDisplayStart(ViewTop);
    // The attribute palette is the identity in this adapter; the sixteen colours go black so
    // the build is not seen until the fade in.
    LoadPalette(Palette{});
    DrawMainScreen(fftMethod);
    if (!Screen.BigPsycoMode) {
        ResetVuMeters();
        DrawInfoStatic();
        ShowDeviceName();
    }
    Screen.LastShownFrequency = 0;
    Player.FrameTicks = 0;
}

void InitScreens() {
    // The grid of the Palette page offers the colours a user may change, in this order.
    constexpr std::array<uint8_t, 9> EditableColours = {4, 5, 7, 8, 9, 10, 11, 12, 14};
    std::copy(EditableColours.begin(), EditableColours.end(), GridColourTable.begin() + 2);
    SetSliderColours(SliderDark, SliderLight, SliderGroove, SliderBackground, SliderKnobFace);
    SliderRange = DefaultSliderRange;
}

void RebuildMainScreen() {
    RedrawMainScreen(SpectrumSettings.FftMethod);
    RedrawAllButtons();
    FadeIn(ScreenPalette);
}

void DrawMainScreen(uint8_t fftMethod) {
    ResetVgaWriteState();
    FillMainScreen(BackgroundColour);
    for (const ScreenElement& element : MainScreenGeometry) {
        for (int repeat = 0; repeat < element.Repeat; ++repeat) {
            DrawElement(element, repeat);
        }
    }
    DrawReadoutGhosts();
    Screen.LastSpectrumLayout = 0;
    ResetSpectrumState();
    DrawSpectrumField(fftMethod);
    DrawMeterGrids();
    RedrawFrequencyLook();
    SetMouseRangeRec(PointerLimits);
    SetMouseRatio(PointerMickeysPer8Pixels, PointerMickeysPer8Pixels);
    if (Screen.ActiveDialog == Dialog::None) {
        DrawSamplePanel();
    } else {
        RedrawActiveDialogWindow();
    }
}

void ToggleVuMeters() {
    DisplayOptions.VuSwitch = DisplayOptions.VuSwitch != 0 ? 0 : 1;
    if (DisplayOptions.VuSwitch == 0) {
        ResetVuMeters();
    }
}

void ClearScopeTraces() {
    for (const ByteBlock& area : ScopeTraceAreas) {
        WritePlaneBlock(area, Plane0, 0);
    }
}
