#include "screens/info_panel.h"

#include "app/program.h"
#include "app/timing_scan.h"
#include "engine/player_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "modules/module.h"
#include "modules/song_position.h"
#include "screens/play_device_dialog.h"
#include "screens/readouts.h"
#include "screens/sample_panel.h"
#include "screens/screen_state.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// Lines of the read-outs, and the byte columns their fields start at.
constexpr int FreqLine = 204;
constexpr int SeqLine = 236;
constexpr int PatternLine = 252;
constexpr int NoteLine = 268;
constexpr int TimeLine = 284;

constexpr int FreqColumn = 9;
// The PlayDevice window shows the frequency in a box of its own.
constexpr int DialogFreqColumn = 32;
constexpr int DialogFreqLine = 681;

// Two-digit fields: the current value, a slash, the last or highest value.
constexpr int CurrentColumn = 9;
constexpr int SlashColumn = 11;
constexpr int HighestColumn = 12;
// The Seq read-out's cells start further left, to make room for three-digit fields.
constexpr int SeqFrameColumn = 7;
// Three-digit Seq fields, for songs of more than 100 positions.
constexpr int LongSeqIndexColumn = 7;
constexpr int LongSeqSlashColumn = 10;
constexpr int LongSeqLastColumn = 11;
constexpr int LongSeqFrom = 100; // a last position from which the fields take three digits

constexpr int ElapsedMinutesColumn = 2, ElapsedSecondsColumn = 5;
constexpr int TotalMinutesColumn = 8, TotalSecondsColumn = 11;

constexpr int SecondsPerMinute = 60;

struct ReadoutText {
    int Column;
    int Line;
    std::string_view Text;
    uint8_t Layers;
};

// Pattern and Note show "88/88" (the Note's highest row always 63).
constexpr std::array<ReadoutText, 6> Ghosts = {{
    {FreqColumn, FreqLine, "88888", GhostLayer},
    {CurrentColumn, PatternLine, "88;88", GhostLayer},
    {SlashColumn, PatternLine, ":", LitLayers},
    {CurrentColumn, NoteLine, "88;88", GhostLayer},
    {SlashColumn, NoteLine, ":", LitLayers},
    {HighestColumn, NoteLine, "63", ValueLayer},
}};

constexpr std::array<ReadoutText, 3> ShortSeqFrame = {{
    {SeqFrameColumn, SeqLine, ";;88;88", GhostLayer},
    {SeqFrameColumn, SeqLine, ";;", LitLayers},
    {SlashColumn, SeqLine, ":", LitLayers},
}};

constexpr std::array<ReadoutText, 2> LongSeqFrame = {{
    {SeqFrameColumn, SeqLine, "888;888", GhostLayer},
    {LongSeqSlashColumn, SeqLine, ":", LitLayers},
}};

// "mm:ss/mm:ss" between two colons; the lit eights are the time's digits until they are
// written.
constexpr std::array<ReadoutText, 3> TimeFrame = {{
    {2, TimeLine, ";;;;;", ValueAndLook},
    {2, TimeLine, "88;88;88;88", GhostLayer},
    {4, TimeLine, "<88:88<", LitLayers},
}};

constexpr int16_t FileNameLeft = 16, FileNameTop = 188, FileNameRight = 112, FileNameBottom = 204;
constexpr uint8_t FileNameFont = 3;
constexpr uint8_t FileNameColour = 4;
constexpr size_t FileNameCells = 12; // what the box holds in the 8-pixel font

constexpr int16_t TitleLeft = 72, TitleTop = 497;
constexpr int16_t TitleAreaTop = 493, TitleAreaRight = 400, TitleAreaBottom = 512;
constexpr uint8_t TitleColour = 10;
constexpr uint8_t TextFont = 4;

constexpr int16_t DeviceLeft = 16, DeviceTop = 222, DeviceRight = 112, DeviceBottom = 236;
constexpr uint8_t DeviceColour = 4;
constexpr uint8_t PanelBlack = 0;
constexpr uint8_t PanelBackground = 4;

// By PlayDevice; Adlib and SB + DAC on LPT have no name here and leave the box black.
constexpr std::array<std::string_view, 11> DeviceNames = {
    "SB",
    "SB 2.0",
    "SB Pro",
    "SB 16 Mono",
    "SB 16 Stereo",
    "LPT DAC Mono",
    "LPT DAC St",
    "Stereo in One",
    "PC Speaker",
    "",
    "",
};

template <size_t N> void WriteAll(const std::array<ReadoutText, N>& texts) {
    for (const ReadoutText& text : texts) {
        WriteReadout(text.Column, text.Line, text.Text, text.Layers);
    }
}

void WriteMinutesAndSeconds(uint32_t ticks, int minutesColumn, int secondsColumn) {
    const uint32_t seconds = ticks / TicksPerSecond;
    WriteReadout(minutesColumn, TimeLine, TwoDigitField(seconds / SecondsPerMinute), ValueLayer);
    WriteReadout(secondsColumn, TimeLine, SecondsField(seconds % SecondsPerMinute), ValueLayer);
}

bool LongSeq(uint8_t songLength) {
    return std::max<int>(songLength, 1) - 1 >= LongSeqFrom;
}

std::string_view SongTitle() {
    const auto& title = LoadedModule.Title;
    const auto length = std::find(title.begin(), title.end(), 0) - title.begin();
    return {reinterpret_cast<const char*>(title.data()), static_cast<size_t>(length)};
}

void WriteLook(bool playing) {
    WriteReadout(FreqColumn, FreqLine, playing ? "88888" : ";;;;;", LookLayer);
}

void ChangeLook(bool playing) {
    if (Screen.PlayingLook == playing) {
        return;
    }
    Screen.PlayingLook = playing;
    HideMouse();
    WriteLook(playing);
    ShowMouse();
}

} // namespace

void DrawReadoutGhosts() {
    WriteAll(Ghosts);
}

void DrawInfoStatic() {
    FillBox(FileNameLeft, FileNameTop, FileNameRight, FileNameBottom, PanelBlack);
    // Linux names may be longer than the box; the rest is cut rather than drawn over the
    // panels beside it.
    DrawTextInFont(FileNameFont, FileNameLeft, FileNameTop,
                   std::string_view(Program.CurrentFileName).substr(0, FileNameCells),
                   FileNameColour);
    FillBox(TitleLeft, TitleAreaTop, TitleAreaRight, TitleAreaBottom, PanelBackground);
    DrawTextInFont(TextFont, TitleLeft, TitleTop, SongTitle(), TitleColour);
    if (Screen.ActiveDialog == Dialog::None) {
        DrawSampleNames();
    }

    const SongPosition position = SongPositionInfo();
    const int lastPosition = std::max<int>(position.SongLength, 1) - 1;
    const int highestPattern = std::max<int>(position.PatternCount, 1) - 1;
    if (LongSeq(position.SongLength)) {
        WriteAll(LongSeqFrame);
        WriteReadout(LongSeqLastColumn, SeqLine, TwoDigitField(lastPosition), ValueLayer);
    } else {
        WriteAll(ShortSeqFrame);
        WriteReadout(HighestColumn, SeqLine, TwoDigitField(lastPosition), ValueLayer);
    }
    WriteAll(TimeFrame);
    WriteReadout(HighestColumn, PatternLine, TwoDigitField(highestPattern), ValueLayer);
    // The scan marks a song that ends in a jump back with a negative total.
    WriteMinutesAndSeconds(static_cast<uint32_t>(std::abs(int64_t{SongTotalTicks()})),
                           TotalMinutesColumn, TotalSecondsColumn);
    // Quirk: the frame just drawn covers the cells of the current position and the elapsed
    // time, so the next frame writes them again even when the row has not moved.
    Screen.LastDrawnRow = NoRowDrawn;
}

void UpdatePositionReadouts() {
    if (Screen.ActiveDialog == Dialog::None) {
        UpdateSampleLeds();
    }
    const SongPosition position = SongPositionInfo();
    if (position.Row == Screen.LastDrawnRow) {
        return;
    }
    Screen.LastDrawnRow = position.Row;
    if (LongSeq(position.SongLength)) {
        // Quirk: the index fills all three cells, so an index that falls below 100 leaves no
        // stale hundreds digit in front of it.
        WriteReadout(LongSeqIndexColumn, SeqLine, ReadoutField(position.OrderPos, 3), ValueLayer);
    } else {
        WriteReadout(CurrentColumn, SeqLine, TwoDigitField(position.OrderPos), ValueLayer);
    }
    WriteReadout(CurrentColumn, PatternLine, TwoDigitField(position.Pattern), ValueLayer);
    WriteReadout(CurrentColumn, NoteLine, TwoDigitField(position.Row), ValueLayer);
    WriteMinutesAndSeconds(Player.TickCounter, ElapsedMinutesColumn, ElapsedSecondsColumn);
}

void UpdateFrequencyReadout() {
    const uint16_t rate = Player.MixRate;
    if (Screen.BigPsycoMode || rate == Screen.LastShownFrequency) {
        return;
    }
    Screen.LastShownFrequency = rate;
    const std::string field = FrequencyField(rate);
    WriteReadout(FreqColumn, FreqLine, field, ValueLayer);
    if (Screen.ActiveDialog == Dialog::PlayDevice) {
        WriteReadout(DialogFreqColumn, DialogFreqLine, field, ValueLayer);
        FollowRateWithSlider(rate);
    }
}

void SetPlayingLook() {
    ChangeLook(true);
}

void SetIdleLook() {
    ChangeLook(false);
}

void RedrawFrequencyLook() {
    if (Screen.PlayingLook) {
        WriteLook(true);
    }
}

void ShowDeviceName() {
    FillBox(DeviceLeft, DeviceTop, DeviceRight, DeviceBottom, PanelBlack);
    const uint8_t device = Player.Device;
    if (device < DeviceNames.size()) {
        DrawTextInFont(TextFont, DeviceLeft, DeviceTop, DeviceNames[device], DeviceColour);
    }
}
