/*
 * Turns a module song into file bytes in two stages. SerializeModule checks a ModSong with
 * CheckSong, converts it with FileOf into a ModFile of stored fields (byte lengths halved into
 * words, tag and restart byte filled in), and hands that to BuildModFile. BuildModFile writes the
 * header, the order list, the patterns and then the sample data, and checks nothing.
 * PatternDataOffset and SampleDataOffset compute the same layout BuildModFile writes, so any
 * change to one must be made in both. WriteFileReplacing puts finished bytes on disk through a
 * temporary file.
 */
#include "tools/mod_writer/mod_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

constexpr int UntaggedSampleSlots = 15;
// Each description is 22 name bytes plus a length word, finetune, volume, and loop start and loop
// length words: 22 + 2 + 1 + 1 + 2 + 2 = 30, as PutDescription writes it.
constexpr size_t DescriptionBytes = 30;
// Four bytes per cell, as PutCell writes them: 64 rows × 4 tracks × 4 = 1024 bytes per pattern.
constexpr size_t PatternBytes = size_t(RowsPerPattern) * TrackCount * 4;

// A well-formed song is written the way most files are: tagged "M.K." with the conventional
// restart byte, which players ignore.
constexpr char SongTag[] = "M.K.";
constexpr uint8_t SongRestartByte = 127;
constexpr uint32_t LongestSample = 65534; // the player addresses sample bytes with 16 bits
constexpr size_t PatternLimit = 64;       // nor can it address patterns beyond this

// Writes exactly `width` bytes: longer text is cut, and shorter text is padded with zero bytes.
void PutText(std::vector<uint8_t>& bytes, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes.push_back(i < text.size() ? uint8_t(text[i]) : 0);
    }
}

void PutWord(std::vector<uint8_t>& bytes, uint16_t word) {
    bytes.push_back(uint8_t(word >> 8));
    bytes.push_back(uint8_t(word & 0xFF));
}

// An empty tag selects the 15-slot form; any non-empty tag, whatever its text, gives 31 slots.
int SampleSlotsOf(const ModFile& file) {
    return file.Tag.empty() ? UntaggedSampleSlots : SampleSlots;
}

// Counts over all 128 order slots, including those past the song length. Orders {0, 3, 1} with the
// rest 0 give 4. The array never has fewer than 128 entries, so max_element always finds one.
size_t PatternsInFile(const ModFile& file) {
    return 1 + size_t(*std::max_element(file.Orders.begin(), file.Orders.end()));
}

void PutDescription(std::vector<uint8_t>& bytes, const ModFileSample& sample) {
    PutText(bytes, sample.Name, SampleNameLength);
    PutWord(bytes, sample.LengthWords);
    bytes.push_back(sample.Finetune);
    bytes.push_back(sample.Volume);
    PutWord(bytes, sample.LoopStartWords);
    PutWord(bytes, sample.LoopLengthWords);
}

// Sample number split over two nibbles, period in twelve bits, command, parameter. Bits a field
// cannot hold are dropped.
void PutCell(std::vector<uint8_t>& bytes, const PatternCell& cell) {
    // Sample 0x1F, period 428 (0x1AC), command 0xC and parameter 0x40 give 0x11, 0xAC, 0xFC, 0x40:
    // the sample's high nibble shares a byte with the period's top four bits.
    bytes.push_back(uint8_t((cell.Sample & 0xF0) | (cell.Period >> 8 & 0x0F)));
    bytes.push_back(uint8_t(cell.Period & 0xFF));
    bytes.push_back(uint8_t((cell.Sample & 0x0F) << 4 | (cell.Command & 0x0F)));
    bytes.push_back(cell.Param);
}

// The result is whether `error` is still empty afterwards, so `error` must be empty on entry. Only
// the first problem found is reported.
bool CheckSample(const ModSample& sample, int number, std::string& error) {
    const std::string which = "sample " + std::to_string(number);
    if (sample.Name.size() > SampleNameLength) {
        error = which + " has a name longer than 22 characters";
    } else if (sample.Data.size() % 2 != 0 || sample.Data.size() > LongestSample) {
        error = which + " has an odd length or is longer than 65534 bytes";
    } else if (sample.LoopStart % 2 != 0 || sample.LoopLength % 2 != 0) {
        error = which + " has a loop that does not lie on words";
    } else if (sample.LoopLength != 0 &&
               (sample.LoopLength <= 4 ||
                sample.LoopStart + sample.LoopLength > sample.Data.size())) {
        error = which + " has a loop outside its data or too short to play";
    } else if (sample.Finetune > 15 || sample.Volume > 64) {
        error = which + " has a finetune above 15 or a volume above 64";
    }
    return error.empty();
}

// FileOf and BuildModFile rely on these limits: the order count must fit a byte and the 128-slot
// array, and every order must name a pattern that is held.
bool CheckSong(const ModSong& song, std::string& error) {
    if (song.Title.size() > TitleLength) {
        error = "the title is longer than 20 characters";
    } else if (song.Orders.empty() || song.Orders.size() > OrderSlots) {
        error = "the order list must hold 1 to 128 positions";
    } else if (song.Patterns.empty() || song.Patterns.size() > PatternLimit) {
        error = "the song must have 1 to 64 patterns";
    }
    if (!error.empty()) {
        return false;
    }
    for (uint8_t pattern : song.Orders) {
        if (pattern >= song.Patterns.size()) {
            error =
                "the order list names pattern " + std::to_string(pattern) + ", which is missing";
            return false;
        }
    }
    for (int i = 0; i < SampleSlots; ++i) {
        if (!CheckSample(song.Samples[size_t(i)], i + 1, error)) {
            return false;
        }
    }
    for (const Pattern& pattern : song.Patterns) {
        for (const auto& row : pattern) {
            for (const PatternCell& cell : row) {
                // Sample 0 is allowed. Periods above 12 bits and commands above 4 bits would be
                // cut by PutCell, so they are refused here.
                if (cell.Sample > SampleSlots || cell.Period > 0x0FFF || cell.Command > 15) {
                    error = "a pattern cell holds a value the format cannot store";
                    return false;
                }
            }
        }
    }
    return true;
}

// A checked sample's description; one that plays once keeps the field defaults, loop 0 and one
// word long.
ModFileSample FileSample(const ModSample& sample) {
    ModFileSample stored;
    stored.Name = sample.Name;
    // Checked data is even and at most 65534 bytes, so halving fits 16 bits: 1000 bytes become 500
    // words.
    stored.LengthWords = uint16_t(sample.Data.size() / 2);
    stored.Finetune = sample.Finetune;
    stored.Volume = sample.Volume;
    if (sample.LoopLength != 0) {
        stored.LoopStartWords = uint16_t(sample.LoopStart / 2);
        stored.LoopLengthWords = uint16_t(sample.LoopLength / 2);
    }
    stored.Data = sample.Data;
    return stored;
}

// Positions past the song stay 0, so the highest entry, which sets how many patterns a player
// loads, is among the played ones.
ModFile FileOf(const ModSong& song) {
    ModFile file;
    file.Title = song.Title;
    file.Tag = SongTag;
    for (const ModSample& sample : song.Samples) {
        file.Samples.push_back(FileSample(sample));
    }
    file.SongLength = uint8_t(song.Orders.size());
    file.RestartByte = SongRestartByte;
    std::copy(song.Orders.begin(), song.Orders.end(), file.Orders.begin());
    file.Patterns = song.Patterns;
    return file;
}

} // namespace

bool SerializeModule(const ModSong& song, std::vector<uint8_t>& bytes, std::string& error) {
    // Cleared first, so a refused song leaves `bytes` empty rather than holding an earlier result.
    bytes.clear();
    if (!CheckSong(song, error)) {
        return false;
    }
    bytes = BuildModFile(FileOf(song));
    return true;
}

// The title, the sample descriptions, the song length and restart bytes, the 128 orders, then the
// tag: 20 + 31 × 30 + 2 + 128 + 4 = 1084 for an "M.K." file, and 20 + 15 × 30 + 2 + 128 = 600
// untagged.
size_t PatternDataOffset(const ModFile& file) {
    return TitleLength + size_t(SampleSlotsOf(file)) * DescriptionBytes + 2 + OrderSlots +
           file.Tag.size();
}

// With highest order 3, this gives 1084 + 4 × 1024 = 5180.
size_t SampleDataOffset(const ModFile& file) {
    return PatternDataOffset(file) + PatternsInFile(file) * PatternBytes;
}

std::vector<uint8_t> BuildModFile(const ModFile& file) {
    std::vector<uint8_t> bytes;
    PutText(bytes, file.Title, TitleLength);
    // Slots with no given sample get the default description: length 0, volume 64, loop start 0,
    // loop length 1.
    const ModFileSample empty;
    const size_t slots = size_t(SampleSlotsOf(file));
    for (size_t i = 0; i < slots; ++i) {
        PutDescription(bytes, i < file.Samples.size() ? file.Samples[i] : empty);
    }
    bytes.push_back(file.SongLength);
    bytes.push_back(file.RestartByte);
    bytes.insert(bytes.end(), file.Orders.begin(), file.Orders.end());
    // Written at its own length, so an empty tag adds no bytes.
    PutText(bytes, file.Tag, file.Tag.size());

    const Pattern blank{};
    // Patterns the orders reach but Patterns does not hold are written as zero cells. Patterns
    // past the highest order are not written.
    for (size_t p = 0; p < PatternsInFile(file); ++p) {
        for (const auto& row : p < file.Patterns.size() ? file.Patterns[p] : blank) {
            for (const PatternCell& cell : row) {
                PutCell(bytes, cell);
            }
        }
    }
    // Each sample takes exactly LengthWords × 2 bytes, so longer Data is cut. Shorter Data is
    // completed with (b × 7 + i) truncated to a byte: in slot i = 2, byte b = 3 is 23.
    for (size_t i = 0; i < std::min(file.Samples.size(), slots); ++i) {
        const ModFileSample& sample = file.Samples[i];
        const size_t length = size_t(sample.LengthWords) * 2;
        for (size_t b = 0; b < length; ++b) {
            bytes.push_back(b < sample.Data.size() ? uint8_t(sample.Data[b]) : uint8_t(b * 7 + i));
        }
    }
    return bytes;
}

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error) {
    const std::string partial = path + ".part";
    {
        // The stream lives in this block so that it is closed and destroyed before the rename.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) {
            error = "cannot create " + partial;
            return false;
        }
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        file.close();
        // Checking after close catches failures of both the write and the flush. The partial file
        // is then removed.
        if (!file) {
            error = "cannot write " + partial;
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        error = "cannot move " + partial + " to " + path;
        std::remove(partial.c_str());
        return false;
    }
    return true;
}
