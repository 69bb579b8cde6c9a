// Reading WAV files as the 8-bit sound of the line-in stand-in.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/wav_sound.h"

namespace {

// Copies exactly the first four characters of the tag, with no terminator, since RIFF chunk
// identifiers are four bytes.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Writes `value` lowest byte first and drops anything above `bytes` bytes; for example 11025
// (0x2B11) in four bytes gives 0x11, 0x2B, 0, 0.
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Describes one test file; the defaults are 8-bit mono PCM (format 1) at 11025 Hz, and each case
// overrides only the fields it names.
struct Layout {
    uint16_t Format = 1, Channels = 1, Bits = 8;
    uint32_t Rate = 11025;
    std::vector<uint8_t> Data;
    bool DataFirst = false;  // the data chunk before the format chunk
    bool ExtraChunk = false; // an odd-sized chunk to skip, with its pad byte
    uint32_t DataClaim = 0;  // a data size other than the bytes given (0: the bytes given)
};

// Lays out a RIFF/WAVE file: the 12-byte header, the optional odd-sized chunk, then the 24-byte
// format chunk and the data chunk in the order `DataFirst` chooses.
std::vector<uint8_t> WavBytes(const Layout& l) {
    std::vector<uint8_t> format, data, extra, out;
    PutTag(format, "fmt ");
    PutLittle(format, 16, 4);
    PutLittle(format, l.Format, 2);
    PutLittle(format, l.Channels, 2);
    PutLittle(format, l.Rate, 4);
    // Byte rate and block align follow from the other fields; for 16-bit stereo at 11025 Hz that
    // is 11025 x 2 x 16 / 8 = 44100 bytes a second and a block of 4 bytes.
    PutLittle(format, l.Rate * l.Channels * l.Bits / 8, 4);
    PutLittle(format, l.Channels * l.Bits / 8, 2);
    PutLittle(format, l.Bits, 2);
    PutTag(data, "data");
    PutLittle(data, l.DataClaim != 0 ? l.DataClaim : static_cast<uint32_t>(l.Data.size()), 4);
    data.insert(data.end(), l.Data.begin(), l.Data.end());
    if (l.Data.size() % 2 == 1) {
        data.push_back(0); // the pad byte after an odd-sized chunk
    }
    // This chunk claims 3 bytes and is followed by one pad byte, so a reader must round the odd
    // size up and skip 4 bytes to find the next chunk.
    PutTag(extra, "LIST");
    PutLittle(extra, 3, 4);
    extra.insert(extra.end(), {1, 2, 3, 0});
    PutTag(out, "RIFF");
    PutLittle(out, 0, 4); // readers of the stand-in do not rely on the RIFF size
    PutTag(out, "WAVE");
    if (l.ExtraChunk) {
        out.insert(out.end(), extra.begin(), extra.end());
    }
    const auto& first = l.DataFirst ? data : format;
    const auto& second = l.DataFirst ? format : data;
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

TEST(WavSoundTest, ReadsEachFormAsUnsignedBytes) {
    struct Case {
        std::string Name;
        Layout File;
        uint16_t Channels;
        std::vector<uint8_t> Samples;
    };
    // For 16-bit input the expected byte is the high byte with its top bit flipped: 0x8000 gives
    // 0x00, 0x0000 gives 0x80, 0x7FFF gives 0xFF and 0x0180 gives 0x81. Three bytes of 8-bit
    // stereo hold one whole frame and one lone byte.
    const std::vector<Case> cases = {
        {"8-bit mono", {.Data = {0x00, 0x80, 0xFF}}, 1, {0x00, 0x80, 0xFF}},
        // Signed little-endian words: -32768, 0, 32767 and 0x0180 keep their top byte.
        {"16-bit stereo",
         {.Channels = 2, .Bits = 16, .Data = {0x00, 0x80, 0x00, 0x00, 0xFF, 0x7F, 0x80, 0x01}},
         2,
         {0x00, 0x80, 0xFF, 0x81}},
        {"data before format, a chunk to skip",
         {.Data = {1, 2, 3}, .DataFirst = true, .ExtraChunk = true},
         1,
         {1, 2, 3}},
        {"a data size beyond the file is cut", {.Data = {5, 6}, .DataClaim = 1000}, 1, {5, 6}},
        {"half a frame at the end is left out", {.Channels = 2, .Data = {1, 2, 3}}, 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WavSound sound;
        std::string error;
        ASSERT_TRUE(ParseWavSound(WavBytes(c.File), sound, error)) << error;
        EXPECT_EQ(sound.Rate, c.File.Rate);
        EXPECT_EQ(sound.Channels, c.Channels);
        EXPECT_EQ(sound.Samples, c.Samples);
    }
}

TEST(WavSoundTest, RefusesWhatItCannotPlay) {
    std::vector<uint8_t> noData = WavBytes({});
    // 12 bytes of RIFF header plus 8 + 16 of format chunk; cutting here drops the data chunk
    // header that would follow.
    noData.resize(12 + 24); // RIFF header and the format chunk only
    std::vector<uint8_t> shortFormat = WavBytes({.Data = {1}});
    // Keeps the format chunk's 8-byte header but only 10 of its 16 body bytes.
    shortFormat.resize(12 + 8 + 10);
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no data chunk", noData},
        {"format chunk cut short", shortFormat},
        {"floating point", WavBytes({.Format = 3, .Bits = 32, .Data = {0, 0, 0, 0}})},
        {"three channels", WavBytes({.Channels = 3, .Data = {1, 2, 3}})},
        {"24 bits", WavBytes({.Bits = 24, .Data = {1, 2, 3}})},
        {"rate 0", WavBytes({.Rate = 0, .Data = {1}})},
    };
    for (const auto& [name, bytes] : cases) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(ParseWavSound(bytes, sound, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    WavSound sound;
    std::string error;
    // A path that cannot be opened fails too, and its message must name the path.
    EXPECT_FALSE(ReadWavSound("/nonexistent/line.wav", sound, error));
    EXPECT_NE(error.find("/nonexistent/line.wav"), std::string::npos);
}

} // namespace
