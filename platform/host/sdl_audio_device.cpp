#include "platform/host/sdl_audio_device.h"

#include <dlfcn.h>

#include <mutex>

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL plays through the ALSA library where no sound server answers, and that library prints
// its own errors on standard error (eight lines of them when there is no sound card) before
// SDL hands back the one reason the program reports. Its error handler is one for the whole
// process, so it is set, in the library SDL loads by the same name, to one that says nothing.
// The library stays loaded, as SDL may use it (and the handler) until the program ends.
void SilenceAlsaErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (alsa == nullptr) {
            return; // no ALSA on this host, so nothing of it to hear
        }
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
            set(IgnoreAlsaError);
        }
    });
}

} // namespace

SDL_AudioDeviceID StartSdlAudioDevice(const SdlAudioRequest& request, std::string& reason) {
    SilenceAlsaErrors();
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
