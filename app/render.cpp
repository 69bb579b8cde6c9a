#include "app/render.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <unistd.h>

#include "app/play_list.h"
#include "app/rate_conversion.h"
#include "app/timing_scan.h"
#include "engine/block_end.h"
#include "engine/mixer.h"
#include "engine/output_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/mod_loader.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/file_writing.h"
#include "platform/host/display.h"
#include "platform/host/quit_signals.h"
#include "platform/host/wav_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// The progress line appears once a render has taken this long, and is redrawn this often.
constexpr auto QuietTime = std::chrono::seconds(1);
constexpr auto RedrawTime = std::chrono::milliseconds(200);

// "M:SS", or "H:MM:SS" from an hour on.
std::string FormatClock(uint32_t seconds) {
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    }
    return text;
}

// Where the rendered frames go: straight into the file, or through the rate conversion.
struct RenderFile {
    WavFile Wav;
    bool Converting = false;
    RateConversion Conversion;
};

template <typename Sample> bool AppendSamples(RenderFile& file, std::span<const Sample> samples) {
    return file.Converting ? ConvertIntoWav(file.Conversion, file.Wav, samples)
                           : AppendWavSamples(file.Wav, samples);
}

// Appends `frames` frames of the output area from byte offset `half`, as the WAV file wants
// them: left first.
bool AppendOutputFrames(RenderFile& file, const OutputForm& form, uint16_t half, uint32_t frames) {
    const uint8_t* start = SoundBlock.OutputArea + half;
    const uint32_t samples = frames * (form.Stereo ? 2 : 1);
    if (form.Wide) {
        // The halves of the 16-bit forms start at even offsets of the word storage.
        return AppendSamples(file, std::span(reinterpret_cast<const int16_t*>(start), samples));
    }
    if (!form.Stereo || EightBitStereoLeftFirst()) {
        return AppendSamples(file, std::span(start, samples));
    }
    std::array<uint8_t, 2 * MaxBlockLength> swapped;
    for (uint32_t i = 0; i < frames; ++i) {
        swapped[2 * i] = start[2 * i + 1];
        swapped[2 * i + 1] = start[2 * i];
    }
    return AppendSamples(file, std::span<const uint8_t>(swapped.data(), samples));
}

// The progress line: the song time rendered so far, redrawn in place.
struct Progress {
    bool Enabled = false;
    Clock::time_point Start = Clock::now();
    Clock::time_point LastDrawn = Start;
    std::string Total; // "of M:SS", empty when the song's length is unknown
    size_t Width = 0;  // characters of the line drawn last, 0 when none is shown
};

void ShowProgress(Progress& progress, uint32_t ticks, std::ostream& errors) {
    const Clock::time_point now = Clock::now();
    if (!progress.Enabled || now - progress.Start < QuietTime ||
        (progress.Width != 0 && now - progress.LastDrawn < RedrawTime)) {
        return;
    }
    std::string line = "Rendering " + FormatClock(ticks / TicksPerSecond) + progress.Total;
    const size_t width = line.size();
    line.append(progress.Width > width ? progress.Width - width : 0, ' ');
    errors << '\r' << line << std::flush;
    progress.Width = width;
    progress.LastDrawn = now;
}

void ClearProgress(Progress& progress, std::ostream& errors) {
    if (progress.Width != 0) {
        errors << '\r' << std::string(progress.Width, ' ') << '\r' << std::flush;
    }
    progress.Width = 0;
}

struct RenderOutcome {
    bool Written = false;
    bool Stopped = false; // by SIGINT or SIGTERM
    bool Cut = false;
    uint64_t Frames = 0;
};

// Drives the started engine as the device's interrupt would, one block end per played block,
// until the song ends or `maxFrames` frames are written.
RenderOutcome RunBlockEnds(RenderFile& file, uint64_t maxFrames, Progress& progress,
                           std::ostream& errors) {
    RenderOutcome outcome;
    const OutputForm& form = DeviceForm(Player.Device);
    auto append = [&](uint16_t half, uint32_t frames) {
        const uint32_t taken = uint32_t(std::min<uint64_t>(frames, maxFrames - outcome.Frames));
        outcome.Frames += taken;
        outcome.Cut = outcome.Cut || taken < frames;
        return AppendOutputFrames(file, form, half, taken);
    };

    // A device starts by playing half 1 of the freshly silenced output area; its first
    // interrupt comes when that block is done.
    if (!append(SoundBlock.Half1, Player.BlockLength)) {
        return outcome;
    }
    uint32_t blockEnds = 0;
    while (!Player.SongEnded.load()) {
        if (QuitSignalled()) {
            outcome.Stopped = true;
            return outcome;
        }
        if (outcome.Frames >= maxFrames) {
            outcome.Cut = true;
            break;
        }
        // The tick of this block end may end the song; the block it combined is still played.
        BlockEnd();
        ++blockEnds;
        if (!append(SoundBlock.WriteHalf, SoundBlock.MixFrames)) {
            // A write that failed as a stop was asked for ends as the stop.
            outcome.Stopped = QuitSignalled();
            return outcome;
        }
        ShowProgress(progress, blockEnds, errors);
    }
    outcome.Written = !file.Converting || FinishRateConversion(file.Conversion, file.Wav);
    return outcome;
}

// One module into one WAV file, as RenderSong describes.
int RenderModule(const std::string& path, const std::string& wavPath, const ProgramOptions& options,
                 bool showProgress, std::ostream& out, std::ostream& errors) {
    LoadModule(path);
    if (LoadedModule.LoadError != LoadOk) {
        errors << "corvantinelle: " << path << ": " << LoadErrorText[LoadedModule.LoadError]
               << '\n';
        FreeModule();
        return 1;
    }
    const bool endKnown = ScanSongTiming();

    // Nothing to program: the blocks go into the file instead of a card.
    ResetOutputHardware();
    InitEngine();
    Player.Device = options.Device;
    Player.MixRate = options.MixRate;
    StartSong();
    // The song's start has switched every voice on; voice v plays channel v + 1.
    for (int v = 0; v < VoiceCount; ++v) {
        const bool solo = options.SoloChannels == 0 || (options.SoloChannels >> v & 1) != 0;
        Player.VoiceEnabled[size_t(v)] = solo && (options.MutedChannels >> v & 1) == 0 ? 1 : 0;
    }

    const OutputForm& form = DeviceForm(options.Device);
    const uint32_t deviceRate = Player.MixRate.load();
    RenderFile file;
    file.Converting = options.OutRate != 0;
    const WavFormat format = {.SampleRate = file.Converting ? options.OutRate : deviceRate,
                              .Channels = uint16_t(form.Stereo ? 2 : 1),
                              .BitsPerSample = uint16_t(form.Wide || file.Converting ? 16 : 8)};
    if (file.Converting) {
        StartRateConversion(file.Conversion, deviceRate, options.OutRate, format.Channels);
    }
    // Counted in the device's frames; the file's limit is in its own.
    const uint64_t fileLimit = uint64_t(WavFrameLimit(format)) * deviceRate / format.SampleRate;
    const uint64_t maxFrames =
        std::min<uint64_t>(uint64_t(options.MaxSeconds) * deviceRate, fileLimit);

    Progress progress;
    progress.Enabled = showProgress;
    const uint32_t songSeconds = uint32_t(std::abs(int64_t(SongTotalTicks())) / TicksPerSecond);
    if (endKnown) {
        progress.Total = " of " + FormatClock(std::min(songSeconds, options.MaxSeconds));
    }

    WavFile& wav = file.Wav;
    const bool toStandardOutput = wavPath == StandardOutputPath;
    // A file is written beside its path and renamed over it once complete, so a render that
    // fails or is stopped leaves nothing of its own and whatever the path held before.
    std::string writtenPath = wavPath;
    bool created = false;
    if (toStandardOutput) {
        created = OpenWavStream(wav, stdout, format);
    } else if (const int descriptor = CreateFileBeside(wavPath, writtenPath); descriptor >= 0) {
        close(descriptor);
        created = OpenWavFile(wav, writtenPath, format);
        if (!created) {
            std::remove(writtenPath.c_str());
        }
    }
    // Standard output carries the sound: notes go with the errors then.
    std::ostream& notes = toStandardOutput ? errors : out;
    RenderOutcome outcome;
    if (created) {
        outcome = RunBlockEnds(file, maxFrames, progress, errors);
    }
    ClearProgress(progress, errors);
    StopPlayback();
    FreeModule();

    if (outcome.Stopped) {
        DiscardWavFile(wav, writtenPath);
        errors << RenderStoppedMessage;
        return StoppedBySignalStatus();
    }
    if (!created || !outcome.Written || !FinishWavFile(wav) ||
        (!toStandardOutput && std::rename(writtenPath.c_str(), wavPath.c_str()) != 0)) {
        if (created) {
            DiscardWavFile(wav, writtenPath);
        }
        // A reader that stopped reading standard output ends the render quietly.
        if (!toStandardOutput) {
            errors << "corvantinelle: " << wavPath << ": cannot write the WAV file";
            if (wav.FailReason != 0) {
                errors << " (" << std::strerror(wav.FailReason) << ")";
            }
            errors << '\n';
        }
        return 1;
    }
    if (outcome.Cut) {
        const uint32_t seconds = uint32_t(outcome.Frames / deviceRate);
        const bool fileFull = outcome.Frames >= fileLimit;
        notes << "corvantinelle: song cut at " << FormatClock(seconds)
              << (fileFull ? " (the most a WAV file holds)"
                           : " (--max-seconds " + std::to_string(options.MaxSeconds) + ")")
              << '\n';
    }
    return 0;
}

} // namespace

bool RendersToFolder(std::string_view renderPath) {
    return renderPath != StandardOutputPath &&
           (renderPath.ends_with('/') || KindOfPath(renderPath) == PathKind::Directory);
}

int RenderSong(const ProgramOptions& options, bool showProgress, std::ostream& out,
               std::ostream& errors) {
    if (!RendersToFolder(options.RenderPath)) {
        return RenderModule(options.FileSpecs.front(), options.RenderPath, options, showProgress,
                            out, errors);
    }
    const std::string folder =
        options.RenderPath.ends_with('/') ? options.RenderPath : options.RenderPath + "/";
    if (KindOfPath(folder) != PathKind::Directory) {
        errors << "corvantinelle: " << folder << ": no such folder\n";
        return 1;
    }
    bool allWritten = true;
    CollectPlayListEntries(options.FileSpecs,
                           [&](std::string_view message, std::string_view fileSpec) {
                               // The messages start with a blank, as the message box shows them.
                               errors << "corvantinelle: " << fileSpec << ":" << message << '\n';
                               allWritten = false;
                           });
    for (uint16_t i = 0; i < PlayList.PlayListCount; ++i) {
        const std::string& module = PlayList.PlayListNames[i];
        const std::string wavPath = folder + SplitPath(module).Name + ".wav";
        out << module << " -> " << wavPath << '\n' << std::flush;
        const int status = RenderModule(module, wavPath, options, showProgress, out, errors);
        if (QuitSignalled()) {
            return status; // the modules rendered before stay
        }
        allWritten = allWritten && status == 0;
    }
    return allWritten ? 0 : 1;
}
