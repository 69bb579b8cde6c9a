// The host audio sinks: the `--audio` option, the clock-paced null sink, the WAV recorder and
// the SDL sink's fall-back when no sound device can be opened.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/audio_sink.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(AudioSinkTest, ParsesTheAudioOption) {
    struct Case {
        const char* Text;
        bool Ok;
        AudioSinkKind Kind;
        const char* Path;
    };
    const Case cases[] = {
        {"sdl", true, AudioSinkKind::Sdl, ""},
        {"SDL", true, AudioSinkKind::Sdl, ""},
        {"null", true, AudioSinkKind::Null, ""},
        {"wav:out.wav", true, AudioSinkKind::Wav, "out.wav"},
        {"WAV:My Song.WAV", true, AudioSinkKind::Wav, "My Song.WAV"},
        {"wav:", false, AudioSinkKind::Null, ""},
        {"", false, AudioSinkKind::Null, ""},
        {"pulse", false, AudioSinkKind::Null, ""},
        {"nul", false, AudioSinkKind::Null, ""},
        {"wav", false, AudioSinkKind::Null, ""},
    };
    for (const Case& c : cases) {
        AudioOption option{AudioSinkKind::Null, "untouched"};
        std::string error;
        EXPECT_EQ(ParseAudioOption(c.Text, option, error), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(option.Kind, c.Kind) << c.Text;
            EXPECT_EQ(option.WavPath, c.Path) << c.Text;
        } else {
            EXPECT_FALSE(error.empty()) << c.Text;
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.Text;
            EXPECT_EQ(option.WavPath, "untouched") << "unchanged on failure: " << c.Text;
        }
    }
}

TEST(AudioSinkTest, SamplesBecomeSixteenBitsClipped) {
    EXPECT_EQ(AudioSampleToPcm(0.0f), 0);
    EXPECT_EQ(AudioSampleToPcm(0.5f), 16384);
    EXPECT_EQ(AudioSampleToPcm(-0.5f), -16384);
    EXPECT_EQ(AudioSampleToPcm(1.0f), 32767);
    EXPECT_EQ(AudioSampleToPcm(3.0f), 32767);
    EXPECT_EQ(AudioSampleToPcm(-3.0f), -32767);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

TEST(AudioSinkTest, NullSinkPlaysByTheClock) {
    AudioSink sink;
    std::string error;
    const Clock::time_point before = Clock::now();
    ASSERT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Null, {}}, error));
    EXPECT_EQ(sink.Rate, HostAudioRate);
    const uint64_t written = HostAudioRate / 2; // half a second
    WriteAudioSink(sink, std::vector<float>(written * 2, 0.25f));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const uint64_t queued = QueuedAudioFrames(sink);
    const double elapsed = Seconds(Clock::now() - before);
    // Played at least what the sleep lasted and at most what the clock says has passed.
    const uint64_t played = written - queued;
    EXPECT_GE(played + 1, HostAudioRate * 60 / 1000);
    EXPECT_LE(static_cast<double>(played), elapsed * HostAudioRate + 1);

    // Run dry: the sink does not owe the lost time, new frames count from now.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const Clock::time_point refill = Clock::now();
    EXPECT_EQ(QueuedAudioFrames(sink), 0u);
    WriteAudioSink(sink, std::vector<float>(HostAudioRate / 10 * 2, 0.0f));
    const uint64_t after = QueuedAudioFrames(sink);
    EXPECT_LE(after, HostAudioRate / 10);
    EXPECT_GE(static_cast<double>(after) + 1,
              HostAudioRate / 10 - Seconds(Clock::now() - refill) * HostAudioRate);
    EXPECT_TRUE(CloseAudioSink(sink, error));
}

TEST(AudioSinkTest, WavSinkRecordsEveryFrame) {
    const std::string path = TestTempPath("sink.wav");
    AudioOption option;
    std::string error;
    ASSERT_TRUE(ParseAudioOption("wav:" + path, option, error));
    AudioSink sink;
    ASSERT_TRUE(OpenAudioSink(sink, option, error)) << error;
    // 250 ms in uneven pieces: a ramp on the left, its negative on the right.
    std::vector<float> all;
    const uint32_t frames = HostAudioRate / 4;
    for (uint32_t i = 0; i < frames; ++i) {
        const float x = static_cast<float>(i % 2000) / 1000.0f - 1.0f;
        all.push_back(x);
        all.push_back(-x);
    }
    for (size_t at = 0, piece = 1; at < all.size() / 2; piece = piece * 5 % 997 + 1) {
        const size_t n = std::min(piece, all.size() / 2 - at);
        WriteAudioSink(sink, std::span<const float>(all).subspan(at * 2, n * 2));
        at += n;
    }
    ASSERT_TRUE(CloseAudioSink(sink, error)) << error;

    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    EXPECT_EQ(wav.FormatTag, 1);
    EXPECT_EQ(wav.Channels, 2);
    EXPECT_EQ(wav.SampleRate, HostAudioRate);
    EXPECT_EQ(wav.BitsPerSample, 16);
    ASSERT_EQ(wav.Frames(), frames);
    EXPECT_EQ(wav.FileSize, 44u + frames * 4);
    for (uint32_t i = 0; i < frames; i += 97) {
        ASSERT_EQ(wav.Sample(i, 0), AudioSampleToPcm(all[2 * i])) << i;
        ASSERT_EQ(wav.Sample(i, 1), AudioSampleToPcm(all[2 * i + 1])) << i;
    }
}

TEST(AudioSinkTest, WavSinkThatCannotBeCreatedIsAnError) {
    AudioSink sink;
    std::string error;
    EXPECT_FALSE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Wav, "/no/such/dir/x.wav"}, error));
    EXPECT_NE(error.find("/no/such/dir/x.wav"), std::string::npos);
}

// Sets SDL's audio driver for one test and puts the variable back afterwards.
class SdlDriver {
public:
    explicit SdlDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            saved_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~SdlDriver() {
        if (saved_) {
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> saved_;
};

// Opens two SDL sinks where no driver works and ends the process: 0 when both fell back to
// null sinks that pace by the clock.
[[noreturn]] void OpenWithoutSoundDevice() {
    setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
    std::string error;
    AudioSink first;
    AudioSink second;
    bool ok =
        OpenAudioSink(first, AudioOption{}, error) && OpenAudioSink(second, AudioOption{}, error);
    ok = ok && first.Kind == AudioSinkKind::Null && second.Kind == AudioSinkKind::Null;
    // Paced like a null sink: a second of sound written is not all played at once.
    WriteAudioSink(first, std::vector<float>(HostAudioRate * 2, 0.0f));
    ok = ok && QueuedAudioFrames(first) > HostAudioRate / 2;
    ok = CloseAudioSink(first, error) && CloseAudioSink(second, error) && ok;
    std::exit(ok ? 0 : 1);
}

// The notice is given once per process, so this runs in a process of its own.
TEST(AudioSinkDeathTest, WithoutASoundDeviceSaysSoOnceAndPlaysSilently) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenWithoutSoundDevice(), testing::ExitedWithCode(0),
                "^corvantinelle: no sound device \\([^\n]+\\); playing without sound\n$");
}

TEST(AudioSinkTest, SdlSinkTakesSoundThroughItsRing) {
    const SdlDriver driver("dummy");
    AudioSink sink;
    std::string error;
    ASSERT_TRUE(OpenAudioSink(sink, AudioOption{}, error));
    if (sink.Kind != AudioSinkKind::Sdl) {
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    EXPECT_EQ(QueuedAudioFrames(sink), 0u);
    WriteAudioSink(sink, std::vector<float>(2000 * 2, 0.1f));
    EXPECT_LE(QueuedAudioFrames(sink), 2000u);
    // More than the ring holds: the rest is dropped, never overwriting what is queued.
    WriteAudioSink(sink, std::vector<float>(40000 * 2, 0.1f));
    EXPECT_LE(QueuedAudioFrames(sink), 16384u);
    EXPECT_TRUE(CloseAudioSink(sink, error));
    EXPECT_EQ(QueuedAudioFrames(sink), 0u) << "closed";
}

} // namespace
