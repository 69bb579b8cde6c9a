// The host audio sinks: the `--audio` option, the clock-paced null sink, the WAV recorder and
// the SDL sink's fall-back when no sound device can be opened, and what the sinks do when their
// device goes away or their disk fills while the program plays.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/audio_clock.h"
#include "platform/host/audio_sink.h"
#include "support/file_size_limit.h"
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
    const uint64_t dryBefore = ClockSinkDryNs();
    const uint64_t written = HostAudioRate / 2; // half a second
    WriteAudioSink(sink, std::vector<float>(written * 2, 0.25f));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const uint64_t queued = QueuedAudioFrames(sink);
    const double elapsed = Seconds(Clock::now() - before);
    // Played at least what the sleep lasted and at most what the clock says has passed.
    const uint64_t played = written - queued;
    EXPECT_GE(played + 1, HostAudioRate * 60 / 1000);
    EXPECT_LE(static_cast<double>(played), elapsed * HostAudioRate + 1);
    EXPECT_EQ(ClockSinkDryNs(), dryBefore) << "sound still queued";

    // Run dry: the sink does not owe the lost time, new frames count from now; the time from
    // the end of the half second to now is counted as lost.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const Clock::time_point refill = Clock::now();
    EXPECT_EQ(QueuedAudioFrames(sink), 0u);
    const double dry = double(ClockSinkDryNs() - dryBefore) / 1e9;
    EXPECT_GE(dry, 0.06 + 0.6 - 0.5 - 0.001);
    EXPECT_LE(dry, Seconds(Clock::now() - before) - 0.5 + 0.001);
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

// A sink on SDL's dummy driver: a device that takes sound where there is no sound hardware.
class DummyDeviceSinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenAudioSink(sink, AudioOption{}, error));
        if (sink.Kind != AudioSinkKind::Sdl) {
            GTEST_SKIP() << "SDL has no dummy audio driver here";
        }
    }
    void TearDown() override { CloseAudioSink(sink, error); }

    const SdlDriver driver{"dummy"};
    AudioSink sink;
    std::string error;
};

TEST_F(DummyDeviceSinkTest, TakesSoundThroughItsRing) {
    EXPECT_EQ(QueuedAudioFrames(sink), 0u);
    WriteAudioSink(sink, std::vector<float>(2000 * 2, 0.1f));
    EXPECT_LE(QueuedAudioFrames(sink), 2000u);
    // More than the ring holds: the rest is dropped, never overwriting what is queued.
    WriteAudioSink(sink, std::vector<float>(40000 * 2, 0.1f));
    EXPECT_LE(QueuedAudioFrames(sink), 16384u);
    EXPECT_TRUE(CloseAudioSink(sink, error));
    EXPECT_EQ(QueuedAudioFrames(sink), 0u) << "closed";
}

// Sets a fault for one test and clears it afterwards.
class WavSizeLimitForTests {
public:
    explicit WavSizeLimitForTests(uint64_t bytes) { AudioFaultsForTests.WavSizeLimit = bytes; }
    ~WavSizeLimitForTests() { AudioFaultsForTests.WavSizeLimit = UINT64_MAX; }
};

class SoundDeviceGoneForTests {
public:
    SoundDeviceGoneForTests() { AudioFaultsForTests.SoundDeviceGone = true; }
    ~SoundDeviceGoneForTests() { AudioFaultsForTests.SoundDeviceGone = false; }
};

// Frames of a slow ramp, left and right alike, from frame `first` on.
std::vector<float> Ramp(uint32_t first, uint32_t frames) {
    std::vector<float> samples;
    for (uint32_t i = first; i < first + frames; ++i) {
        const float x = static_cast<float>(i % 1000) / 1000.0f - 0.5f;
        samples.insert(samples.end(), {x, x});
    }
    return samples;
}

// The recording holds the first `frames` frames of the Ramp, and its header says so.
void ExpectRampRecording(const std::string& path, uint32_t frames) {
    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    EXPECT_EQ(wav.Frames(), frames);
    EXPECT_EQ(wav.FileSize, 44u + frames * 4);
    EXPECT_EQ(wav.RiffSize, wav.FileSize - 8);
    const std::vector<float> ramp = Ramp(0, frames);
    for (uint32_t i = 0; i < frames; i += 97) {
        ASSERT_EQ(wav.Sample(i, 0), AudioSampleToPcm(ramp[2 * i])) << i;
    }
    ASSERT_EQ(wav.Sample(frames - 1, 1), AudioSampleToPcm(ramp[2 * frames - 1]));
}

TEST(AudioSinkTest, ARecordingWhoseDiskFillsStopsAndPlaysOnByTheClock) {
    const std::string path = TestTempPath("full.wav");
    AudioSink sink;
    std::string error;
    const Clock::time_point start = Clock::now();
    {
        const WavSizeLimitForTests full(44 + 4 * 4800 + 2); // a tenth of a second, and a bit
        ASSERT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Wav, path}, error));
    }
    testing::internal::CaptureStderr();
    const uint32_t frames = HostAudioRate / 5;
    for (uint32_t at = 0; at < frames; at += 480) {
        WriteAudioSink(sink, Ramp(at, 480));
    }
    const uint64_t queued = QueuedAudioFrames(sink);
    const double elapsed = Seconds(Clock::now() - start);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantinelle: " + path + ": recording stopped: No space left on device\n");
    EXPECT_EQ(sink.Kind, AudioSinkKind::Null);
    // Played on at the pace of everything written, the frames after the fault included.
    EXPECT_LE(queued, frames);
    EXPECT_GE(static_cast<double>(queued) + 1, frames - elapsed * HostAudioRate);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(CloseAudioSink(sink, error)) << "the fault was reported when it came";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ExpectRampRecording(path, 4800);
}

// The last frames stay in the stream until the recording is closed, and only then meet a real
// file size limit.
TEST(AudioSinkTest, ARecordingCutShortAsItClosesIsKeptValid) {
    const std::string path = TestTempPath("limited.wav");
    AudioSink sink;
    std::string error;
    ASSERT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Wav, path}, error));
    testing::internal::CaptureStderr(); // before the frames: capturing flushes every stream
    WriteAudioSink(sink, Ramp(0, 800));
    {
        const FileSizeLimit limit(44 + 4 * 700 + 1);
        EXPECT_TRUE(CloseAudioSink(sink, error)) << error;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantinelle: " + path + ": recording stopped: File too large\n");
    ExpectRampRecording(path, 700);
}

TEST_F(DummyDeviceSinkTest, PlaysOnSilentlyWhileItsDeviceIsGone) {
    testing::internal::CaptureStderr();
    WriteAudioSink(sink, std::vector<float>(8000 * 2, 0.1f));
    Clock::time_point seen = Clock::now();
    const uint64_t onDevice = QueuedAudioFrames(sink);
    std::optional<SoundDeviceGoneForTests> gone(std::in_place);
    // The clock carries on with what the device had not played: at most the device's next
    // buffer (1024 frames) and the time between the two looks less.
    const uint64_t onClock = QueuedAudioFrames(sink);
    EXPECT_FALSE(sink.OnDevice);
    EXPECT_EQ(sink.Sdl, nullptr);
    EXPECT_LE(onClock, onDevice);
    EXPECT_GE(static_cast<double>(onClock) + 1024 + 1,
              onDevice - Seconds(Clock::now() - seen) * HostAudioRate);

    // Gone, it stays gone when looked for again; sound goes by the clock meanwhile.
    sink.ReopenAtNs = 0;
    seen = Clock::now();
    const uint64_t before = QueuedAudioFrames(sink);
    WriteAudioSink(sink, std::vector<float>(480 * 2, 0.1f));
    EXPECT_EQ(sink.Sdl, nullptr);
    EXPECT_GT(sink.ReopenAtNs, 0);
    const uint64_t after = QueuedAudioFrames(sink);
    EXPECT_LE(after, before + 480);
    EXPECT_GE(static_cast<double>(after) + 1,
              before + 480 - Seconds(Clock::now() - seen) * HostAudioRate);

    // Back: not before the next look, which then finds it and tops it up to the clock's queue.
    gone.reset();
    seen = Clock::now();
    const uint64_t lastOnClock = QueuedAudioFrames(sink);
    EXPECT_EQ(sink.Sdl, nullptr) << "looked for again only every couple of seconds";
    sink.ReopenAtNs = 0;
    const uint64_t reopened = QueuedAudioFrames(sink);
    ASSERT_NE(sink.Sdl, nullptr);
    EXPECT_TRUE(sink.OnDevice);
    EXPECT_LE(reopened, lastOnClock);
    EXPECT_GE(static_cast<double>(reopened) + 1024 + 1,
              lastOnClock - Seconds(Clock::now() - seen) * HostAudioRate);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "corvantinelle: the sound device stopped; playing on silently\n"
              "corvantinelle: sound device back\n");
    EXPECT_EQ(sink.Rate, HostAudioRate) << "SDL converts to whatever the device uses";
    EXPECT_TRUE(CloseAudioSink(sink, error));
}

} // namespace
