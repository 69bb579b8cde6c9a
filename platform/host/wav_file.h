#pragma once
// WAV files of PCM sound, written as they are produced: open, append frames, finish. Used by
// the offline renderer and by anything else that records what a sound output plays.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

struct WavFormat {
    uint32_t SampleRate = 0;    // frames per second
    uint16_t Channels = 1;      // 1 or 2; a stereo frame is left, then right
    uint16_t BitsPerSample = 8; // 8 (unsigned, 128 = silence) or 16 (signed)
};

// One file being written. The header is written at open with zero sizes and completed by
// FinishWavFile, so a file that was never finished is recognisably incomplete.
struct WavFile {
    std::FILE* File = nullptr;
    WavFormat Format;
    uint32_t DataBytes = 0; // sample bytes appended so far
    bool Failed = false;    // a write failed; later appends do nothing, finishing reports it
    int FailReason = 0;     // why, as an errno value (ENOSPC, EFBIG for a full WAV, ...)
    bool Stream = false;    // a pipe or standard output: the sizes cannot be written back
    // For tests: the bytes the file may grow to before writing fails as on a full disk
    // (ENOSPC), the bytes that still fit reaching the file. No limit in normal use.
    uint64_t SizeLimitForTests = UINT64_MAX;
};

// Bytes of one frame in the format: channels x bytes per sample.
uint16_t WavFrameBytes(const WavFormat& format);

// The most frames a file of this format can hold: the RIFF sizes are 32-bit.
uint32_t WavFrameLimit(const WavFormat& format);

// Creates (or truncates) the file and writes the header. False when the format is not one of
// the four forms above, the rate is 0, or the file cannot be created.
bool OpenWavFile(WavFile& wav, const std::string& path, const WavFormat& format);

// Writes the header to an open stream (standard output) that cannot be rewound: its two sizes
// say "unknown" (0xFFFFFFFF), as readers of streamed WAV expect. The stream stays open.
bool OpenWavStream(WavFile& wav, std::FILE* stream, const WavFormat& format);

// Appends whole frames of interleaved samples: the 8-bit overload for 8-bit files, the 16-bit
// one (host-order words, stored little-endian) for 16-bit files. False when the samples do not
// fit the format (other bits, not a whole number of frames), the file would outgrow its 32-bit
// sizes, or writing fails; the file then counts as failed, and finishing it reports that.
bool AppendWavSamples(WavFile& wav, std::span<const uint8_t> samples);
bool AppendWavSamples(WavFile& wav, std::span<const int16_t> samples);

// Completes the sizes in the header (and the pad byte an odd data size needs) and closes the
// file; a stream gets the pad byte and is flushed. False when anything written to it failed.
bool FinishWavFile(WavFile& wav);

// Writes out what the stream still holds back. False, the file failing, when that is refused.
bool FlushWavFile(WavFile& wav);

// After a failed write (a full disk, a file size limit), leaves a file (not a stream) valid:
// keeps the whole frames that reached it, cuts off a partly written one and what the program
// still held back, writes the sizes for what is kept (DataBytes then) and closes it. False when
// even that cannot be done (the header itself never reached the file).
bool KeepWrittenWavFrames(WavFile& wav);

// Closes and deletes a file that is not wanted after all (an error part way); a stream is only
// let go.
void DiscardWavFile(WavFile& wav, const std::string& path);
