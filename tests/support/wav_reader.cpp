/*
 * Parses WAV files that have exactly the 44-byte PCM header. ReadWav checks the fixed tags and the
 * fmt size, then copies the little-endian header fields into WavContents. Every byte after offset
 * 44 is kept as Data, which Sample indexes by frame and channel.
 */
#include "support/wav_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Builds a little-endian value of `size` bytes from `at`, starting with the highest byte; for
// example, the bytes 0x44, 0xAC, 0, 0 give 0xAC44 = 44100.
uint32_t Little(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + size_t(i)];
    }
    return value;
}

bool TagAt(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    return std::memcmp(&bytes[at], tag, 4) == 0;
}

} // namespace

int WavContents::Sample(uint32_t frame, int channel) const {
    // The frame's offset plus the channel's offset: with BlockAlign 4 and 16-bit samples, frame 2
    // channel 1 starts at byte 2 * 4 + 1 * 2 = 10.
    const size_t at = size_t(frame) * BlockAlign + size_t(channel) * (BitsPerSample / 8);
    if (BitsPerSample == 8) {
        return Data.at(at);
    }
    return int16_t(Data.at(at) | Data.at(at + 1) << 8);
}

bool ReadWav(const std::string& path, WavContents& wav) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (bytes.size() < 44 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE") ||
        !TagAt(bytes, 12, "fmt ") || Little(bytes, 16, 4) != 16 || !TagAt(bytes, 36, "data")) {
        return false;
    }
    wav.RiffSize = Little(bytes, 4, 4);
    wav.FormatTag = uint16_t(Little(bytes, 20, 2));
    wav.Channels = uint16_t(Little(bytes, 22, 2));
    wav.SampleRate = Little(bytes, 24, 4);
    wav.ByteRate = Little(bytes, 28, 4);
    wav.BlockAlign = uint16_t(Little(bytes, 32, 2));
    wav.BitsPerSample = uint16_t(Little(bytes, 34, 2));
    wav.DataSize = Little(bytes, 40, 4);
    wav.FileSize = bytes.size();
    wav.Data.assign(bytes.begin() + 44, bytes.end());
    return true;
}
