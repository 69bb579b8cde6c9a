/*
 * Checks a ModSong against the format's limits, then writes it in file order. The order is the
 * title, 31 sample descriptions, the order count, the restart byte, 128 order entries and the tag,
 * then the patterns up to the highest one ordered, and last the sample data. The checks run before
 * any byte is written, so a failing song leaves bytes empty. WriteFileReplacing puts the result on
 * disk through a temporary file.
 */
#include "tools/demo_module/mod_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

constexpr std::array<uint8_t, 4> FormatTag = {'M', '.', 'K', '.'};
constexpr uint8_t RestartByte = 127;      // conventional value; players ignore it
constexpr uint32_t LongestSample = 65534; // the player addresses sample bytes with 16 bits
constexpr size_t PatternLimit = 64;       // nor can it address patterns beyond this

// Pads with zero bytes up to width; longer text would be cut, but CheckSong refuses it first.
void PutText(std::vector<uint8_t>& bytes, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

// Big-endian and low 16 bits only: 500 gives 0x01 0xF4.
void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
    bytes.push_back(uint8_t(word >> 8));
    bytes.push_back(uint8_t(word & 0xFF));
}

// Only the first problem found is reported. The result is read back from error, so error must be
// empty on entry. A loop must cover at least 6 bytes and end within the data.
bool CheckSample(const ModSample& sample, int number, std::string& error) {
    const std::string which = "sample " + std::to_string(number);
    if (sample.Name.size() > SampleNameLength)
        error = which + " has a name longer than 22 characters";
    else if (sample.Data.size() % 2 != 0 || sample.Data.size() > LongestSample)
        error = which + " has an odd length or is longer than 65534 bytes";
    else if (sample.LoopStart % 2 != 0 || sample.LoopLength % 2 != 0)
        error = which + " has a loop that does not lie on words";
    else if (sample.LoopLength != 0 &&
             (sample.LoopLength <= 4 || sample.LoopStart + sample.LoopLength > sample.Data.size()))
        error = which + " has a loop outside its data or too short to play";
    else if (sample.Finetune > 15 || sample.Volume > 64)
        error = which + " has a finetune above 15 or a volume above 64";
    return error.empty();
}

// Order entries must name existing patterns, and each cell must fit its fields: a sample of at
// most 31, a period in twelve bits and a command in four.
bool CheckSong(const ModSong& song, std::string& error) {
    if (song.Title.size() > TitleLength)
        error = "the title is longer than 20 characters";
    else if (song.Orders.empty() || song.Orders.size() > OrderSlots)
        error = "the order list must hold 1 to 128 positions";
    else if (song.Patterns.empty() || song.Patterns.size() > PatternLimit)
        error = "the song must have 1 to 64 patterns";
    if (!error.empty())
        return false;
    for (uint8_t pattern : song.Orders) {
        if (pattern >= song.Patterns.size()) {
            error =
                "the order list names pattern " + std::to_string(pattern) + ", which is missing";
            return false;
        }
    }
    for (int i = 0; i < SampleSlots; ++i) {
        if (!CheckSample(song.Samples[size_t(i)], i + 1, error))
            return false;
    }
    for (const Pattern& pattern : song.Patterns) {
        for (const PatternRow& row : pattern) {
            for (const PatternCell& cell : row) {
                if (cell.Sample > SampleSlots || cell.Period > 0x0FFF || cell.Command > 15) {
                    error = "a pattern cell holds a value the format cannot store";
                    return false;
                }
            }
        }
    }
    return true;
}

void PutSampleDescription(std::vector<uint8_t>& bytes, const ModSample& sample) {
    PutText(bytes, sample.Name, SampleNameLength);
    // Lengths and loop points are stored in words: a 1000-byte sample looping from byte 200 for
    // 400 bytes writes 500, 100 and 200.
    PutWord(bytes, uint32_t(sample.Data.size() / 2));
    bytes.push_back(sample.Finetune);
    bytes.push_back(sample.Volume);
    if (sample.LoopLength == 0) {
        // The customary description of a sample that plays once: loop 0, one word long.
        PutWord(bytes, 0);
        PutWord(bytes, 1);
    } else {
        PutWord(bytes, sample.LoopStart / 2);
        PutWord(bytes, sample.LoopLength / 2);
    }
}

// Sample number split over two nibbles, period in twelve bits, command, parameter.
void PutCell(std::vector<uint8_t>& bytes, const PatternCell& cell) {
    // Sample 18 (0x12) with period 428 (0x1AC) and command C gives the bytes 0x11, 0xAC and 0x2C,
    // followed by the parameter.
    bytes.push_back(uint8_t((cell.Sample & 0xF0) | (cell.Period >> 8)));
    bytes.push_back(uint8_t(cell.Period & 0xFF));
    bytes.push_back(uint8_t(((cell.Sample & 0x0F) << 4) | cell.Command));
    bytes.push_back(cell.Param);
}

} // namespace

bool SerializeModule(const ModSong& song, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    if (!CheckSong(song, error))
        return false;

    PutText(bytes, song.Title, TitleLength);
    for (const ModSample& sample : song.Samples)
        PutSampleDescription(bytes, sample);
    // The header so far is 20 + 31 × 30 = 950 bytes; after these 134 bytes the patterns start at
    // 1084.
    bytes.push_back(uint8_t(song.Orders.size()));
    bytes.push_back(RestartByte);
    // Positions past the song stay 0, so the highest entry, which sets how many patterns a
    // player loads, is among the played ones.
    for (size_t i = 0; i < OrderSlots; ++i)
        bytes.push_back(i < song.Orders.size() ? song.Orders[i] : 0);
    bytes.insert(bytes.end(), FormatTag.begin(), FormatTag.end());

    // Patterns above the highest ordered one are left out. Those below it are written even if no
    // position plays them, 1024 bytes each.
    uint8_t highest = 0;
    for (uint8_t pattern : song.Orders)
        highest = std::max(highest, pattern);
    for (size_t p = 0; p <= highest; ++p) {
        for (const PatternRow& row : song.Patterns[p]) {
            for (const PatternCell& cell : row)
                PutCell(bytes, cell);
        }
    }
    // Sample data follows in slot order, matching the lengths in the descriptions; empty slots add
    // nothing.
    for (const ModSample& sample : song.Samples) {
        for (int8_t value : sample.Data)
            bytes.push_back(uint8_t(value));
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error) {
    // An existing file at the .part path is truncated and reused.
    const std::string partial = path + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot create " + partial;
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Closing flushes the stream, so a failed flush shows up in the check below.
        file.close();
        if (!file) {
            error = "cannot write " + partial;
            std::remove(partial.c_str());
            return false;
        }
    }
    // The target path is touched only here, after every byte was written; if the move fails, the
    // partial file is removed.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot move " + partial + " to " + path;
        std::remove(partial.c_str());
        return false;
    }
    return true;
}
