#include "app/state_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "app/json_text.h"
#include "app/options.h"
#include "app/play_list.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/timing_scan.h"
#include "engine/block_end.h"
#include "engine/player_state.h"
#include "gfx/view_window.h"
#include "modules/adc_capture.h"
#include "modules/module.h"
#include "modules/sb_pro_mixer.h"
#include "modules/song_position.h"
#include "platform/dos/code_page_437.h"
#include "platform/host/audio_clock.h"
#include "platform/machine/cpu_lock.h"
#include "platform/machine/machine_control.h"
#include "screens/button_dispatch.h"
#include "screens/screen_state.h"
#include "visual/spectrum_scale.h"
#include "visual/spectrum_settings.h"

namespace {

// The host's clock from the program's start, beside which the emulated clock is compared.
const std::chrono::steady_clock::time_point ProgramStart = std::chrono::steady_clock::now();

constexpr uint64_t NanosecondsPerMillisecond = 1'000'000;

// The spectrum bar of the current FFT method that stands highest now (the first of equals).
int HighestBar() {
    const uint8_t bars = FftLayouts[SpectrumSettings.FftMethod - 1].Bars;
    const auto highest = std::max_element(BarHeights.begin(), BarHeights.begin() + bars);
    return int(highest - BarHeights.begin());
}

// The clocks and counters a long run checks against each other: host and emulated time, the
// emulated BIOS's tick count (null without a machine), the frames a block holds, the block ends
// so far, and the time the sound ran dry (lost to emulated time, which follows the sound).
std::string ClockFieldsJson() {
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - ProgramStart);
    // One picture of the machine: no interrupt is served between the readings.
    std::unique_lock<std::recursive_mutex> hold(machine::CpuLock());
    const uint64_t machineNs = MachineTime();
    uint32_t biosTicks = 0;
    const bool biosEmulated = EmulatedBiosTickCount(biosTicks);
    const BlockEndCounts blockEnds = BlockEndsSoFar();
    const uint16_t blockLength = Player.BlockLength;
    hold.unlock();

    std::string json = ",\"wall_ms\":" + std::to_string(wall.count());
    json += ",\"machine_ms\":" + std::to_string(machineNs / NanosecondsPerMillisecond);
    json += ",\"bios_ticks\":" + (biosEmulated ? std::to_string(biosTicks) : std::string("null"));
    json += ",\"block_length\":" + std::to_string(blockLength);
    json += ",\"blocks_mixed\":" + std::to_string(blockEnds.Mixed);
    json += ",\"block_overruns\":" + std::to_string(blockEnds.Overruns);
    json += ",\"sound_dry_ms\":" + std::to_string(ClockSinkDryNs() / NanosecondsPerMillisecond);
    return json;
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
        if (v != 0) {
            json += ',';
        }
        json += std::to_string(Player.VoiceEnabled[v].load());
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
    json += ",\"spectrum_peak_height\":" + std::to_string(BarHeights[peak]);
    json += ClockFieldsJson() + "}";
    return json;
}
