// The audio sinks: parsing `--audio`, and the null and WAV sinks, which play at their rate by
// the monotonic clock (audio_clock.cpp). The SDL device itself is in sdl_audio_sink.cpp, what
// becomes of it while the program plays in sound_device_watch.cpp.

#include "platform/host/audio_sink.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/host/audio_clock.h"
#include "platform/host/sdl_audio_sink.h"
#include "platform/host/sound_device_watch.h"
#include "platform/host/text_parsing.h"

AudioSinkFaults AudioFaultsForTests;

namespace {

std::atomic<bool> NoDeviceReported{false};

bool OpenWav(AudioSink& sink, const std::string& path, std::string& error) {
    const WavFormat format{.SampleRate = sink.Rate, .Channels = 2, .BitsPerSample = 16};
    if (!OpenWavFile(sink.Wav, path, format)) {
        error = "cannot create " + path;
        return false;
    }
    sink.Wav.SizeLimitForTests = AudioFaultsForTests.WavSizeLimit.load(std::memory_order_relaxed);
    sink.WavPath = path;
    return true;
}

// Quirk: a recording whose disk is full (or that meets a file size limit) stops there, its file
// left valid with the whole frames that reached it, and the sink plays on by the clock as null
// does: the music goes on, and what was recorded is kept.
void StopRecording(AudioSink& sink) {
    const int reason = sink.Wav.FailReason;
    const bool kept = KeepWrittenWavFrames(sink.Wav);
    std::fprintf(stderr, "corvantinelle: %s: recording stopped: %s%s\n", sink.WavPath.c_str(),
                 std::strerror(reason), kept ? "" : "; the file could not be completed");
    sink.Kind = AudioSinkKind::Null;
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
        if (!ConnectSoundDevice(sink, reason)) {
            if (!NoDeviceReported.exchange(true)) {
                std::fprintf(stderr, "corvantinelle: no sound device (%s); playing without sound\n",
                             reason.c_str());
            }
            sink.Kind = AudioSinkKind::Null;
        } else {
            sink.OnDevice = true;
        }
    }
    StartClock(sink, 0);
    sink.Open = true;
    return true;
}

uint64_t QueuedAudioFrames(AudioSink& sink) {
    if (!sink.Open) {
        return 0;
    }
    if (sink.Kind == AudioSinkKind::Sdl) {
        FollowSoundDevice(sink);
        if (sink.OnDevice) {
            return SdlQueuedFrames(*sink.Sdl);
        }
    }
    return QueuedByClock(sink);
}

void WriteAudioSink(AudioSink& sink, std::span<const float> frames) {
    if (!sink.Open) {
        return;
    }
    sink.Written += frames.size() / 2;
    if (sink.Kind == AudioSinkKind::Sdl && sink.OnDevice) {
        WriteSdlAudio(*sink.Sdl, frames);
    } else if (sink.Kind == AudioSinkKind::Wav) {
        std::vector<int16_t> pcm(frames.size() & ~size_t{1});
        std::transform(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(pcm.size()),
                       pcm.begin(), AudioSampleToPcm);
        if (!AppendWavSamples(sink.Wav, pcm)) {
            StopRecording(sink);
        }
    }
}

void LeaveAudioSinkThread() {
    ReleaseSdlThreadState();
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
    if (sink.Kind == AudioSinkKind::Wav && !FlushWavFile(sink.Wav)) {
        StopRecording(sink); // the disk filled with the last of it
    }
    if (sink.Kind == AudioSinkKind::Wav && !FinishWavFile(sink.Wav)) {
        error = "could not write all of " + sink.WavPath;
        ok = false;
    }
    return ok;
}
