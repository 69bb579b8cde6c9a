#include "modules/mod_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/dos/memory.h"

Module LoadedModule;

namespace {

constexpr long TagOffset = 1080;
constexpr size_t NewFormatHeaderBytes =
    1084; // title, 31 descriptions, length, restart, orders, tag
constexpr size_t OldFormatDescriptionBytes = 470; // title and 15 descriptions
constexpr size_t OldFormatOrderBytes = 130;       // length, restart byte, orders
constexpr size_t DescriptionBytes = 30;
constexpr size_t DescriptionsOffset = TitleBytes;
constexpr std::array<std::array<uint8_t, 4>, 2> NewFormatTags = {{
    {'M', '.', 'K', '.'},
    {'F', 'L', 'T', '4'},
}};
// Sample lengths are 16-bit byte counts; the largest even one is kept of a longer sample.
constexpr uint32_t LongestSample = 0xFFFE;
// A loop end at or below this many bytes means the sample does not loop.
constexpr uint16_t ShortestLoopEnd = 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadExactly(std::FILE* file, void* into, size_t bytes) {
    return std::fread(into, 1, bytes, file) == bytes;
}

uint16_t WordAsInMemory(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint16_t ByteSwapped(uint16_t word) {
    return uint16_t(word << 8 | word >> 8);
}

// Until converted, a description holds the file's bytes exactly as they lie in memory.
void StoreRawDescription(SampleHeader& header, const uint8_t* raw) {
    std::memcpy(header.Name.data(), raw, SampleNameBytes);
    header.Length = WordAsInMemory(raw + 22);
    header.Volume = raw[24];
    header.Finetune = raw[25];
    header.LoopStart = WordAsInMemory(raw + 26);
    header.LoopEnd = WordAsInMemory(raw + 28);
}

void StoreHeader(const uint8_t* header, int samples, size_t orderOffset) {
    Module& song = LoadedModule;
    std::memcpy(song.Title.data(), header, TitleBytes);
    for (int i = 0; i < samples; ++i) {
        StoreRawDescription(song.Samples[i], header + DescriptionsOffset + i * DescriptionBytes);
    }
    for (int i = samples; i < MaxSamples; ++i) {
        song.Samples[i] = SampleHeader{};
    }
    song.SongLength = header[orderOffset];
    song.RestartByte = header[orderOffset + 1];
    std::memcpy(song.Orders.data(), header + orderOffset + 2, OrderEntries);
}

// Converts one description to byte counts and repairs loop points that do not fit the sample.
// Returns how many bytes of sample data the file holds for it.
uint32_t ConvertDescription(SampleHeader& header) {
    const uint32_t fileBytes = uint32_t(ByteSwapped(header.Length)) * 2;
    // Quirk: a sample of 32,768 words or more does not fit a 16-bit length, so its first 65,534
    // bytes are kept rather than a wrapped length (the loader skips the rest so that the samples
    // after it are read from their own place in the file).
    header.Length = uint16_t(std::min(fileBytes, LongestSample));
    std::swap(header.Volume, header.Finetune);
    header.LoopStart = uint16_t(ByteSwapped(header.LoopStart) * 2);
    header.LoopEnd = uint16_t(ByteSwapped(header.LoopEnd) * 2 + header.LoopStart); // wraps
    if (header.LoopEnd <= ShortestLoopEnd) {
        header.LoopEnd = 0;
    }

    // Quirk: the start is carried signed through both repairs: when it lies beyond the end, the
    // first repair may take it below zero and the second brings it back to 0.
    const int32_t length = header.Length;
    int32_t loopStart = header.LoopStart;
    if (loopStart > length) {
        loopStart = length - header.LoopEnd + loopStart;
    }
    if (header.LoopEnd > length) {
        loopStart = length - header.LoopEnd + loopStart;
        header.LoopEnd = header.Length;
        if (loopStart < 0) {
            loopStart = 0;
        }
    }
    header.LoopStart = uint16_t(loopStart);
    // Quirk: a loop of no length (a loop-length word of 0) ends at its start, and one whose end
    // wrapped past 65,535 bytes before it; neither can be played (the first would hold one
    // byte for ever), so the sample plays once.
    if (header.LoopEnd != 0 && header.LoopStart >= header.LoopEnd) {
        header.LoopEnd = 0;
    }
    return fileBytes;
}

// Reads the sample data that follows the patterns, in file order. Sets LoadError and returns
// false on the first sample that cannot be stored or read.
bool ReadSampleData(std::FILE* file, const std::array<uint32_t, MaxSamples>& fileBytes) {
    Module& song = LoadedModule;
    for (int i = 0; i < song.SampleCount; ++i) {
        const uint16_t length = song.Samples[i].Length;
        if (length == 0) {
            continue; // takes no room in the file
        }
        song.LoadError = LoadNotEnoughMemory;
        if (LargestFreeBlock() < length) {
            return false;
        }
        std::vector<int8_t>& buffer = song.SampleBuffers[i];
        buffer.resize(length);
        song.LoadError = LoadSampleRead;
        if (!ReadExactly(file, buffer.data(), length)) {
            buffer = {};
            return false;
        }
        if (fileBytes[i] > length && std::fseek(file, long(fileBytes[i] - length), SEEK_CUR) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const int8_t> SampleData(int sample) {
    if (sample < 0 || sample >= MaxSamples) {
        return {};
    }
    return LoadedModule.SampleBuffers[sample];
}

std::span<int8_t> MutableSampleData(int sample) {
    if (sample < 0 || sample >= MaxSamples) {
        return {};
    }
    return LoadedModule.SampleBuffers[sample];
}

std::span<const uint8_t> PatternRow(int pattern, int row) {
    const std::vector<uint8_t>& data = LoadedModule.PatternData;
    if (pattern < 0 || row < 0 || row >= PatternRows) {
        return {};
    }
    const size_t offset = size_t(pattern) * PatternSize + size_t(row) * RowBytes;
    if (offset + RowBytes > data.size()) {
        return {};
    }
    return std::span<const uint8_t>(data).subspan(offset, RowBytes);
}

void LoadModule(std::string_view path) {
    Module& song = LoadedModule;
    for (std::vector<int8_t>& buffer : song.SampleBuffers) {
        buffer = {};
    }
    song.DescriptionsConverted = false;

    song.LoadError = LoadFileNotFound;
    File file(std::fopen(std::string(path).c_str(), "rb"));
    if (!file) {
        return;
    }

    // The tag decides the format; any other four bytes there mean the old 15-sample form.
    std::array<uint8_t, 4> tag{};
    bool readsComplete = std::fseek(file.get(), TagOffset, SEEK_SET) == 0 &&
                         ReadExactly(file.get(), tag.data(), tag.size());
    readsComplete = std::fseek(file.get(), 0, SEEK_SET) == 0 && readsComplete;
    const bool newFormat =
        std::find(NewFormatTags.begin(), NewFormatTags.end(), tag) != NewFormatTags.end();

    std::array<uint8_t, NewFormatHeaderBytes> header{};
    if (newFormat) {
        song.SampleCount = MaxSamples;
        readsComplete =
            ReadExactly(file.get(), header.data(), NewFormatHeaderBytes) && readsComplete;
        StoreHeader(header.data(), MaxSamples, DescriptionsOffset + MaxSamples * DescriptionBytes);
        std::memcpy(song.Signature.data(), header.data() + TagOffset, song.Signature.size());
    } else {
        song.SampleCount = OldFormatSamples;
        readsComplete =
            ReadExactly(file.get(), header.data(), OldFormatDescriptionBytes) && readsComplete;
        readsComplete = ReadExactly(file.get(), header.data() + OldFormatDescriptionBytes,
                                    OldFormatOrderBytes) &&
                        readsComplete;
        StoreHeader(header.data(), OldFormatSamples, OldFormatDescriptionBytes);
        song.Signature = {};
    }

    // Quirk: every one of the 128 entries counts, not only the ones the song plays.
    song.PatternCount = uint16_t(*std::max_element(song.Orders.begin(), song.Orders.end()) + 1);
    song.LoadError = LoadNotEnoughMemory;
    song.PatternBytes = song.PatternCount * PatternSize;
    if (LargestFreeBlock() < song.PatternBytes) {
        return;
    }
    song.PatternData.assign(song.PatternBytes, 0);
    song.LoadError = LoadDataRead;
    if (!ReadExactly(file.get(), song.PatternData.data(), song.PatternBytes) || !readsComplete) {
        return;
    }

    std::array<uint32_t, MaxSamples> fileBytes{};
    for (int i = 0; i < song.SampleCount; ++i) {
        fileBytes[i] = ConvertDescription(song.Samples[i]);
    }
    song.DescriptionsConverted = true;

    if (!ReadSampleData(file.get(), fileBytes)) {
        return;
    }
    song.LoadError = LoadOk;
    ++song.LoadCount;
}

void FreeModule() {
    Module& song = LoadedModule;
    if (song.PatternBytes > 0) {
        song.PatternData = {};
    }
    song.PatternBytes = 0;
    for (int i = 0; i < song.SampleCount; ++i) {
        if (song.Samples[i].Length != 0 && !song.SampleBuffers[i].empty()) {
            song.SampleBuffers[i] = {};
            song.Samples[i].Length = 0;
        }
    }
}

void ClearModule() {
    LoadedModule = Module{};
}
