#include "app/state_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/options.h"
#include "app/play_list.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/timing_scan.h"
#include "engine/player_state.h"
#include "gfx/view_window.h"
#include "modules/adc_capture.h"
#include "modules/module.h"
#include "modules/sb_pro_mixer.h"
#include "modules/song_position.h"
#include "platform/dos/code_page_437.h"
#include "screens/button_dispatch.h"
#include "screens/screen_state.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"

namespace {

// A JSON string: quotes, backslashes and control characters escaped; the text is UTF-8.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The module's title as the title bar shows it: up to its first zero byte, code page 437.
std::string Title() {
    const auto& bytes = LoadedModule.Title;
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) {
        ++length;
    }
    return Cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
}

// The spectrum bar of the current FFT method that stands highest now (the first of equals).
int HighestBar() {
    const uint8_t bars = FftLayouts[SpectrumSettings.FftMethod - 1].Bars;
    const auto highest = std::max_element(BarHeights.begin(), BarHeights.begin() + bars);
    return int(highest - BarHeights.begin());
}

const char* Flag(bool on) {
    return on ? "true" : "false";
}

} // namespace

std::string ProgramStateJson() {
    const SongPosition position = SongPositionInfo();
    const auto device = PlayDevice(Player.Device.load());
    std::string json = "{\"module\":" + Quoted(Program.ModuleLoaded ? Program.CurrentFileName : "");
    json += ",\"title\":" + Quoted(Program.ModuleLoaded ? Title() : "");
    json += std::string(",\"playing\":") + Flag(Player.Playing != 0);
    json += std::string(",\"song_ended\":") + Flag(Player.SongEnded != 0);
    json += std::string(",\"paused\":") + Flag(Dispatch.Paused);
    json += ",\"playlist_index\":" + std::to_string(PlayList.PlayListIndex);
    json += ",\"playlist_count\":" + std::to_string(PlayList.PlayListCount);
    json += ",\"order\":" + std::to_string(position.OrderPos);
    json += ",\"song_length\":" + std::to_string(position.SongLength);
    json += ",\"pattern\":" + std::to_string(position.Pattern);
    json += ",\"row\":" + std::to_string(position.Row);
    json += ",\"elapsed_ticks\":" + std::to_string(Player.TickCounter.load());
    json += ",\"total_ticks\":" +
            std::to_string(Program.ModuleLoaded ? std::abs(int64_t{SongTotalTicks()}) : 0);
    json += ",\"device\":" + std::to_string(int{device});
    json += ",\"device_name\":" + Quoted(PlayDeviceName(device));
    json += ",\"rate\":" + std::to_string(Player.MixRate.load());
    json += ",\"voices\":[";
    for (size_t v = 0; v < Player.VoiceEnabled.size(); ++v) {
        json += (v == 0 ? "" : ",") + std::to_string(Player.VoiceEnabled[v].load());
    }
    json += "],\"view_top\":" + std::to_string(ViewTop);
    json += ",\"active_dialog\":" + std::to_string(int(Screen.ActiveDialog));
    json += ",\"mixer_main\":[" + std::to_string(MixerSettings.MainLeft) + "," +
            std::to_string(MixerSettings.MainRight) + "]";
    json += std::string(",\"log_scale\":") + Flag(DisplayOptions.LogScale != 0);
    json += std::string(",\"big_psyco\":") + Flag(Screen.BigPsycoMode);
    json += std::string(",\"adc\":") + Flag(AdcCapture.Running.load());
    const int peak = HighestBar();
    json += ",\"spectrum_peak\":" + std::to_string(peak);
    json += ",\"spectrum_peak_height\":" + std::to_string(BarHeights[peak]) + "}";
    return json;
}
