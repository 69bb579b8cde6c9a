#pragma once
// Reads back the PCM WAV files the program writes, field by field, for tests.

#include <cstdint>
#include <string>
#include <vector>

struct WavContents {
    uint32_t RiffSize = 0;  // as the header says
    uint16_t FormatTag = 0; // 1 = PCM
    uint16_t Channels = 0;
    uint32_t SampleRate = 0;
    uint32_t ByteRate = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    uint32_t DataSize = 0; // as the header says
    size_t FileSize = 0;
    std::vector<uint8_t> Data; // the bytes after the data chunk's header, as far as the file goes

    uint32_t Frames() const { return BlockAlign == 0 ? 0 : DataSize / BlockAlign; }
    // Sample `channel` of frame `frame`: an 8-bit sample as 0..255, a 16-bit one as signed.
    int Sample(uint32_t frame, int channel) const;
};

// Reads a file with the 44-byte header of a PCM WAV ("RIFF", "WAVE", a 16-byte "fmt " chunk,
// then "data"); false when it is missing or not laid out so.
bool ReadWav(const std::string& path, WavContents& wav);
