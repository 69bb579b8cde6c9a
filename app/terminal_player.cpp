#include "app/terminal_player.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/options.h"
#include "app/play_list.h"
#include "app/program.h"
#include "app/terminal_keys.h"
#include "app/timing_scan.h"
#include "engine/mix_rate.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "modules/song_position.h"
#include "platform/host/display.h"
#include "platform/host/terminal.h"
#include "platform/host/utf8_text.h"
#include "screens/button_dispatch.h"
#include "screens/voice_leds.h"

namespace {

// The status line is redrawn every this many passes of the loop (about four times a second).
constexpr int PassMilliseconds = 50;
constexpr int PassesPerRedraw = 5;
// A tick of the song is two hundredths of a second.
constexpr int32_t TicksPerSecond = 50;
// Up to this many bytes of typed keys are taken in one pass.
constexpr size_t KeyBufferSize = 64;

// "M:SS" of a tick count.
std::string MinutesAndSeconds(int64_t ticks) {
    const int64_t seconds = ticks / TicksPerSecond;
    char text[24];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

// The voices in the window's screen order, a digit for each one heard and '-' for each one
// switched off.
std::string VoiceMarks() {
    std::string marks;
    for (int voice = 0; voice < ScreenVoices; ++voice) {
        marks += ScreenVoiceEnabled(voice) ? char('1' + voice) : '-';
    }
    return marks;
}

// Pauses what plays, or resumes what was paused, as the window's pause button does.
void TogglePause() {
    if (Player.Playing) {
        Dispatch.Paused = true;
        StopPlayback();
    } else if (Dispatch.Paused) {
        ResumePlayback();
        Dispatch.Paused = false;
    }
}

// Whether the terminal shows the status line (standard input is a terminal in key mode).
bool StatusLineShown = false;

// A line of its own. Over the status line, that is cleared first, and drawn again below it on
// its next redraw.
void ReportSkipped(uint16_t entry) {
    std::fprintf(stderr, "%scorvantinelle: %s: the module does not load; skipped\n",
                 StatusLineShown ? "\r\x1b[K" : "", PlayList.PlayListNames[entry - 1].c_str());
}

// The list moves from entry `from` to where it stands now, trying the entries between, which
// did not load; so did the one it stands on when its load failed.
void ReportSkippedEntries(uint16_t from) {
    const uint16_t to = PlayList.PlayListIndex;
    for (uint16_t entry = std::min(from, to) + 1; entry < std::max(from, to); ++entry) {
        ReportSkipped(entry);
    }
    if (Program.LoadFailed && to != from) {
        ReportSkipped(to);
    }
}

// Moves through the play list and tells which modules were skipped on the way.
void MoveThroughList(void (*move)()) {
    const uint16_t from = PlayList.PlayListIndex;
    Dispatch.Paused = false;
    move();
    ReportSkippedEntries(from);
}

void Perform(TerminalAction action) {
    switch (action) {
    case TerminalAction::None:
        break;
    case TerminalAction::Pause:
        TogglePause();
        break;
    case TerminalAction::NextModule:
        MoveThroughList(NextModule);
        break;
    case TerminalAction::PreviousModule:
        MoveThroughList(PreviousModule);
        break;
    case TerminalAction::NextPosition:
        GoToNextPosition();
        break;
    case TerminalAction::PreviousPosition:
        GoToPreviousPosition();
        break;
    case TerminalAction::ScreenVoice1:
    case TerminalAction::ScreenVoice2:
    case TerminalAction::ScreenVoice3:
    case TerminalAction::ScreenVoice4:
        ToggleScreenVoice(int(action) - int(TerminalAction::ScreenVoice1));
        break;
    case TerminalAction::RaiseRate:
        RaiseMixRateKey();
        break;
    case TerminalAction::LowerRate:
        LowerMixRateKey();
        break;
    case TerminalAction::Quit:
        Program.QuitRequested = true;
        break;
    }
}

void HandleTerminalKeys(std::string_view bytes) {
    while (!bytes.empty() && !Program.QuitRequested) {
        const DecodedKey key = DecodeTerminalKey(bytes);
        Perform(key.Action);
        bytes.remove_prefix(key.Length);
    }
}

// The status line for what plays now, without line control characters, such as
// "demo.mod  pos 03/09 pat 04 row 17  0:42/3:05  PC Speaker 18078 Hz  voices 1234".
std::string TerminalStatusLine() {
    if (!Program.ModuleLoaded) {
        return "no module";
    }
    const SongPosition position = SongPositionInfo();
    const auto device = PlayDevice(Player.Device.load());
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "  pos %02u/%02u pat %02u row %02u  ",
                  unsigned{position.OrderPos}, unsigned{position.SongLength},
                  unsigned{position.Pattern}, unsigned{position.Row});
    std::string line = Program.CurrentFileName + numbers;
    line += MinutesAndSeconds(Player.TickCounter.load()) + "/" +
            MinutesAndSeconds(std::abs(int64_t{SongTotalTicks()}));
    line += "  " + std::string(PlayDeviceName(device)) + " " +
            std::to_string(Player.MixRate.load()) + " Hz  voices " + VoiceMarks();
    if (Dispatch.Paused) {
        line += "  paused";
    }
    return line;
}

// Carriage return, the line, and the rest of the terminal line cleared. The line is cut to
// the terminal's width, short of its last column: a line that wrapped would not be rewritten
// in place. A module's name may hold characters of several bytes; the cut counts characters.
void DrawStatusLine() {
    const std::string line = TerminalStatusLine();
    std::string_view shown = line;
    if (const uint16_t columns = TerminalColumns(); columns > 0) {
        shown = platform::Utf8Prefix(line, columns - 1u);
    }
    std::fprintf(stderr, "\r%.*s\x1b[K", static_cast<int>(shown.size()), shown.data());
    std::fflush(stderr);
}

// Nothing plays and nothing waits to resume: the last module has ended, or none loaded.
bool PlayListDone() {
    return !Player.Playing && !Dispatch.Paused;
}

} // namespace

void RunTerminalPlayer() {
    StatusLineShown = EnterKeyMode();
    std::array<uint8_t, KeyBufferSize> keys{};
    int passes = 0;
    // What start-up skipped on its way to the first module.
    ReportSkippedEntries(0);
    while (!Program.QuitRequested && !QuitSignalled() && !PlayListDone()) {
        const size_t got = WaitAndReadKeys(PassMilliseconds, keys.data(), keys.size());
        HandleTerminalKeys(std::string_view(reinterpret_cast<const char*>(keys.data()), got));
        // The song has ended: the next module of the play list.
        if (!Program.QuitRequested && Player.Playing && Player.SongEnded) {
            MoveThroughList(NextModule);
        }
        if (StatusLineShown && ++passes % PassesPerRedraw == 0) {
            DrawStatusLine();
        }
    }
    if (StatusLineShown) {
        DrawStatusLine();
        std::fputc('\n', stderr);
        RestoreTerminalModes();
    }
}
