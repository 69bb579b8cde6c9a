// The line-in stand-in's WAV reader on arbitrary bytes: it must accept or refuse, never read
// outside the input, and what it accepts must be whole frames of the format it reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/sound/wav_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WavSound sound;
    std::string error;
    if (ParseWavSound(std::span<const uint8_t>(data, size), sound, error)) {
        if (sound.Rate == 0 || (sound.Channels != 1 && sound.Channels != 2) ||
            sound.Samples.size() % sound.Channels != 0) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
