/*
 * Draws and polls the four pages of the configuration dialog: palette, spectrum, lights and
 * miscellaneous options. A table indexed by ConfigDialog.ConfigPage pairs each page's draw routine
 * with its handler. DrawConfigPage clears the page area and creates that page's widgets, which
 * live in this file's static variables; HandleConfigPage polls those same widgets on every pass,
 * so a page must be drawn before it is handled and be redrawn when the page changes. Handlers
 * write widget values straight into shared settings: ScreenPalette and the DAC, SpectrumSettings,
 * ColourEffectSettings, Player and DisplayOptions.
 */
#include "screens/config_pages.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "app/settings.h"
#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/video_memory.h"
#include "platform/machine/machine.h"
#include "screens/labelled_slider.h"
#include "screens/main_palette.h"
#include "screens/panel_frames.h"
#include "screens/spectrum_field.h"
#include "visual/band_levels.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_settings.h"
#include "widgets/colour_grid.h"
#include "widgets/option_list.h"

ConfigDialogState ConfigDialog;

namespace {

// The page area's inside, filled before each page is drawn.
constexpr int16_t AreaX1 = 122, AreaY1 = 557, AreaX2 = 388, AreaY2 = 759;
constexpr uint8_t AreaColour = 4;
constexpr uint8_t CaptionColour = 12;
constexpr uint8_t ListBackground = 7;
constexpr uint8_t FrameBevel = 1;

struct PageText {
    // A caption drawn in CaptionColour at its top-left corner.
    int16_t X, Y;
    std::string_view Text;
};

struct SliderPlace {
    int16_t X, Y;
    std::string_view Label;
};

void DrawPageTexts(std::span<const PageText> texts) {
    for (const PageText& text : texts) {
        DrawText(text.X, text.Y, text.Text, CaptionColour);
    }
}

void MakeSlider(Slider& slider, const SliderPlace& place, int value) {
    // The value is narrowed to int16_t; every caller passes a small count of slider steps.
    CreateLabelledSlider(slider, place.X, place.Y, place.Label, static_cast<int16_t>(value));
}

// Palette: red, green and blue of the chosen colour over the grid of the colours a user may
// change.
constexpr std::array<SliderPlace, 3> ComponentSliderPlaces = {{
    {140, 675, "Red"},
    {240, 675, "Grn."},
    {340, 675, "Blue"},
}};
constexpr int16_t GridFrameX1 = 135, GridFrameY1 = 575, GridFrameX2 = 371, GridFrameY2 = 624;
struct GridPlacement {
    int16_t X = 143, Y = 587;
    // Eleven columns by one row give eleven cells, whose colours come from GridColourTable.
    uint8_t Columns = 11, Rows = 1;
    uint8_t CellWidth = 20, CellHeight = 25;
    uint8_t FrameColour = 0, SelectionColour = 15;
};
constexpr GridPlacement PaletteGridPlace;
// Colours 13 and 15 stand in for 12 and 14 where the screen needs a second index of the same
// colour, so they follow them.
struct FollowingColour {
    uint8_t Leader, Follower;
};
// Editing 12 also writes 13, and editing 14 also writes 15; the followers are never edited by
// themselves.
constexpr std::array<FollowingColour, 2> FollowingColours = {{{12, 13}, {14, 15}}};

std::array<Slider, 3> ComponentSliders;
ColourGrid PaletteGrid;

uint8_t Component(uint8_t colour, int component) {
    // Three bytes per colour in the order red, green, blue: the green of colour 5 is
    // ScreenPalette[16].
    return ScreenPalette[colour * 3 + component];
}

void StoreColour(uint8_t colour, const std::array<uint8_t, 3>& rgb) {
    // The stored palette and the DAC are written together, so the palette kept for later fades
    // matches what is on screen.
    std::copy(rgb.begin(), rgb.end(), ScreenPalette.begin() + colour * 3);
    SetDacColour(colour, {rgb[0], rgb[1], rgb[2]});
}

void DrawPalettePage() {
    for (int i = 0; i < 3; ++i) {
        MakeSlider(ComponentSliders[i], ComponentSliderPlaces[i],
                   Component(ConfigDialog.SelectedColour, i));
    }
    DrawRaisedFrame(GridFrameX1, GridFrameY1, GridFrameX2, GridFrameY2, FrameBevel);
    const GridPlacement& g = PaletteGridPlace;
    // The grid opens with the cell of the colour already chosen, found by ColourCellOf.
    CreateColourGrid(ColourCellOf(ConfigDialog.SelectedColour), g.X, g.Y, g.Columns, g.Rows,
                     g.CellWidth, g.CellHeight, g.FrameColour, g.SelectionColour, PaletteGrid);
}

void HandlePalettePage() {
    // A new choice moves the sliders to that colour's components and returns without storing, so
    // the old sliders' values are never written into the newly chosen colour.
    if (PollColourGrid(PaletteGrid) && GridColour(PaletteGrid) != ConfigDialog.SelectedColour) {
        ConfigDialog.SelectedColour = GridColour(PaletteGrid);
        HideMouse();
        for (int i = 0; i < 3; ++i) {
            SetSliderValue(Component(ConfigDialog.SelectedColour, i), ComponentSliders[i]);
        }
        ShowMouse();
        return;
    }
    std::array<uint8_t, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        PollSlider(ComponentSliders[i]);
        rgb[i] = static_cast<uint8_t>(SliderValue(ComponentSliders[i]));
    }
    // Stored on every pass, moved or not: the colour on screen is always what the sliders show.
    StoreColour(ConfigDialog.SelectedColour, rgb);
    // Follower colours take the same components as their leader.
    for (const FollowingColour& pair : FollowingColours) {
        if (ConfigDialog.SelectedColour == pair.Leader) {
            StoreColour(pair.Follower, rgb);
        }
    }
}

// Spectrum: the FFT method, the bars' speeds and the scale.
constexpr std::array<PageText, 3> SpectrumTexts = {{
    {175, 562, "Spectrum Analyser options:"},
    {150, 600, "FFT method:"},
    {138, 655, "Bars speed:"},
}};
constexpr int16_t FftListX = 240, FftListY = 585;
// Captions are separated by backslashes.
constexpr std::string_view FftMethodCaptions =
    "Mono, 128-64\\Mono, 64-32\\Mono, 128-32\\Stereo, 64-32\\Stereo, 128-32";
constexpr uint8_t BarSliderRange = 31;
constexpr SliderPlace PeakHoldPlace{135, 705, "Slw."};
constexpr SliderPlace FallGainPlace{195, 705, "Bar"};
constexpr int16_t LogScaleX = 250, LogScaleY = 690;
constexpr std::string_view LogScaleCaption = "Log. scale";
// The Slw. slider counts peak-hold steps of 8 down from 248; the Bar slider fall-gain steps of
// 8 up from 64, the gain stopping at 255.
constexpr int PeakHoldStep = 8, PeakHoldTop = 256;
constexpr int FallGainStep = 8, FallGainBase = 64, FallGainTop = 255;

RadioGroup FftMethodList;
Slider PeakHoldSlider;
Slider FallGainSlider;
CheckGroup LogScaleBox;

CheckedSet CheckedItems(std::initializer_list<uint8_t> switches) {
    // List items are numbered from 1, so index 0 is left unset; any nonzero switch counts as
    // checked.
    CheckedSet checked;
    size_t item = 1;
    for (const uint8_t on : switches) {
        checked[item++] = on != 0;
    }
    return checked;
}

void DrawSpectrumPage() {
    DrawPageTexts(SpectrumTexts);
    // FftMethod is passed to the list and read back unchanged, so it uses the list's own
    // numbering.
    CreateRadioGroup(SpectrumSettings.FftMethod, FftListX, FftListY, FftMethodCaptions,
                     ListBackground, FftMethodList);
    // SliderRange is read when a slider is created, so it is set just for these two and restored
    // before any other slider is made.
    SliderRange = BarSliderRange;
    MakeSlider(PeakHoldSlider, PeakHoldPlace,
               (PeakHoldTop - SpectrumSettings.PeakHoldTime) / PeakHoldStep - 1);
    MakeSlider(FallGainSlider, FallGainPlace,
               SpectrumSettings.BarFallGain / FallGainStep - FallGainBase / FallGainStep);
    SliderRange = DefaultSliderRange;
    CreateCheckGroup(CheckedItems({DisplayOptions.LogScale}), LogScaleX, LogScaleY, LogScaleCaption,
                     ListBackground, LogScaleBox);
}

void HandleSpectrumPage() {
    // One control per pass: the sliders are polled only when neither list changed.
    if (PollRadioGroup(FftMethodList)) {
        SpectrumSettings.FftMethod = RadioSelection(FftMethodList);
        HideMouse();
        DrawSpectrumField(SpectrumSettings.FftMethod);
        ResetSpectrumState();
        ShowMouse();
    } else if (PollCheckGroup(LogScaleBox)) {
        DisplayOptions.LogScale = GetCheckedSet(LogScaleBox)[1] ? 1 : 0;
    } else {
        PollSlider(PeakHoldSlider);
        PollSlider(FallGainSlider);
        // Stored on every pass, as the other pages do: the default hold of 75 becomes the
        // slider's nearest step once the page is used.
        SpectrumSettings.PeakHoldTime =
            static_cast<uint8_t>(PeakHoldTop - (SliderValue(PeakHoldSlider) + 1) * PeakHoldStep);
        SpectrumSettings.BarFallGain = static_cast<uint8_t>(
            std::min(FallGainTop, FallGainBase + FallGainStep * SliderValue(FallGainSlider)));
    }
}

// Psyco: a swatch of each light in its colour, which the lights animate, over its gain.
constexpr std::array<PageText, 1> PsycoTexts = {{{165, 562, "Psichedelic lights calibration:"}}};
struct LightRow {
    int16_t SwatchX;
    uint8_t Colour;
    SliderPlace Place;
    // Points at the calibration field this row reads and writes.
    uint16_t ColourEffectSettingsBlock::* Calibration;
};
constexpr std::array<LightRow, 3> LightRows = {{
    {135, 6, {147, 675, "Low"}, &ColourEffectSettingsBlock::LowCalibration},
    {228, 3, {240, 675, "Mid"}, &ColourEffectSettingsBlock::MidCalibration},
    {323, 2, {335, 675, "High"}, &ColourEffectSettingsBlock::HighCalibration},
}};
constexpr int16_t SwatchFrameY1 = 590, SwatchFrameY2 = 630, SwatchFrameWidth = 50;
constexpr int16_t SwatchInset = 10, SwatchY1 = 600, SwatchY2 = 620;
// Slider value times 1024: a calibration of 5000 shows as 4 and is stored back as 4096 on the
// first pass.
constexpr int CalibrationStep = 1024;

std::array<Slider, 3> LightSliders;

void DrawPsycoPage() {
    DrawPageTexts(PsycoTexts);
    for (size_t i = 0; i < LightRows.size(); ++i) {
        const LightRow& row = LightRows[i];
        const int16_t x = row.SwatchX;
        // For the swatch at x = 135 the frame spans 135 to 185 and 590 to 630, the sunken border
        // 144 to 176 and 599 to 621, and the fill 145 to 175 and 600 to 620.
        DrawRaisedFrame(x, SwatchFrameY1, static_cast<int16_t>(x + SwatchFrameWidth), SwatchFrameY2,
                        FrameBevel);
        DrawSunkenFrame(static_cast<int16_t>(x + SwatchInset - 1), SwatchY1 - 1,
                        static_cast<int16_t>(x + SwatchFrameWidth - SwatchInset + 1), SwatchY2 + 1,
                        FrameBevel);
        FillBox(static_cast<int16_t>(x + SwatchInset), SwatchY1,
                static_cast<int16_t>(x + SwatchFrameWidth - SwatchInset), SwatchY2, row.Colour);
        MakeSlider(LightSliders[i], row.Place,
                   ColourEffectSettings.*row.Calibration / CalibrationStep);
    }
}

// Every slider is stored on every pass, like the other pages.
void HandlePsycoPage() {
    for (size_t i = 0; i < LightRows.size(); ++i) {
        PollSlider(LightSliders[i]);
        ColourEffectSettings.*LightRows[i].Calibration =
            static_cast<uint16_t>(SliderValue(LightSliders[i]) * CalibrationStep);
    }
}

// Misc: the player's options and what a defective module does.
constexpr std::array<PageText, 2> MiscTexts = {{
    {185, 562, "Miscellaneous options:"},
    {140, 665, "Defective MOD loading:"},
}};
// The lists of this page are spaced wider than the font, for easier aim.
constexpr uint8_t MiscItemHeight = 16;
constexpr int16_t OptionsX = 140, OptionsY = 593;
constexpr std::string_view OptionCaptions = "Loop MOD\\Allow backward jumps\\Stereo mixing";
constexpr int16_t PolicyX = 140, PolicyY = 685;
constexpr std::string_view PolicyCaptions = "Skip always\\Load always\\Ask";

CheckGroup PlayerOptionsBox;
RadioGroup PolicyList;

void DrawMiscPage() {
    DrawPageTexts(MiscTexts);
    // The font height is raised only while the two lists are created and restored afterwards, so
    // the rest of the screen keeps its usual spacing.
    const uint8_t fontHeight = Graphics.FontHeight;
    Graphics.FontHeight = MiscItemHeight;
    CreateCheckGroup(
        CheckedItems({Player.LoopSong, Player.AllowBackwardJumps, Player.StereoMixing.load()}),
        OptionsX, OptionsY, OptionCaptions, ListBackground, PlayerOptionsBox);
    // DefectiveModPolicy counts from 0 and the list from 1, hence the +1 here and the -1 when the
    // choice is read back.
    CreateRadioGroup(static_cast<uint8_t>(uint8_t(DisplayOptions.DefectiveModPolicy) + 1), PolicyX,
                     PolicyY, PolicyCaptions, ListBackground, PolicyList);
    Graphics.FontHeight = fontHeight;
}

void HandleMiscPage() {
    if (PollCheckGroup(PlayerOptionsBox)) {
        const CheckedSet checked = GetCheckedSet(PlayerOptionsBox);
        // The sequencer reads these in the sound interrupt: they change with the CPU held.
        DisableInterrupts();
        Player.LoopSong = checked[1] ? 1 : 0;
        Player.AllowBackwardJumps = checked[2] ? 1 : 0;
        EnableInterrupts();
        Player.StereoMixing = checked[3] ? 1 : 0;
    } else if (PollRadioGroup(PolicyList)) {
        DisplayOptions.DefectiveModPolicy = DefectiveModChoice(RadioSelection(PolicyList) - 1);
    }
}

struct PageRoutines {
    void (*Draw)();
    void (*Handle)();
};

// In ConfigPageId order.
constexpr std::array<PageRoutines, ConfigPageCount> Pages = {{
    {DrawPalettePage, HandlePalettePage},
    {DrawSpectrumPage, HandleSpectrumPage},
    {DrawPsycoPage, HandlePsycoPage},
    {DrawMiscPage, HandleMiscPage},
}};

const PageRoutines& ShownPage() {
    // The modulo wraps an out-of-range page number by the table's size, so it always lands on one
    // of the table's rows.
    return Pages[size_t(ConfigDialog.ConfigPage) % Pages.size()];
}

} // namespace

uint8_t ColourCellOf(uint8_t colour) {
    // Searches the grid's cells for the colour and returns its cell; a colour not in the table is
    // returned unchanged as the cell number.
    const int cells = PaletteGridPlace.Columns * PaletteGridPlace.Rows;
    for (int cell = 0; cell < cells; ++cell) {
        if (GridColourTable[cell] == colour) {
            return static_cast<uint8_t>(cell);
        }
    }
    return colour;
}

void DrawConfigPage() {
    // Clearing the area first wipes the previous page's widgets and captions before the new page
    // is drawn.
    FillBox(AreaX1, AreaY1, AreaX2, AreaY2, AreaColour);
    ShownPage().Draw();
}

void HandleConfigPage() {
    ShownPage().Handle();
}
