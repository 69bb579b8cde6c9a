/*
 * Turns the command line into ProgramOptions. Each argument is tested in turn against the plain
 * flags, then against the options that take a value (as "--name value" or "--name=value"), then
 * against the unknown-option check, and is otherwise kept as a file spec. After the loop, render
 * defaults are filled in and the combinations are checked; most checks are skipped when --help or
 * --version was given. Device names are found in a table whose first part is in device order,
 * which PlayDeviceName depends on.
 */
#include "app/options.h"

#include <algorithm>
#include <array>

#include "app/render.h"
#include "engine/voice.h"
#include "platform/host/text_parsing.h"

namespace {

// Plain text handed back by UsageText; nothing ties the defaults and ranges it states to the
// checks below.
constexpr std::string_view Usage =
    "Usage: corvantinelle [options] [FILESPEC...]\n"
    "Plays four-channel MOD modules. FILESPEC names a module, a folder or a mask such as\n"
    "'songs/*' (\".MOD\" is added when the last part has no extension); every one joins\n"
    "the play list.\n"
    "\n"
    "Options:\n"
    "  --info FILE           print the module's facts and exit (--json: as one JSON object)\n"
    "  --render OUT.wav      play the song through the engine into a WAV file, no window;\n"
    "                        without --device and --rate: SB 16 ASP Stereo at its top rate;\n"
    "                        to a folder (DIR/): every module of the play list as DIR/NAME.wav;\n"
    "                        to -: the WAV stream on standard output\n"
    "  --device NAME|N       output device 0..10 or its name (default: 8, \"PC Speaker\");\n"
    "                        short names: sb, sb2, sbpro, sb16-mono, sb16-stereo, lpt,\n"
    "                        lpt-stereo, stereo-in-one, speaker, adlib, sb-lpt\n"
    "  --rate HZ             requested mixing rate, 1..65535 (default: 18000); the device\n"
    "                        rounds it to a rate it can make\n"
    "  --max-seconds S       longest render in seconds, 1..86400 (default: 3600)\n"
    "  --out-rate HZ         resample the rendered file to HZ, 8000..192000 (44100 or 48000,\n"
    "                        say), written as 16-bit; by default the device's own rate\n"
    "  --solo N, --mute N    render only channel N, or without it (1..4, the N-th column of\n"
    "                        the patterns); each may be given more than once\n"
    "  --card CARD           the emulated sound card: none, sb, sb2, sbpro, sb16, or\n"
    "                        VERSION[@PORT][,iIRQ][,dDMA8][,hDMA16] (default: 4.05@220,i5,d1,h5)\n"
    "  --audio sdl|null|wav:FILE  where the sound goes (default: sdl, the sound device)\n"
    "  --line-in capture|none|wav:FILE  what the card records (default: capture, the\n"
    "                        sound input, opened only when the program records)\n"
    "  --video sdl|headless|none  where the screen is shown (default: sdl, a window);\n"
    "                        none plays in the terminal with a status line and keys:\n"
    "                        space pause, n/p next/previous module, arrows or PgUp/PgDn\n"
    "                        previous/next position, 1-4 voices, +/- rate, q or Esc quit\n"
    "  --script FILE         replay timed input events from FILE\n"
    "  --help                show this text and exit\n"
    "  --version             show the program's version and exit\n";

struct DeviceName {
    std::string_view Name;
    PlayDevice Device;
};

// Searched from the top, and the first match wins, so the first PlayDeviceCount entries must stay
// in device order for PlayDeviceName. Short names the usage lists but this table omits, such as
// sb, adlib and stereo-in-one, are matched by the earlier entries through SameIgnoringCase. The
// array size must equal the entry count: 11 list names, 8 screen names and 9 short forms.
constexpr std::array<DeviceName, 28> DeviceNames = {{
    // As the Play Device list shows them.
    {"Sound Blaster", DeviceSoundBlaster},
    {"Sound Blaster 2.0", DeviceSoundBlaster2},
    {"Sound Blaster Pro", DeviceSoundBlasterPro},
    {"SB 16 ASP Mono", DeviceSb16Mono},
    {"SB 16 ASP Stereo", DeviceSb16Stereo},
    {"DAC on LPT", DeviceLptDac},
    {"Stereo DAC on LPT", DeviceLptStereoDac},
    {"Stereo-In-One", DeviceStereoInOne},
    {"PC Speaker", DevicePcSpeaker},
    {"Adlib", DeviceAdlib},
    {"SB + DAC on LPT", DeviceSbPlusLptDac},
    // As the main screen shows them.
    {"SB", DeviceSoundBlaster},
    {"SB 2.0", DeviceSoundBlaster2},
    {"SB Pro", DeviceSoundBlasterPro},
    {"SB 16 Mono", DeviceSb16Mono},
    {"SB 16 Stereo", DeviceSb16Stereo},
    {"LPT DAC Mono", DeviceLptDac},
    {"LPT DAC St", DeviceLptStereoDac},
    {"Stereo in One", DeviceStereoInOne},
    // Short forms for the shell, without spaces to quote.
    {"sb2", DeviceSoundBlaster2},
    {"sbpro", DeviceSoundBlasterPro},
    {"sb16-mono", DeviceSb16Mono},
    {"sb16-stereo", DeviceSb16Stereo},
    {"sb16", DeviceSb16Stereo},
    {"lpt", DeviceLptDac},
    {"lpt-stereo", DeviceLptStereoDac},
    {"speaker", DevicePcSpeaker},
    {"sb-lpt", DeviceSbPlusLptDac},
}};

// A whole decimal number from `lowest` to `highest`, nothing before or after it.
bool ParseNumber(std::string_view text, uint32_t lowest, uint32_t highest, uint32_t& number) {
    // Parsed into a wide value so the range check comes before the narrowing; on failure number is
    // left as it was.
    int64_t value = 0;
    if (!ParseWholeNumber(text, 10, lowest, highest, value)) {
        return false;
    }
    number = static_cast<uint32_t>(value);
    return true;
}

// Accepts "--name value" and "--name=value".
bool TakeValue(const std::vector<std::string_view>& arguments, size_t& i, std::string_view name,
               std::string_view& value) {
    const std::string_view argument = arguments[i];
    // The '=' check keeps "--solo" from matching "--soloist"; "--rate=44100" gives "44100" and
    // "--render=" gives an empty value.
    if (argument.size() > name.size() && argument.starts_with(name) &&
        argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (argument != name) {
        return false;
    }
    // A bare option as the last argument still counts as matched, with an empty value for the
    // caller's check to reject.
    if (i + 1 >= arguments.size()) {
        value = {};
        return true;
    }
    // The next argument is consumed whatever it is, even "--help", and i moves past it so the loop
    // does not read it again.
    value = arguments[++i];
    return true;
}

} // namespace

bool ParseOptions(const std::vector<std::string_view>& arguments, ProgramOptions& options,
                  std::string& error) {
    // Reset first, so nothing from an earlier call carries over; on a false return options may
    // hold partly parsed values.
    options = ProgramOptions{};
    // These record whether the user chose a device or rate, so the render defaults after the loop
    // replace only what was not given.
    bool deviceGiven = false;
    bool rateGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::string_view value;
        if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--version") {
            options.Version = true;
        } else if (argument == "--info") {
            options.Info = true;
        } else if (argument == "--json") {
            options.Json = true;
        } else if (TakeValue(arguments, i, "--video", value)) {
            if (value == "sdl") {
                options.Video = DisplayBackend::Sdl;
            } else if (value == "headless") {
                options.Video = DisplayBackend::Headless;
            } else if (value == "none") {
                options.Video = DisplayBackend::None;
            } else {
                error = "--video takes sdl, headless or none";
                return false;
            }
        } else if (TakeValue(arguments, i, "--card", value)) {
            if (!ParseCardOption(value, options.Machine, error)) {
                error = "--card: " + error;
                return false;
            }
        } else if (TakeValue(arguments, i, "--audio", value)) {
            if (!ParseAudioOption(value, options.Audio, error)) {
                error = "--audio: " + error;
                return false;
            }
        } else if (TakeValue(arguments, i, "--line-in", value)) {
            if (!ParseLineInOption(value, options.LineIn, error)) {
                error = "--line-in: " + error;
                return false;
            }
        } else if (TakeValue(arguments, i, "--script", value)) {
            if (value.empty()) {
                error = "--script needs a file name";
                return false;
            }
            options.ScriptPath = value;
        } else if (TakeValue(arguments, i, "--render", value)) {
            if (value.empty()) {
                error = "--render needs a WAV file name";
                return false;
            }
            options.RenderPath = value;
        } else if (TakeValue(arguments, i, "--device", value)) {
            if (!ParsePlayDevice(value, options.Device)) {
                error = "--device takes 0..10 or a device name such as \"PC Speaker\" or sbpro";
                return false;
            }
            deviceGiven = true;
        } else if (TakeValue(arguments, i, "--rate", value)) {
            uint32_t rate = 0;
            // The upper bound is UINT16_MAX, so the cast to uint16_t below cannot wrap.
            if (!ParseNumber(value, 1, UINT16_MAX, rate)) {
                error = "--rate takes a whole number of Hz from 1 to 65535";
                return false;
            }
            options.MixRate = uint16_t(rate);
            rateGiven = true;
        } else if (TakeValue(arguments, i, "--solo", value) ||
                   TakeValue(arguments, i, "--mute", value)) {
            uint32_t channel = 0;
            if (!ParseNumber(value, 1, VoiceCount, channel)) {
                // Both option names are six characters long, so substr(0, 6) gives "--solo" or
                // "--mute" even for "--mute=9".
                error = std::string(argument.substr(0, 6)) +
                        " takes a channel number from 1 to 4 (a column of the patterns)";
                return false;
            }
            uint8_t& channels =
                argument.starts_with("--solo") ? options.SoloChannels : options.MutedChannels;
            // Channel 3 sets bit 2 (0b0100); naming a channel twice sets the same bit again, so it
            // changes nothing.
            channels = uint8_t(channels | 1u << (channel - 1));
        } else if (TakeValue(arguments, i, "--max-seconds", value)) {
            if (!ParseNumber(value, 1, MostMaxSeconds, options.MaxSeconds)) {
                error = "--max-seconds takes a whole number of seconds from 1 to " +
                        std::to_string(MostMaxSeconds);
                return false;
            }
        } else if (TakeValue(arguments, i, "--out-rate", value)) {
            if (!ParseNumber(value, LowestOutRate, HighestOutRate, options.OutRate)) {
                error = "--out-rate takes a whole number of Hz from " +
                        std::to_string(LowestOutRate) + " to " + std::to_string(HighestOutRate);
                return false;
            }
        } else if (argument.starts_with("-") && argument != "-") {
            error = "unknown option " + std::string(argument) + " (try --help)";
            return false;
        } else {
            options.FileSpecs.emplace_back(argument);
        }
    }
    // A render asked for without a device or a rate gets the best the program makes: the 16-bit
    // stereo card at the highest rate the device reaches.
    if (!options.RenderPath.empty()) {
        // Applied after the loop, so the order of arguments does not matter: "--render a.wav
        // --device 2" keeps device 2.
        if (!deviceGiven) {
            options.Device = DeviceSb16Stereo;
        }
        if (!rateGiven) {
            options.MixRate = HighestRateRequest;
        }
    }
    // A render into a folder takes every file spec; --info and a single-file render take only one,
    // and the error names the second.
    const bool oneFileJob =
        options.Info || (!options.RenderPath.empty() && !RendersToFolder(options.RenderPath));
    if (oneFileJob && options.FileSpecs.size() > 1 && !options.Help && !options.Version) {
        error = "more than one file given: " + options.FileSpecs[1];
        return false;
    }
    if (options.Json && !options.Info && !options.Help && !options.Version) {
        error = "--json goes with --info";
        return false;
    }
    if (options.Info && options.FileSpecs.empty() && !options.Help && !options.Version) {
        error = "--info needs a module file";
        return false;
    }
    if (!options.RenderPath.empty() && !options.Help && !options.Version) {
        if (options.Info) {
            error = "--info and --render cannot be combined";
            return false;
        }
        if (options.FileSpecs.empty()) {
            error = "--render needs a module file";
            return false;
        }
    }
    // This check applies even when --help or --version is given.
    if (options.Video == DisplayBackend::None && !options.ScriptPath.empty()) {
        error = "--script goes with a screen (--video headless or sdl)";
        return false;
    }
    // OutRate is taken to be 0 when --out-rate was not given, as ProgramOptions starts it.
    if (options.OutRate != 0 && options.RenderPath.empty() && !options.Help && !options.Version) {
        error = "--out-rate goes with --render";
        return false;
    }
    if ((options.SoloChannels | options.MutedChannels) != 0 && options.RenderPath.empty() &&
        !options.Help && !options.Version) {
        error = "--solo and --mute go with --render (while playing, keys 1 to 4 switch channels)";
        return false;
    }
    return true;
}

// Numbers are tried first, so "3" picks device 3; any other text is looked up by name, so "SBPRO"
// gives DeviceSoundBlasterPro. On no match device stays as it was.
bool ParsePlayDevice(std::string_view text, PlayDevice& device) {
    uint32_t number = 0;
    if (ParseNumber(text, 0, PlayDeviceCount - 1, number)) {
        device = PlayDevice(number);
        return true;
    }
    for (const DeviceName& name : DeviceNames) {
        if (SameIgnoringCase(text, name.Name)) {
            device = name.Device;
            return true;
        }
    }
    return false;
}

// An out-of-range value is clamped to the last list entry rather than read past the list's names.
std::string_view PlayDeviceName(PlayDevice device) {
    // The list's names come first in the table, in device order.
    return DeviceNames[std::min<size_t>(device, PlayDeviceCount - 1)].Name;
}

std::string_view UsageText() {
    return Usage;
}
