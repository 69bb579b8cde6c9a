#pragma once
// The command line: the play-list file specification plus options for Linux users and tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/player_state.h"
#include "platform/host/audio_sink.h"
#include "platform/host/display.h"
#include "platform/machine/machine_control.h"
#include "platform/sound/line_in.h"

// `--max-seconds`: the longest render, by default an hour of sound.
constexpr uint32_t DefaultMaxSeconds = 3600;
constexpr uint32_t MostMaxSeconds = 86400;

// `--out-rate`: the rates a rendered file may be resampled to.
constexpr uint32_t LowestOutRate = 8000;
constexpr uint32_t HighestOutRate = 192000;

// The request that makes every device play at the highest rate it reaches: each one lowers a
// request to its own top.
constexpr uint16_t HighestRateRequest = UINT16_MAX;

struct ProgramOptions {
    // The file specifications in the order given; none when none was given. Each joins the play
    // list (a Linux shell has expanded a mask into many names before the program sees them);
    // --info and --render take exactly one.
    std::vector<std::string> FileSpecs;
    bool Info = false;
    bool Json = false; // --json: --info prints one JSON object
    bool Help = false;
    bool Version = false;
    DisplayBackend Video = DisplayBackend::Sdl;
    std::string ScriptPath;
    // `--render`: the WAV file to write instead of opening a window; empty when not rendering.
    std::string RenderPath;
    uint32_t MaxSeconds = DefaultMaxSeconds;
    // `--out-rate`: the rate the rendered file is resampled to; 0 keeps the device's own.
    uint32_t OutRate = 0;
    // `--solo N` and `--mute N` (N 1..4, the N-th column of the patterns): which channels the
    // render plays. Bit v stands for channel v + 1.
    uint8_t SoloChannels = 0;
    uint8_t MutedChannels = 0;
    // The device and requested mixing rate playback starts with (also the render's).
    PlayDevice Device = DevicePcSpeaker;
    uint16_t MixRate = DefaultMixRate;
    // `--card`: the emulated machine's sound card; `--audio`: where its sound goes;
    // `--line-in`: what its input records.
    MachineConfig Machine;
    AudioOption Audio;
    LineInOption LineIn;
};

// Exit status for a command line that cannot be used.
constexpr int OptionErrorStatus = 2;

// Fills `options` from the arguments after the program name. On a bad command line returns
// false with a one-line message in `error`.
bool ParseOptions(const std::vector<std::string_view>& arguments, ProgramOptions& options,
                  std::string& error);

std::string_view UsageText();

// A `--device` value: a number 0..10, a name of the Play Device list or of the main screen, or
// a short alias ("speaker", "sbpro", "lpt-stereo", ...), letter case ignored.
bool ParsePlayDevice(std::string_view text, PlayDevice& device);
// A device's name as the Play Device list shows it ("PC Speaker").
std::string_view PlayDeviceName(PlayDevice device);
