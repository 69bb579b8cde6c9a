#pragma once
// Reading a PCM WAV file as the 8-bit sound a converter would take from it: the line-in stand-in
// (line_in.h). Any chunk layout is accepted ("fmt " and "data" in either order, other chunks
// skipped); the format must be PCM with 1 or 2 channels of 8 or 16 bits.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct WavSound {
    uint32_t Rate = 0;     // frames per second
    uint16_t Channels = 0; // 1 or 2
    // Unsigned 8-bit samples (0x80 is silence), interleaved left, right in a stereo file;
    // 16-bit samples keep their top 8 bits.
    std::vector<uint8_t> Samples;

    size_t Frames() const { return Channels == 0 ? 0 : Samples.size() / Channels; }
};

// The file's bytes to sound. False, with a one-line reason, for anything else; a data chunk
// that claims more than the file holds is cut at the file's end.
bool ParseWavSound(std::span<const uint8_t> bytes, WavSound& sound, std::string& error);

// Reads the whole file (at most MaxWavSoundBytes) and parses it.
constexpr size_t MaxWavSoundBytes = size_t{256} << 20;
bool ReadWavSound(const std::string& path, WavSound& sound, std::string& error);
