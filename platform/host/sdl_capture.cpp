// The ring between SDL's capture callback (its only writer) and the machine (its reader): the
// writer appends and then publishes the count of frames written; the reader only reads frames
// well behind that count, which the writer does not touch again until it has gone round half
// the ring.

#include "platform/host/sdl_capture.h"

#include <atomic>
#include <vector>

#include "platform/host/sdl_audio_device.h"

namespace {

constexpr uint16_t DeviceBufferFrames = 512;

} // namespace

struct SdlCaptureDevice {
    SDL_AudioDeviceID Id = 0;
    std::vector<uint8_t> Ring = std::vector<uint8_t>(size_t{CaptureRingFrames} * 2, 0x80);
    std::atomic<uint64_t> WrittenFrames{0};

    ~SdlCaptureDevice() { CloseSdlCapture(*this); }
};

namespace {

// On SDL's audio thread.
void TakeCaptured(void* userdata, Uint8* stream, int length) {
    auto& device = *static_cast<SdlCaptureDevice*>(userdata);
    const uint64_t written = device.WrittenFrames.load(std::memory_order_relaxed);
    const auto frames = static_cast<uint64_t>(length) / 2;
    for (uint64_t i = 0; i < frames; ++i) {
        const size_t slot = static_cast<size_t>((written + i) % CaptureRingFrames) * 2;
        device.Ring[slot] = stream[2 * i];
        device.Ring[slot + 1] = stream[2 * i + 1];
    }
    device.WrittenFrames.store(written + frames, std::memory_order_release);
}

} // namespace

std::shared_ptr<SdlCaptureDevice> OpenSdlCapture(std::string& reason) {
    auto device = std::make_shared<SdlCaptureDevice>();
    device->Id = StartSdlAudioDevice(
        {true, CaptureRate, AUDIO_U8, DeviceBufferFrames, TakeCaptured, device.get()}, reason);
    return device->Id != 0 ? device : nullptr;
}

uint64_t CapturedFrames(const SdlCaptureDevice& device) {
    return device.WrittenFrames.load(std::memory_order_acquire);
}

uint8_t CapturedSample(const SdlCaptureDevice& device, uint64_t frame, uint8_t channel) {
    return device.Ring[static_cast<size_t>(frame % CaptureRingFrames) * 2 + (channel & 1)];
}

void CloseSdlCapture(SdlCaptureDevice& device) {
    StopSdlAudioDevice(device.Id);
}
