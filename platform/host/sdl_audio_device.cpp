#include "platform/host/sdl_audio_device.h"

SDL_AudioDeviceID StartSdlAudioDevice(const SdlAudioRequest& request, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(request.Rate);
    wanted.format = request.Format;
    wanted.channels = 2;
    wanted.samples = request.BufferFrames;
    wanted.callback = request.Callback;
    wanted.userdata = request.UserData;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, request.Capture ? 1 : 0, &wanted, &obtained, 0);
    if (id == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
}

void StopSdlAudioDevice(SDL_AudioDeviceID& id) {
    if (id != 0) {
        SDL_CloseAudioDevice(id);
        id = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}
