/*
 * Turns a whole WAV file held in memory into unsigned 8-bit samples, and reads such a file from
 * disk for it. ParseWavSound walks the RIFF chunks once, keeping the last "fmt " chunk's fields
 * and the first "data" chunk's bytes, then checks the format and converts. ReadWavSound gathers
 * the bytes under a size cap and puts the path before any parse error. The sound is filled only on
 * success.
 */
#include "platform/sound/wav_sound.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t PcmFormat = 1;

// Little-endian: bytes 0x34, 0x12 at `at` give 0x1234; the caller keeps at + 1 (at + 3 for Long)
// within the span.
uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Long(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(Word(bytes, at)) | static_cast<uint32_t>(Word(bytes, at + 2))
                                                        << 16;
}

// Compares four raw bytes, so the caller must have checked that at + 4 lies within the span.
bool Tag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    return std::memcmp(&bytes[at], tag, 4) == 0;
}

} // namespace

bool ParseWavSound(std::span<const uint8_t> bytes, WavSound& sound, std::string& error) {
    // Twelve bytes cover the "RIFF" tag, the RIFF size (not checked) and the "WAVE" tag.
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a WAV file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    // Chunks: a tag, a 32-bit size, the body, a pad byte after an odd size.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = Long(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the span, so this cannot underflow.
        const size_t available = bytes.size() - body;
        if (Tag(bytes, at, "fmt ")) {
            // The fields read reach body + 16, so both the chunk's own size and the bytes left
            // must cover them.
            if (size < 16 || available < 16) {
                error = "WAV format chunk too short";
                return false;
            }
            format = Word(bytes, body);
            channels = Word(bytes, body + 2);
            rate = Long(bytes, body + 4);
            bits = Word(bytes, body + 14);
            haveFormat = true;
        } else if (Tag(bytes, at, "data") && !haveData) {
            // Quirk: a data chunk that claims more than the file holds is cut at the file's end.
            data = bytes.subspan(body, static_cast<size_t>(std::min<uint64_t>(size, available)));
            haveData = true;
        }
        // A chunk reaching to or past the end is the last one, and stopping here keeps the step
        // below within the span.
        if (size >= available) {
            break;
        }
        // A 5-byte body whose chunk starts at 12 puts the next chunk at 20 + 5 + 1 = 26.
        at = body + static_cast<size_t>(size) + (size & 1);
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "WAV file without a data chunk" : "WAV file without a format chunk";
        return false;
    }
    if (format != PcmFormat || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        rate == 0) {
        error = "WAV file not in PCM of 1 or 2 channels and 8 or 16 bits";
        return false;
    }
    const size_t sampleBytes = bits / 8;
    const size_t frameBytes = sampleBytes * channels;
    // A trailing partial frame is dropped: 7 bytes of 16-bit stereo give one frame.
    const size_t frames = data.size() / frameBytes;
    sound.Rate = rate;
    sound.Channels = channels;
    sound.Samples.resize(frames * channels);
    // For 16 bits, sample i's high byte is data[i * 2 + 1]: -32768 (0x8000) becomes 0x00, 0
    // becomes 0x80 and 32767 (0x7FFF) becomes 0xFF.
    for (size_t i = 0; i < sound.Samples.size(); ++i) {
        // 16-bit samples are signed, little-endian: the high byte with its sign flipped.
        sound.Samples[i] =
            sampleBytes == 1 ? data[i] : static_cast<uint8_t>(data[i * 2 + 1] ^ 0x80);
    }
    return true;
}

bool ReadWavSound(const std::string& path, WavSound& sound, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    // The cap is checked before each append, so the buffer never grows past MaxWavSoundBytes.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > MaxWavSoundBytes) {
            std::fclose(file);
            error = path + ": larger than 256 MiB";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returning 0 ends the loop both at the end of the file and on an error; ferror tells
    // them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseWavSound(bytes, sound, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
