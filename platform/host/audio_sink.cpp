// The audio sinks: parsing `--audio`, and the null and WAV sinks, which play at their rate by
// the monotonic clock. The SDL device itself is in sdl_audio_sink.cpp.

#include "platform/host/audio_sink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/host/sdl_audio_sink.h"
#include "platform/host/text_parsing.h"

namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;
// Quirk: a sound device whose callback has not run for this long counts as stopped (unplugged,
// suspended), and from then on the sink is paced by the clock, so emulated time goes on.
constexpr int64_t DeviceStallNs = 500'000'000;

std::atomic<bool> NoDeviceReported{false};

int64_t MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void StartClock(AudioSink& sink) {
    sink.Written = 0;
    sink.ClockStartNs = MonotonicNs();
}

// Frames not yet played by a sink that plays at its rate from ClockStartNs on. When the writer
// has fallen behind, the time it lost is lost, as on a device that ran dry.
uint64_t QueuedByClock(AudioSink& sink) {
    const int64_t now = MonotonicNs();
    const auto elapsed = static_cast<uint64_t>(std::max<int64_t>(0, now - sink.ClockStartNs));
    const uint64_t played = elapsed * sink.Rate / NsPerSecond;
    if (played >= sink.Written) {
        sink.ClockStartNs = now - static_cast<int64_t>(sink.Written * NsPerSecond / sink.Rate);
        return 0;
    }
    return sink.Written - played;
}

// The SDL device's callback count when last seen, and when it last changed.
struct DeviceWatch {
    uint64_t Callbacks = 0;
    int64_t ChangedNs = 0;
    bool Stalled = false;
};

// One device at a time is watched; it belongs to the sink that opened it.
DeviceWatch Watch;

bool DeviceStalled(AudioSink& sink) {
    const uint64_t callbacks = SdlCallbackCount(*sink.Sdl);
    const int64_t now = MonotonicNs();
    if (callbacks != Watch.Callbacks) {
        Watch = DeviceWatch{callbacks, now, false};
    } else if (!Watch.Stalled && now - Watch.ChangedNs > DeviceStallNs) {
        Watch.Stalled = true;
        StartClock(sink);
    }
    return Watch.Stalled;
}

bool OpenWav(AudioSink& sink, const std::string& path, std::string& error) {
    const WavFormat format{.SampleRate = sink.Rate, .Channels = 2, .BitsPerSample = 16};
    if (!OpenWavFile(sink.Wav, path, format)) {
        error = "cannot create " + path;
        return false;
    }
    sink.WavPath = path;
    return true;
}

} // namespace

bool ParseAudioOption(std::string_view text, AudioOption& option, std::string& error) {
    constexpr std::string_view WavPrefix = "wav:";
    if (SameIgnoringCase(text, "sdl")) {
        option = AudioOption{AudioSinkKind::Sdl, {}};
        return true;
    }
    if (SameIgnoringCase(text, "null")) {
        option = AudioOption{AudioSinkKind::Null, {}};
        return true;
    }
    if (text.size() >= WavPrefix.size() &&
        SameIgnoringCase(text.substr(0, WavPrefix.size()), WavPrefix)) {
        if (text.size() == WavPrefix.size()) {
            error = "--audio wav: needs a file name (wav:FILE)";
            return false;
        }
        option = AudioOption{AudioSinkKind::Wav, std::string(text.substr(WavPrefix.size()))};
        return true;
    }
    error = "--audio must be sdl, null or wav:FILE, not \"" + std::string(text) + "\"";
    return false;
}

int16_t AudioSampleToPcm(float sample) {
    const float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    return static_cast<int16_t>(scaled);
}

bool OpenAudioSink(AudioSink& sink, const AudioOption& option, std::string& error) {
    sink = AudioSink{};
    sink.Rate = HostAudioRate;
    sink.Kind = option.Kind;
    if (option.Kind == AudioSinkKind::Wav && !OpenWav(sink, option.WavPath, error)) {
        return false;
    }
    if (option.Kind == AudioSinkKind::Sdl) {
        std::string reason;
        sink.Sdl = OpenSdlAudio(sink.Rate, reason);
        if (sink.Sdl == nullptr) {
            if (!NoDeviceReported.exchange(true)) {
                std::fprintf(stderr, "corvantinelle: no sound device (%s); playing without sound\n",
                             reason.c_str());
            }
            sink.Kind = AudioSinkKind::Null;
        } else {
            Watch = DeviceWatch{SdlCallbackCount(*sink.Sdl), MonotonicNs(), false};
        }
    }
    StartClock(sink);
    sink.Open = true;
    return true;
}

uint64_t QueuedAudioFrames(AudioSink& sink) {
    if (!sink.Open) {
        return 0;
    }
    if (sink.Kind == AudioSinkKind::Sdl && !DeviceStalled(sink)) {
        return SdlQueuedFrames(*sink.Sdl);
    }
    return QueuedByClock(sink);
}

void WriteAudioSink(AudioSink& sink, std::span<const float> frames) {
    if (!sink.Open) {
        return;
    }
    sink.Written += frames.size() / 2;
    if (sink.Kind == AudioSinkKind::Sdl) {
        WriteSdlAudio(*sink.Sdl, frames);
    } else if (sink.Kind == AudioSinkKind::Wav) {
        std::vector<int16_t> pcm(frames.size() & ~size_t{1});
        std::transform(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(pcm.size()),
                       pcm.begin(), AudioSampleToPcm);
        AppendWavSamples(sink.Wav, pcm);
    }
}

bool CloseAudioSink(AudioSink& sink, std::string& error) {
    if (!sink.Open) {
        return true;
    }
    sink.Open = false;
    bool ok = true;
    if (sink.Sdl != nullptr) {
        CloseSdlAudio(*sink.Sdl);
        sink.Sdl.reset();
    }
    if (sink.Kind == AudioSinkKind::Wav && !FinishWavFile(sink.Wav)) {
        error = "could not write all of " + sink.WavPath;
        ok = false;
    }
    return ok;
}
