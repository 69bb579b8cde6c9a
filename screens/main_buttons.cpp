/*
 * Builds the main screen's buttons into MainButtons, where each button sits in the slot its
 * MainButtonId names. SetMainButtonStyle stores the program's look in the button module.
 * CreateQuitAndHelp places "Quit" and "Help" by the spectrum layout of an FFT method, and
 * CreateMainButtons makes the other nineteen from a fixed table. SetTransportButtonsEnabled later
 * switches five of the transport buttons, depending on whether a module is loaded.
 */
#include "screens/main_buttons.h"

#include "gfx/fonts.h"
#include "modules/sound_blaster_config.h"
#include "screens/spectrum_field.h"

#include <string_view>

// Indexed by MainButtonId, so it has MainButtonCount (21) slots; a table row or a Create call
// writes the slot of its own id.
std::array<Button, MainButtonCount> MainButtons;

namespace {

constexpr uint8_t CaptionColour = 12;
constexpr uint8_t HighlightColour = 11;
constexpr uint8_t FaceColour = 4;
constexpr uint8_t LightColour = 7;
constexpr uint8_t DarkColour = 5;
constexpr uint8_t BorderColour = 5;
constexpr uint8_t DefaultBevel = 1;
constexpr uint8_t DefaultBorder = 1;

constexpr int8_t Enabled = 1;
constexpr int8_t Disabled = 0;

// The transport symbols are characters of the BIOS 8x8 set.
constexpr uint8_t SymbolFont = 1;
constexpr uint8_t SymbolBevel = 1;
constexpr uint8_t SymbolBorder = 1;

// One button of the fixed table: its two corners, its caption, and the state it is created in.
struct ButtonRow {
    MainButtonId Id;
    int16_t X1, Y1, X2, Y2;
    std::string_view Caption;
    int8_t State;
    bool Symbol; // a transport button, captioned in the symbol font
};

// AdcModeButton's state is decided at start-up.
constexpr std::array<ButtonRow, QuitButton> ButtonTable = {{
    {Voice1Button, 53, 140, 113, 156, "Voice 1", Enabled, false},
    {Voice2Button, 213, 140, 273, 156, "Voice 2", Enabled, false},
    {Voice3Button, 373, 140, 433, 156, "Voice 3", Enabled, false},
    {Voice4Button, 533, 140, 593, 156, "Voice 4", Enabled, false},
    {LoadModButton, 435, 652, 525, 677, "Load MOD", Enabled, false},
    {LoadFliButton, 540, 652, 625, 677, "Load FLI", Enabled, false},
    {SbMixerButton, 435, 687, 525, 712, "SB Mixer", Enabled, false},
    {AdcModeButton, 540, 687, 625, 712, "ADC Mode", Disabled, false},
    {PlayDeviceButton, 435, 722, 525, 747, "Play Device", Enabled, false},
    {ConfigButton, 540, 722, 625, 747, "Config", Enabled, false},
    {BigPsycoButton, 435, 757, 525, 782, "Big Psyco", Enabled, false},
    {OsShellButton, 540, 757, 625, 782, "OS Shell", Enabled, false},
    {PlayButton, 430, 535, 497, 575, "\x10", Disabled, true},      // a right triangle
    {PauseButton, 497, 535, 564, 575, "\xB3\xB3", Disabled, true}, // two bars
    {StopButton, 564, 535, 630, 575, "\xDB", Disabled, true},      // a full block
    {PreviousModuleButton, 430, 575, 480, 615, "\xB3\x11\x11", Disabled, true},
    {PreviousPositionButton, 480, 575, 530, 615, "\x11\x11", Disabled, true},
    {NextPositionButton, 530, 575, 580, 615, "\x10\x10", Disabled, true},
    {NextModuleButton, 580, 575, 630, 615, "\x10\x10\xB3", Disabled, true},
}};

// Used only for Quit and Help, which are always created enabled in the default look; only their
// places vary.
void Create(MainButtonId id, const ButtonPlace& place, std::string_view caption) {
    CreateButton(place.X1, place.Y1, place.X2, place.Y2, caption, Enabled, MainButtons[id]);
}

} // namespace

void SetMainButtonStyle() {
    SetButtonCaptionColour(CaptionColour);
    SetButtonHighlightColour(HighlightColour);
    SetButtonFaceColour(FaceColour);
    SetButtonLightColour(LightColour);
    SetButtonDarkColour(DarkColour);
    SetButtonBorderColour(BorderColour);
    SetButtonDefaults(DefaultBevel, DefaultBorder, ProgramFontSlot);
}

void CreateQuitAndHelp(uint8_t fftMethod) {
    const SpectrumLayout& layout = SpectrumLayoutOf(fftMethod);
    Create(QuitButton, layout.Quit, "Quit");
    Create(HelpButton, layout.Help, "Help");
}

// Covers only five of the seven transport buttons; PreviousModuleButton and NextModuleButton are
// left as they are.
void SetTransportButtonsEnabled(bool enabled) {
    constexpr std::array<MainButtonId, 5> Transport = {PlayButton, PauseButton, StopButton,
                                                       PreviousPositionButton, NextPositionButton};
    for (const MainButtonId id : Transport) {
        if (enabled) {
            EnableButton(MainButtons[id]);
        } else {
            DisableButton(MainButtons[id]);
        }
    }
}

void CreateMainButtons() {
    for (const ButtonRow& row : ButtonTable) {
        Button& button = MainButtons[row.Id];
        // Only AdcModeButton departs from its row: with SbConfig.SbPresent set it is created
        // Enabled (1), otherwise it keeps the row's Disabled (0).
        const int8_t state = row.Id == AdcModeButton && SbConfig.SbPresent ? Enabled : row.State;
        // Symbol rows pass font 1 and their own bevel and border explicitly; the other rows pass
        // none of these.
        if (row.Symbol) {
            CreateButtonEx(row.X1, row.Y1, row.X2, row.Y2, row.Caption, state, SymbolFont,
                           SymbolBevel, SymbolBorder, button);
        } else {
            CreateButton(row.X1, row.Y1, row.X2, row.Y2, row.Caption, state, button);
        }
    }
}
