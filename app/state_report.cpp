#include "app/state_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/json_text.h"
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

// The spectrum bar of the current FFT method that stands highest now (the first of equals).
int HighestBar() {
    const uint8_t bars = FftLayouts[SpectrumSettings.FftMethod - 1].Bars;
    const auto highest = std::max_element(BarHeights.begin(), BarHeights.begin() + bars);
    return int(highest - BarHeights.begin());
}

} // namespace

std::string ProgramStateJson() {
    const SongPosition position = SongPositionInfo();
    const auto device = PlayDevice(Player.Device.load());
    std::string json =
        "{\"module\":" + JsonString(Program.ModuleLoaded ? Program.CurrentFileName : "");
    json += ",\"title\":" +
            JsonString(Program.ModuleLoaded ? Cp437FieldToUtf8(LoadedModule.Title) : "");
    json += std::string(",\"playing\":") + JsonFlag(Player.Playing != 0);
    json += std::string(",\"song_ended\":") + JsonFlag(Player.SongEnded != 0);
    json += std::string(",\"paused\":") + JsonFlag(Dispatch.Paused);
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
    json += ",\"device_name\":" + JsonString(PlayDeviceName(device));
    json += ",\"rate\":" + std::to_string(Player.MixRate.load());
    json += ",\"voices\":[";
    for (size_t v = 0; v < Player.VoiceEnabled.size(); ++v) {
        json += (v == 0 ? "" : ",") + std::to_string(Player.VoiceEnabled[v].load());
    }
    json += "],\"view_top\":" + std::to_string(ViewTop);
    json += ",\"active_dialog\":" + std::to_string(int(Screen.ActiveDialog));
    json += ",\"mixer_main\":[" + std::to_string(MixerSettings.MainLeft) + "," +
            std::to_string(MixerSettings.MainRight) + "]";
    json += std::string(",\"log_scale\":") + JsonFlag(DisplayOptions.LogScale != 0);
    json += std::string(",\"big_psyco\":") + JsonFlag(Screen.BigPsycoMode);
    json += std::string(",\"adc\":") + JsonFlag(AdcCapture.Running.load());
    const int peak = HighestBar();
    json += ",\"spectrum_peak\":" + std::to_string(peak);
    json += ",\"spectrum_peak_height\":" + std::to_string(BarHeights[peak]) + "}";
    return json;
}
