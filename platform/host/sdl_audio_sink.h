#pragma once
// The SDL2 side of the `sdl` audio sink: the host's default sound device, fed from a ring of
// 16-bit frames that the device's callback drains. For platform/host/audio_sink.cpp only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct SdlAudioDevice;

// Opens the default output device for 16-bit stereo at `rate` (SDL converts if the device
// wants another form) and starts it. Null, with SDL's reason, when there is no device.
std::shared_ptr<SdlAudioDevice> OpenSdlAudio(uint32_t rate, std::string& reason);

// Frames in the ring that the device has not taken yet.
uint64_t SdlQueuedFrames(const SdlAudioDevice& device);
// How many times the device has asked for sound; it stops changing when the device stalls.
uint64_t SdlCallbackCount(const SdlAudioDevice& device);
// Whether SDL has given the device up (unplugged, its sound server gone): it takes no more
// sound, and only closing it is left.
bool SdlDeviceLost(const SdlAudioDevice& device);
// Appends frames; what does not fit in the ring is dropped.
void WriteSdlAudio(SdlAudioDevice& device, std::span<const float> frames);
// Frees what SDL keeps for the calling thread (its error text, for one), which SDL does not do
// by itself for a thread it did not start.
void ReleaseSdlThreadState();
// Stops and closes the device; the callback does not run after this returns.
void CloseSdlAudio(SdlAudioDevice& device);
