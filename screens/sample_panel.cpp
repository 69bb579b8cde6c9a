#include "screens/sample_panel.h"

#include "engine/player_state.h"
#include "engine/voice.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "modules/module.h"
#include "platform/machine/machine.h"
#include "screens/main_palette.h"
#include "screens/panel_frames.h"
#include "screens/readouts.h"
#include "screens/screen_state.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int16_t PanelLeft = 0, PanelTop = 518, PanelRight = 414, PanelBottom = 805;

constexpr int Rows = 16;
constexpr int RowSpacing = 17;
// Row r (1..16) of a column: its frame spans lines FrameTop + 17r .. FrameBottom + 17r, its LED
// and name start on line TextTop + 17r.
constexpr int FrameTop = 508, FrameBottom = 523, TextTop = 513;
constexpr int FirstLedLine = TextTop + RowSpacing; // the LED of row 1

struct SampleColumn {
    int16_t FrameLeft, FrameRight; // the row frames
    int LedColumn;                 // byte column of the LEDs
    int16_t NameLeft, NameRight;   // the name area, cleared before the name is drawn
    int FirstSample;               // sample number of row 1, counted from 0
    int NamedRows;                 // rows with a sample beside them
};

// The right column lists samples 17..31: its 16th row has no name, and its LED is the
// position that stands for no LED.
constexpr std::array<SampleColumn, 2> Columns = {{
    {4, 200, 1, 20, 194, 0, 16},
    {204, 400, 26, 220, 394, 16, 15},
}};

constexpr uint8_t NameColour = 8;
constexpr uint8_t NameFont = 1;

int RowOffset(int row) {
    return RowSpacing * row;
}

// The name field up to its first zero byte.
std::string_view SampleName(int sample) {
    const auto& name = LoadedModule.Samples[sample].Name;
    const auto* begin = reinterpret_cast<const char*>(name.data());
    const auto length = std::find(name.begin(), name.end(), 0) - name.begin();
    return {begin, static_cast<size_t>(length)};
}

} // namespace

void ClearLowerPanel() {
    FillBox(PanelLeft, PanelTop, PanelRight, PanelBottom, BackgroundColour);
}

void DrawSamplePanel() {
    ClearLowerPanel();
    for (int row = 1; row <= Rows; ++row) {
        for (const SampleColumn& column : Columns) {
            DrawRaisedFrame(column.FrameLeft, static_cast<int16_t>(FrameTop + RowOffset(row)),
                            column.FrameRight, static_cast<int16_t>(FrameBottom + RowOffset(row)),
                            1);
            DrawLedIcon(column.LedColumn, TextTop + RowOffset(row), false);
        }
    }
}

void DrawSampleNames() {
    for (const SampleColumn& column : Columns) {
        for (int row = 1; row <= column.NamedRows; ++row) {
            const auto top = static_cast<int16_t>(TextTop + RowOffset(row));
            FillBox(column.NameLeft, top, column.NameRight, static_cast<int16_t>(top + 8),
                    BackgroundColour);
            DrawTextInFont(NameFont, column.NameLeft, top, SampleName(column.FirstSample + row - 1),
                           NameColour);
        }
    }
}

LedPlace SampleLedPlace(uint8_t index) {
    const SampleColumn& column = Columns[index < Rows ? 0 : 1];
    return {column.LedColumn, FirstLedLine + RowOffset(index % Rows)};
}

void UpdateSampleLeds() {
    for (const uint8_t index : Screen.LedSample) {
        const LedPlace place = SampleLedPlace(index);
        SwitchLed(place.Column, place.Line, false);
    }
    if (!Player.Playing) {
        return;
    }
    // The sequencer changes the voices' samples in the sound interrupt: read them together.
    std::array<uint8_t, VoiceCount> playing{};
    DisableInterrupts();
    for (int voice = 0; voice < VoiceCount; ++voice) {
        playing[voice] = Voices[voice].SampleIndex;
    }
    EnableInterrupts();
    for (int voice = 0; voice < VoiceCount; ++voice) {
        if (Player.VoiceEnabled[voice] && playing[voice] < NoSampleLed) {
            const LedPlace place = SampleLedPlace(playing[voice]);
            SwitchLed(place.Column, place.Line, true);
            Screen.LedSample[voice] = playing[voice];
        }
    }
}
