#include "platform/host/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t HeaderBytes = 44;
constexpr long RiffSizeOffset = 4;
constexpr long DataSizeOffset = 40;
// "WAVE", the format chunk (8 + 16) and the data chunk's own 8 bytes: the RIFF size without the
// sample data.
constexpr uint32_t RiffOverhead = HeaderBytes - 8;
constexpr uint16_t PcmFormatTag = 1;
// The RIFF size must hold the overhead, the data and a pad byte after odd data.
constexpr uint32_t MostDataBytes = UINT32_MAX - RiffOverhead - 1;

void PutLittle16(uint8_t* at, uint16_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void PutLittle32(uint8_t* at, uint32_t value) {
    PutLittle16(at, uint16_t(value));
    PutLittle16(at + 2, uint16_t(value >> 16));
}

bool ValidFormat(const WavFormat& format) {
    return format.SampleRate != 0 && (format.Channels == 1 || format.Channels == 2) &&
           (format.BitsPerSample == 8 || format.BitsPerSample == 16);
}

std::array<uint8_t, HeaderBytes> BuildHeader(const WavFormat& format, uint32_t dataBytes) {
    std::array<uint8_t, HeaderBytes> h{};
    const uint16_t frameBytes = WavFrameBytes(format);
    const uint32_t pad = dataBytes & 1;
    auto put = [&h](size_t at, const char(&tag)[5]) {
        for (size_t i = 0; i < 4; ++i) {
            h[at + i] = uint8_t(tag[i]);
        }
    };
    put(0, "RIFF");
    PutLittle32(&h[4], RiffOverhead + dataBytes + pad);
    put(8, "WAVE");
    put(12, "fmt ");
    PutLittle32(&h[16], 16);
    PutLittle16(&h[20], PcmFormatTag);
    PutLittle16(&h[22], format.Channels);
    PutLittle32(&h[24], format.SampleRate);
    PutLittle32(&h[28], format.SampleRate * frameBytes);
    PutLittle16(&h[32], frameBytes);
    PutLittle16(&h[34], format.BitsPerSample);
    put(36, "data");
    PutLittle32(&h[40], dataBytes);
    return h;
}

// The first failure is the one worth reporting; later ones follow from it.
void Fail(WavFile& wav, int reason) {
    if (!wav.Failed) {
        wav.FailReason = reason != 0 ? reason : EIO;
    }
    wav.Failed = true;
}

// How many of `count` bytes fit below a test's size limit from the current position.
size_t Room(const WavFile& wav, size_t count) {
    if (wav.SizeLimitForTests == UINT64_MAX) {
        return count;
    }
    const long at = std::ftell(wav.File);
    const uint64_t used = at < 0 ? 0 : uint64_t(at);
    return used >= wav.SizeLimitForTests
               ? 0
               : size_t(std::min<uint64_t>(count, wav.SizeLimitForTests - used));
}

bool Write(WavFile& wav, const uint8_t* bytes, size_t count) {
    if (wav.Failed) {
        return false;
    }
    const size_t room = Room(wav, count);
    if (std::fwrite(bytes, 1, room, wav.File) != room) {
        Fail(wav, errno);
    } else if (room < count) {
        // As a full disk does: the bytes that fit reach the file, the rest are refused.
        std::fflush(wav.File);
        Fail(wav, ENOSPC);
    }
    return !wav.Failed;
}

// Why `samples` samples of `bits` bits may not be appended, as an errno value; 0 when they may:
// the file is open and well, the samples match its form and make whole frames, and the sizes
// stay within 32 bits.
int RefusalReason(const WavFile& wav, size_t samples, uint16_t bits) {
    if (wav.File == nullptr || wav.Failed) {
        return wav.Failed ? wav.FailReason : EBADF;
    }
    if (wav.Format.BitsPerSample != bits || samples % wav.Format.Channels != 0) {
        return EINVAL;
    }
    const uint64_t bytes = uint64_t(samples) * (bits / 8);
    return wav.DataBytes + bytes <= MostDataBytes ? 0 : EFBIG;
}

// A refused append fails the whole file: it would otherwise lack the refused frames unnoticed.
bool Refuse(WavFile& wav, int reason) {
    Fail(wav, reason);
    return false;
}

} // namespace

uint16_t WavFrameBytes(const WavFormat& format) {
    return uint16_t(format.Channels * (format.BitsPerSample / 8));
}

uint32_t WavFrameLimit(const WavFormat& format) {
    const uint16_t frameBytes = WavFrameBytes(format);
    return frameBytes == 0 ? 0 : MostDataBytes / frameBytes;
}

bool OpenWavFile(WavFile& wav, const std::string& path, const WavFormat& format) {
    wav = WavFile{};
    if (!ValidFormat(format)) {
        return false;
    }
    wav.Format = format;
    wav.File = std::fopen(path.c_str(), "wb");
    if (wav.File == nullptr) {
        return false;
    }
    const std::array<uint8_t, HeaderBytes> header = BuildHeader(format, 0);
    return Write(wav, header.data(), header.size());
}

bool OpenWavStream(WavFile& wav, std::FILE* stream, const WavFormat& format) {
    constexpr uint32_t UnknownSize = 0xFFFFFFFF;
    wav = WavFile{};
    if (!ValidFormat(format) || stream == nullptr) {
        return false;
    }
    wav.Format = format;
    wav.File = stream;
    wav.Stream = true;
    std::array<uint8_t, HeaderBytes> header = BuildHeader(format, 0);
    PutLittle32(&header[RiffSizeOffset], UnknownSize);
    PutLittle32(&header[DataSizeOffset], UnknownSize);
    return Write(wav, header.data(), header.size());
}

bool AppendWavSamples(WavFile& wav, std::span<const uint8_t> samples) {
    if (const int reason = RefusalReason(wav, samples.size(), 8)) {
        return Refuse(wav, reason);
    }
    if (!Write(wav, samples.data(), samples.size())) {
        return false;
    }
    wav.DataBytes += uint32_t(samples.size());
    return true;
}

bool AppendWavSamples(WavFile& wav, std::span<const int16_t> samples) {
    if (const int reason = RefusalReason(wav, samples.size(), 16)) {
        return Refuse(wav, reason);
    }
    // Converted in pieces: WAV words are little-endian whatever the host's order.
    std::array<uint8_t, 4096> bytes;
    size_t done = 0;
    while (done < samples.size()) {
        const size_t count = std::min(samples.size() - done, bytes.size() / 2);
        for (size_t i = 0; i < count; ++i) {
            PutLittle16(&bytes[2 * i], uint16_t(samples[done + i]));
        }
        if (!Write(wav, bytes.data(), 2 * count)) {
            return false;
        }
        done += count;
    }
    wav.DataBytes += uint32_t(2 * samples.size());
    return true;
}

bool FinishWavFile(WavFile& wav) {
    if (wav.File == nullptr) {
        return false;
    }
    if (wav.DataBytes & 1) {
        const uint8_t pad = 0;
        Write(wav, &pad, 1);
    }
    if (wav.Stream) {
        if (std::fflush(wav.File) != 0 || std::ferror(wav.File) != 0) {
            Fail(wav, errno);
        }
        wav.File = nullptr;
        return !wav.Failed;
    }
    const std::array<uint8_t, HeaderBytes> header = BuildHeader(wav.Format, wav.DataBytes);
    if (std::fseek(wav.File, RiffSizeOffset, SEEK_SET) != 0 ||
        !Write(wav, &header[RiffSizeOffset], 4) ||
        std::fseek(wav.File, DataSizeOffset, SEEK_SET) != 0 ||
        !Write(wav, &header[DataSizeOffset], 4)) {
        Fail(wav, errno);
    }
    if (std::fclose(wav.File) != 0) {
        Fail(wav, errno);
    }
    wav.File = nullptr;
    return !wav.Failed;
}

bool FlushWavFile(WavFile& wav) {
    if (wav.File != nullptr && !wav.Failed && std::fflush(wav.File) != 0) {
        Fail(wav, errno);
    }
    return wav.File != nullptr && !wav.Failed;
}

bool KeepWrittenWavFrames(WavFile& wav) {
    if (wav.File == nullptr || wav.Stream) {
        return false;
    }
    // What the file system refused is still in the stream's buffer; it is not written now.
    __fpurge(wav.File);
    const int fd = fileno(wav.File);
    struct stat status{};
    bool kept = fstat(fd, &status) == 0 && status.st_size >= off_t{HeaderBytes};
    if (kept) {
        const uint64_t frameBytes = WavFrameBytes(wav.Format);
        const uint64_t onFile =
            std::min<uint64_t>(uint64_t(status.st_size) - HeaderBytes, MostDataBytes);
        // Whole frames, and an even size, whose pad byte would need room the disk may not have.
        wav.DataBytes = uint32_t(onFile / frameBytes * frameBytes & ~uint64_t{1});
        const std::array<uint8_t, HeaderBytes> header = BuildHeader(wav.Format, wav.DataBytes);
        kept = ftruncate(fd, off_t{HeaderBytes} + off_t{wav.DataBytes}) == 0 &&
               pwrite(fd, header.data(), header.size(), 0) == ssize_t{HeaderBytes};
    }
    kept = std::fclose(wav.File) == 0 && kept;
    wav.File = nullptr;
    return kept;
}

void DiscardWavFile(WavFile& wav, const std::string& path) {
    if (wav.Stream) {
        wav.File = nullptr;
        return;
    }
    if (wav.File != nullptr) {
        std::fclose(wav.File);
    }
    wav.File = nullptr;
    std::remove(path.c_str());
}
