// The ring between the machine thread (its only writer) and SDL's audio callback (its only
// reader): counts of frames ever written and ever read, each advanced by its own side only.

#include "platform/host/sdl_audio_sink.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/host/audio_sink.h"
#include "platform/host/sdl_audio_device.h"

namespace {

// About a third of a second at 48 kHz: far more than the machine thread keeps queued.
constexpr uint32_t RingFrames = 16384;
// Frames per callback: the device's own buffer, about 21 ms at 48 kHz.
constexpr uint16_t DeviceBufferFrames = 1024;

} // namespace

struct SdlAudioDevice {
    SDL_AudioDeviceID Id = 0;
    std::vector<int16_t> Ring = std::vector<int16_t>(size_t{RingFrames} * 2);
    std::atomic<uint64_t> WrittenFrames{0};
    std::atomic<uint64_t> ReadFrames{0};
    std::atomic<uint64_t> Callbacks{0};

    ~SdlAudioDevice() { CloseSdlAudio(*this); }
};

namespace {

// On SDL's audio thread.
void FillFromRing(void* userdata, Uint8* stream, int length) {
    auto& device = *static_cast<SdlAudioDevice*>(userdata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const auto wanted = static_cast<uint64_t>(length) / (2 * sizeof(int16_t));
    const uint64_t read = device.ReadFrames.load(std::memory_order_relaxed);
    const uint64_t available = device.WrittenFrames.load(std::memory_order_acquire) - read;
    const uint64_t taken = std::min(wanted, available);
    for (uint64_t i = 0; i < taken; ++i) {
        const size_t slot = static_cast<size_t>((read + i) % RingFrames) * 2;
        out[2 * i] = device.Ring[slot];
        out[2 * i + 1] = device.Ring[slot + 1];
    }
    // Running dry plays silence rather than repeating old sound.
    std::memset(out + 2 * taken, 0, static_cast<size_t>(wanted - taken) * 2 * sizeof(int16_t));
    device.ReadFrames.store(read + taken, std::memory_order_release);
    device.Callbacks.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

std::shared_ptr<SdlAudioDevice> OpenSdlAudio(uint32_t rate, std::string& reason) {
    auto device = std::make_shared<SdlAudioDevice>();
    device->Id = StartSdlAudioDevice(
        {false, rate, AUDIO_S16SYS, DeviceBufferFrames, FillFromRing, device.get()}, reason);
    return device->Id != 0 ? device : nullptr;
}

uint64_t SdlQueuedFrames(const SdlAudioDevice& device) {
    return device.WrittenFrames.load(std::memory_order_relaxed) -
           device.ReadFrames.load(std::memory_order_acquire);
}

uint64_t SdlCallbackCount(const SdlAudioDevice& device) {
    return device.Callbacks.load(std::memory_order_relaxed);
}

void ReleaseSdlThreadState() {
    SDL_TLSCleanup();
}

bool SdlDeviceLost(const SdlAudioDevice& device) {
    return SDL_GetAudioDeviceStatus(device.Id) == SDL_AUDIO_STOPPED;
}

void WriteSdlAudio(SdlAudioDevice& device, std::span<const float> frames) {
    const uint64_t written = device.WrittenFrames.load(std::memory_order_relaxed);
    const uint64_t room =
        RingFrames - (written - device.ReadFrames.load(std::memory_order_acquire));
    const uint64_t count = std::min<uint64_t>(frames.size() / 2, room);
    for (uint64_t i = 0; i < count; ++i) {
        const size_t slot = static_cast<size_t>((written + i) % RingFrames) * 2;
        device.Ring[slot] = AudioSampleToPcm(frames[2 * i]);
        device.Ring[slot + 1] = AudioSampleToPcm(frames[2 * i + 1]);
    }
    device.WrittenFrames.store(written + count, std::memory_order_release);
}

void CloseSdlAudio(SdlAudioDevice& device) {
    StopSdlAudioDevice(device.Id);
}
