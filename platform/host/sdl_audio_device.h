#pragma once
// Opening and closing one of the host's default sound devices through SDL2, for the output
// sink and the line-in's capture: each open device holds a reference on SDL's audio subsystem.

#include <SDL.h>

#include <cstdint>
#include <string>

// What a device is opened for: stereo frames of `format` at `rate`, exchanged with `callback`
// (on SDL's audio thread) `bufferFrames` at a time.
struct SdlAudioRequest {
    bool Capture = false; // the default input device instead of the output
    uint32_t Rate = 0;
    SDL_AudioFormat Format = AUDIO_S16SYS;
    uint16_t BufferFrames = 0;
    SDL_AudioCallback Callback = nullptr;
    void* UserData = nullptr;
};

// Opens the default device and starts it. No changes are allowed: SDL converts to and from
// whatever the device really uses. 0, with SDL's reason, when there is no such device.
SDL_AudioDeviceID StartSdlAudioDevice(const SdlAudioRequest& request, std::string& reason);

// Stops and closes an open device (its callback does not run after this returns) and sets the
// id to 0; nothing for 0.
void StopSdlAudioDevice(SDL_AudioDeviceID& id);
