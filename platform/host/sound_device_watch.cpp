#include "platform/host/sound_device_watch.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/host/audio_clock.h"
#include "platform/host/sdl_audio_sink.h"

namespace {

constexpr int64_t NsPerMs = 1'000'000;
// Quirk: a sound device whose callback has not run for this long counts as stopped (suspended,
// its sound server stuck), although SDL still calls it playing; the sink then plays by the
// clock, so emulated time goes on, and goes back to the device when its callback runs again.
constexpr int64_t DeviceStallNs = 500'000'000;

bool DeviceGoneForTests() {
    return AudioFaultsForTests.SoundDeviceGone.load(std::memory_order_relaxed);
}

void WatchCallbacks(AudioSink& sink, int64_t now) {
    sink.SeenCallbacks = SdlCallbackCount(*sink.Sdl);
    sink.CallbacksChangedNs = now;
}

// What the device held unplayed is played on by the clock, so the machine keeps its pace.
void LeaveDevice(AudioSink& sink) {
    StartClock(sink, SdlQueuedFrames(*sink.Sdl));
    sink.OnDevice = false;
    std::fputs("corvantinelle: the sound device stopped; playing on silently\n", stderr);
}

// Sound goes to the device again, after as much silence as the clock still had queued, so the
// machine keeps its pace here too.
void ReturnToDevice(AudioSink& sink) {
    const uint64_t queued = QueuedByClock(sink);
    const uint64_t held = SdlQueuedFrames(*sink.Sdl);
    if (held < queued) {
        WriteSdlAudio(*sink.Sdl, std::vector<float>((queued - held) * 2, 0.0f));
    }
    sink.OnDevice = true;
    std::fputs("corvantinelle: sound device back\n", stderr);
}

// Quirk: a device SDL has given up is closed and the music plays on silently by the clock,
// rather than the machine thread waiting for ever on sound nobody takes.
void DropLostDevice(AudioSink& sink, int64_t now) {
    if (sink.OnDevice) {
        LeaveDevice(sink);
    }
    CloseSdlAudio(*sink.Sdl);
    sink.Sdl.reset();
    sink.ReopenAtNs = now + int64_t{ReopenSoundDeviceMs} * NsPerMs;
}

// A lost device is looked for again from here, on the thread that plays, every
// ReopenSoundDeviceMs, rather than on SDL's device-added event: the headless and terminal modes
// never run SDL's event loop, and a sound server that restarts announces no added device.
void TryReopen(AudioSink& sink, int64_t now) {
    sink.ReopenAtNs = now + int64_t{ReopenSoundDeviceMs} * NsPerMs;
    std::string reason; // the loss has been reported; why no device answers yet is no news
    if (!DeviceGoneForTests() && ConnectSoundDevice(sink, reason)) {
        ReturnToDevice(sink);
    }
}

} // namespace

bool ConnectSoundDevice(AudioSink& sink, std::string& reason) {
    sink.Sdl = OpenSdlAudio(sink.Rate, reason);
    if (sink.Sdl == nullptr) {
        return false;
    }
    WatchCallbacks(sink, MonotonicNs());
    return true;
}

void FollowSoundDevice(AudioSink& sink) {
    const int64_t now = MonotonicNs();
    if (sink.Sdl == nullptr) {
        if (now >= sink.ReopenAtNs) {
            TryReopen(sink, now);
        }
        return;
    }
    if (DeviceGoneForTests() || SdlDeviceLost(*sink.Sdl)) {
        DropLostDevice(sink, now);
        return;
    }
    if (SdlCallbackCount(*sink.Sdl) != sink.SeenCallbacks) {
        WatchCallbacks(sink, now);
        if (!sink.OnDevice) {
            ReturnToDevice(sink);
        }
    } else if (sink.OnDevice && now - sink.CallbacksChangedNs > DeviceStallNs) {
        LeaveDevice(sink);
    }
}
