/*
 * Writes WAV files through OpenWavFile, AppendWavSamples and FinishWavFile, then reads them back
 * with ReadWav to check the 44-byte header, the sizes and the sample bytes. Appends must match the
 * format's width and fill whole frames; a refused append makes FinishWavFile fail. When a write is
 * cut short by a full disk (SizeLimitForTests) or a process file-size limit (FileSizeLimit),
 * KeepWrittenWavFrames closes the file with only the whole frames that reached it. FlushWavFile
 * brings out refusals that buffering held back.
 */
#include "platform/host/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

namespace {

// FrameBytes is the expected block align, channels times bytes per sample.
struct HeaderCase {
    WavFormat Format;
    uint16_t FrameBytes;
};

TEST(WavFile, HeaderDescribesEachForm) {
    const HeaderCase cases[] = {
        {{.SampleRate = 18078, .Channels = 1, .BitsPerSample = 8}, 1},
        {{.SampleRate = 17857, .Channels = 2, .BitsPerSample = 8}, 2},
        {{.SampleRate = 45454, .Channels = 1, .BitsPerSample = 16}, 2},
        {{.SampleRate = 1, .Channels = 2, .BitsPerSample = 16}, 4},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Format.Channels << " x " << c.Format.BitsPerSample << " bits");
        const std::string path = TestTempPath("header.wav");
        WavFile wav;
        ASSERT_TRUE(OpenWavFile(wav, path, c.Format));
        // Six frames of silence: 0x80 for unsigned bytes, 0 for words. For 2 channels of 16 bits
        // that is 12 samples, 24 data bytes, a 68-byte file and a RIFF size of 60.
        const uint32_t samples = 6 * c.Format.Channels; // six frames
        if (c.Format.BitsPerSample == 8) {
            ASSERT_TRUE(AppendWavSamples(wav, std::vector<uint8_t>(samples, 0x80)));
        } else {
            ASSERT_TRUE(AppendWavSamples(wav, std::vector<int16_t>(samples, 0)));
        }
        ASSERT_TRUE(FinishWavFile(wav));

        WavContents read;
        ASSERT_TRUE(ReadWav(path, read));
        EXPECT_EQ(read.FormatTag, 1);
        EXPECT_EQ(read.Channels, c.Format.Channels);
        EXPECT_EQ(read.BitsPerSample, c.Format.BitsPerSample);
        EXPECT_EQ(read.SampleRate, c.Format.SampleRate);
        EXPECT_EQ(read.BlockAlign, c.FrameBytes);
        // The byte rate is rate times frame bytes, e.g. 45454 * 2 = 90908.
        EXPECT_EQ(read.ByteRate, c.Format.SampleRate * c.FrameBytes);
        EXPECT_EQ(read.DataSize, 6u * c.FrameBytes);
        EXPECT_EQ(read.FileSize, 44u + read.DataSize);
        EXPECT_EQ(read.RiffSize, read.FileSize - 8);
        EXPECT_EQ(WavFrameBytes(c.Format), c.FrameBytes);
    }
}

TEST(WavFile, WordsAreLittleEndianAcrossManyAppends) {
    const std::string path = TestTempPath("words.wav");
    WavFile wav;
    ASSERT_TRUE(OpenWavFile(wav, path, {.SampleRate = 8000, .Channels = 2, .BitsPerSample = 16}));
    // More words than one conversion pass takes, in uneven pieces.
    std::vector<int16_t> words(9000);
    for (size_t i = 0; i < words.size(); ++i) {
        // The product wraps into int16_t, giving a varied run of values.
        words[i] = int16_t(i * 37 - 20000);
    }
    // -32768 and 0x1234 must come out as bytes 00 80 and 34 12, checked below.
    words[0] = -32768;
    words[1] = 0x1234;
    ASSERT_TRUE(AppendWavSamples(wav, std::span(words).first(2)));
    ASSERT_TRUE(AppendWavSamples(wav, std::span(words).subspan(2, 5000)));
    ASSERT_TRUE(AppendWavSamples(wav, std::span(words).subspan(5002)));
    ASSERT_TRUE(FinishWavFile(wav));

    WavContents read;
    ASSERT_TRUE(ReadWav(path, read));
    ASSERT_EQ(read.Frames(), 4500u);
    EXPECT_EQ(read.Data[0], 0x00);
    EXPECT_EQ(read.Data[1], 0x80);
    EXPECT_EQ(read.Data[2], 0x34);
    EXPECT_EQ(read.Data[3], 0x12);
    for (uint32_t frame = 0; frame < read.Frames(); ++frame) {
        ASSERT_EQ(read.Sample(frame, 0), words[2 * frame]) << frame;
        ASSERT_EQ(read.Sample(frame, 1), words[2 * frame + 1]) << frame;
    }
}

// Three data bytes are odd, so one pad byte follows: 44 + 3 + 1 = 48 bytes on disk. DataSize stays
// 3, and the RIFF size counts the pad, 48 - 8 = 40.
TEST(WavFile, OddDataGetsAPadByteOutsideTheDataSize) {
    const std::string path = TestTempPath("odd.wav");
    WavFile wav;
    ASSERT_TRUE(OpenWavFile(wav, path, {.SampleRate = 11025, .Channels = 1, .BitsPerSample = 8}));
    ASSERT_TRUE(AppendWavSamples(wav, std::vector<uint8_t>{1, 2, 3}));
    ASSERT_TRUE(FinishWavFile(wav));
    WavContents read;
    ASSERT_TRUE(ReadWav(path, read));
    EXPECT_EQ(read.DataSize, 3u);
    EXPECT_EQ(read.FileSize, 48u);
    EXPECT_EQ(read.RiffSize, 40u); // the pad byte belongs to the RIFF chunk
    EXPECT_EQ(read.Data, (std::vector<uint8_t>{1, 2, 3, 0}));
}

TEST(WavFile, SamplesThatDoNotFitTheFormatFailTheFile) {
    const std::string path = TestTempPath("refused.wav");
    struct Refusal {
        const char* What;
        WavFormat Format;
        bool Wide;    // append 16-bit samples
        size_t Count; // samples
    };
    // Width mismatches either way, and 3 bytes in an 8-bit stereo file, which is one and a half
    // frames.
    const Refusal refusals[] = {
        {"words into a byte file",
         {.SampleRate = 8000, .Channels = 1, .BitsPerSample = 8},
         true,
         2},
        {"bytes into a word file",
         {.SampleRate = 8000, .Channels = 1, .BitsPerSample = 16},
         false,
         2},
        {"half a stereo frame", {.SampleRate = 8000, .Channels = 2, .BitsPerSample = 8}, false, 3},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.What);
        WavFile wav;
        ASSERT_TRUE(OpenWavFile(wav, path, r.Format));
        const bool appended = r.Wide ? AppendWavSamples(wav, std::vector<int16_t>(r.Count))
                                     : AppendWavSamples(wav, std::vector<uint8_t>(r.Count));
        EXPECT_FALSE(appended);
        EXPECT_FALSE(FinishWavFile(wav)) << "the file lacks the refused samples";
    }
}

TEST(WavFile, UnusableFormatsAndPathsAreRefusedAtOpen) {
    const std::string path = TestTempPath("unusable.wav");
    // Removed first, so the fopen checks below see only a file that OpenWavFile created.
    std::remove(path.c_str());
    for (const WavFormat format :
         {WavFormat{.SampleRate = 0, .Channels = 1, .BitsPerSample = 8},
          WavFormat{.SampleRate = 8000, .Channels = 3, .BitsPerSample = 8},
          WavFormat{.SampleRate = 8000, .Channels = 1, .BitsPerSample = 12}}) {
        WavFile wav;
        EXPECT_FALSE(OpenWavFile(wav, path, format));
        EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr) << "no file for a format refused";
    }
    WavFile wav;
    // The missing directory makes the open fail even though the format is valid.
    EXPECT_FALSE(OpenWavFile(wav, TestTempPath("no-such-dir/x.wav"),
                             {.SampleRate = 8000, .Channels = 1, .BitsPerSample = 8}));
}

// Sample i of a recording: every sample differs from its neighbours, so a cut in the wrong
// place shows.
int16_t WordAt(uint32_t i) {
    // The cast wraps, and neighbouring samples differ by 7, so a shifted cut changes the values
    // read.
    return int16_t(i * 7 - 3000);
}

// Appends frames of WordAt (or its low byte in a byte file) in pieces of 64 until the file
// refuses them or `most` are in; returns how many frames the file took.
uint32_t AppendUntilRefused(WavFile& wav, uint32_t most) {
    // Pieces of 64 frames; frames counts only pieces that were taken, so a refused piece is left
    // out of the count even if part of it reached the file.
    constexpr uint32_t Piece = 64;
    const uint16_t channels = wav.Format.Channels;
    uint32_t frames = 0;
    while (frames < most) {
        std::vector<int16_t> words(size_t{Piece} * channels);
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = WordAt(uint32_t(frames * channels + i));
        }
        const bool taken =
            wav.Format.BitsPerSample == 16
                ? AppendWavSamples(wav, words)
                : AppendWavSamples(wav, std::vector<uint8_t>(words.begin(), words.end()));
        if (!taken) {
            break;
        }
        frames += Piece;
    }
    return frames;
}

// The file holds `frames` whole frames of WordAt, and its header says so.
void ExpectValidRecording(const std::string& path, const WavFormat& format, uint32_t frames) {
    WavContents read;
    ASSERT_TRUE(ReadWav(path, read));
    EXPECT_EQ(read.Frames(), frames);
    EXPECT_EQ(read.DataSize, frames * WavFrameBytes(format));
    EXPECT_EQ(read.FileSize, 44u + read.DataSize);
    EXPECT_EQ(read.RiffSize, read.FileSize - 8);
    // Checks the first, middle and last frames against WordAt, comparing a byte file with the low
    // byte as an unsigned value.
    for (const uint32_t frame : {0u, frames / 2, frames - 1}) {
        for (int channel = 0; channel < format.Channels; ++channel) {
            const int16_t word = WordAt(frame * format.Channels + uint32_t(channel));
            const int expected = format.BitsPerSample == 16 ? word : uint8_t(word);
            ASSERT_EQ(read.Sample(frame, channel), expected) << frame;
        }
    }
}

constexpr WavFormat StereoWords{.SampleRate = 48000, .Channels = 2, .BitsPerSample = 16};
constexpr WavFormat MonoBytes{.SampleRate = 8000, .Channels = 1, .BitsPerSample = 8};

TEST(WavFile, AFullDiskLeavesTheWholeFramesThatReachedTheFile) {
    struct Case {
        const char* What;
        WavFormat Format;
        uint64_t Room; // bytes the disk takes of the file
        uint32_t Kept; // frames left in it
    };
    // Room is the space that takes the whole file. For 44 + 4 * 1234 + 3, the three bytes of the
    // partial frame are dropped, leaving 1234 frames. For 44 + 777 mono bytes, 777 is odd and its
    // pad byte would not fit, so 776 are kept.
    const Case cases[] = {
        {"ending on a frame", StereoWords, 44 + 4 * 1000, 1000},
        {"half a frame cut off", StereoWords, 44 + 4 * 1000 + 2, 1000},
        {"three bytes of a frame cut off", StereoWords, 44 + 4 * 1234 + 3, 1234},
        {"an odd byte given up, as its pad byte might not fit", MonoBytes, 44 + 777, 776},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = TestTempPath("full.wav");
        WavFile wav;
        ASSERT_TRUE(OpenWavFile(wav, path, c.Format));
        wav.SizeLimitForTests = c.Room;
        // Fewer than 100000 frames taken shows the disk limit stopped the appends.
        EXPECT_LT(AppendUntilRefused(wav, 100000), 100000u);
        EXPECT_EQ(wav.FailReason, ENOSPC);
        ASSERT_TRUE(KeepWrittenWavFrames(wav));
        EXPECT_EQ(wav.File, nullptr);
        // DataBytes is cut back to whole frames, and the file is closed by the keep.
        EXPECT_EQ(wav.DataBytes, c.Kept * WavFrameBytes(c.Format));
        ExpectValidRecording(path, c.Format, c.Kept);
    }
}

TEST(WavFile, AFileSizeLimitLeavesTheWholeFramesThatReachedTheFile) {
    const std::string path = TestTempPath("limited.wav");
    WavFile wav;
    ASSERT_TRUE(OpenWavFile(wav, path, StereoWords));
    {
        // 44 + 4 * 3000 + 1 bytes allows 3000 stereo word frames plus one stray byte, which is
        // dropped. The limit's scope ends before the file is read back.
        const FileSizeLimit limit(44 + 4 * 3000 + 1);
        EXPECT_LT(AppendUntilRefused(wav, 100000), 100000u);
        EXPECT_EQ(wav.FailReason, EFBIG);
        EXPECT_TRUE(KeepWrittenWavFrames(wav));
    }
    ExpectValidRecording(path, StereoWords, 3000);
}

// Appends the stream holds back are refused only when it writes them out.
TEST(WavFile, AFlushFindsTheLimitTheBufferedFramesMeet) {
    const std::string path = TestTempPath("flushed.wav");
    WavFile wav;
    ASSERT_TRUE(OpenWavFile(wav, path, StereoWords));
    {
        // 44 + 2002 bytes holds 500 frames and half of another. The 576 appended frames, 2304
        // bytes, are all accepted while buffered; only the flush meets the limit.
        const FileSizeLimit limit(44 + 4 * 500 + 2);
        EXPECT_EQ(AppendUntilRefused(wav, 576), 576u) << "held back, not refused yet";
        EXPECT_FALSE(FlushWavFile(wav));
        EXPECT_EQ(wav.FailReason, EFBIG);
        EXPECT_TRUE(KeepWrittenWavFrames(wav));
    }
    ExpectValidRecording(path, StereoWords, 500);
    // KeepWrittenWavFrames closed the file, so a later flush has nothing to write to.
    EXPECT_FALSE(FlushWavFile(wav)) << "closed";
}

TEST(WavFile, AFileWhoseHeaderNeverFitCannotBeKept) {
    const std::string path = TestTempPath("headless.wav");
    WavFile wav;
    ASSERT_TRUE(OpenWavFile(wav, path, StereoWords));
    {
        // 20 bytes is less than the 44-byte header, so no frame can be valid and the keep fails,
        // though the file is still closed.
        const FileSizeLimit limit(20);
        EXPECT_FALSE(FlushWavFile(wav));
        EXPECT_FALSE(KeepWrittenWavFrames(wav));
    }
    EXPECT_EQ(wav.File, nullptr);
}

} // namespace
