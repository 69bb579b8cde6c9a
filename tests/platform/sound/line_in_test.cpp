// The card's line-in: what the DSP's converter records from a WAV file standing in for the
// socket, at the right moment of emulated time, and the socket's option.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/wav_file.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "platform/sound/line_in.h"
#include "support/machine_fixture.h"
#include "support/temp_files.h"

using namespace machine_test;

namespace {

// A file whose left samples count up from 0 and whose right ones (if any) from 200.
std::string RampFile(const std::string& name, uint32_t rate, uint16_t channels, int frames) {
    const std::string path = TestTempPath(name);
    WavFile wav;
    EXPECT_TRUE(OpenWavFile(wav, path, WavFormat{rate, channels, 8}));
    std::vector<uint8_t> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(static_cast<uint8_t>(i));
        if (channels == 2) {
            samples.push_back(static_cast<uint8_t>(200 + i));
        }
    }
    EXPECT_TRUE(AppendWavSamples(wav, samples));
    EXPECT_TRUE(FinishWavFile(wav));
    return path;
}

class LineInTest : public MachineFixture {
protected:
    void TearDown() override {
        DisconnectLineIn();
        MachineFixture::TearDown();
    }
    static uint8_t DirectSample() {
        uint8_t sample = 0;
        EXPECT_TRUE(DspWrite(0x220, 0x20)); // direct input: one sample, now
        EXPECT_TRUE(DspRead(0x220, sample));
        return sample;
    }
};

TEST_F(LineInTest, WavFilePlaysFromTheFirstSampleReadAndLoops) {
    Configure(CardConfig(2, 1));
    ASSERT_TRUE(DspReset(0x220));
    std::string error;
    ASSERT_TRUE(ConnectLineIn({LineInKind::Wav, RampFile("ramp.wav", 1000, 1, 50)}, error))
        << error;
    AdvanceMachine(20'000); // time before the first read does not count
    EXPECT_EQ(DirectSample(), 0);
    AdvanceMachine(7'000);
    EXPECT_EQ(DirectSample(), 7);
    AdvanceMachine(50'000); // once round the 50 ms file
    EXPECT_EQ(DirectSample(), 7);
}

TEST_F(LineInTest, StereoFileFeedsBothSidesOfADmaRecording) {
    std::array<uint8_t, 64> buffer{};
    Configure(CardConfig(4, 5, 0x220, 5, 1, 5));
    ASSERT_TRUE(DspReset(0x220));
    MapDmaMemory(0x2C000, buffer.data(), buffer.size());
    std::string error;
    ASSERT_TRUE(ConnectLineIn({LineInKind::Wav, RampFile("stereo.wav", 11000, 2, 100)}, error))
        << error;
    // 11000 frames a second, 8-bit stereo input of four frames into channel 1.
    ArmDma(1, 0x2C000, 8, 0x44);
    ASSERT_TRUE(DspCommand(0x220, {0x42, 0x2A, 0xF8, 0xCE, 0x20, 7, 0}));
    AdvanceMachine(2000);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 8),
              (std::vector<uint8_t>{0, 200, 1, 201, 2, 202, 3, 203}));
    MapDmaMemory(0x2C000, nullptr, 0);
}

TEST_F(LineInTest, NoneIsSilenceAndABadFileIsRefused) {
    Configure(CardConfig(2, 1));
    ASSERT_TRUE(DspReset(0x220));
    std::string error;
    ASSERT_TRUE(ConnectLineIn({LineInKind::None, {}}, error));
    EXPECT_EQ(DirectSample(), 0x80);

    const std::string notWav = TestTempPath("not.wav");
    std::FILE* file = std::fopen(notWav.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("plain text", file);
    std::fclose(file);
    EXPECT_FALSE(ConnectLineIn({LineInKind::Wav, notWav}, error));
    EXPECT_NE(error.find("not a WAV file"), std::string::npos) << error;
    EXPECT_EQ(DirectSample(), 0x80) << "nothing plugged in";
}

// The capture device opens at the first sample read. SDL's dummy driver stands in for the
// host: it either has no input (silence, with a message) or records silence.
TEST_F(LineInTest, CaptureOpensOnTheFirstReadAndIsSilentWithoutSound) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Configure(CardConfig(2, 1));
    ASSERT_TRUE(DspReset(0x220));
    std::string error;
    ASSERT_TRUE(ConnectLineIn({LineInKind::Capture, {}}, error));
    EXPECT_EQ(DirectSample(), 0x80);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // capture runs meanwhile
    for (int i = 0; i < 3; ++i) {
        AdvanceMachine(100'000);
        EXPECT_EQ(DirectSample(), 0x80);
    }
    DisconnectLineIn();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(LineInOptionTest, ReadsEachForm) {
    LineInOption option;
    std::string error;
    ASSERT_TRUE(ParseLineInOption("wav:in.wav", option, error));
    EXPECT_EQ(option.Kind, LineInKind::Wav);
    EXPECT_EQ(option.WavPath, "in.wav");
    ASSERT_TRUE(ParseLineInOption("none", option, error));
    EXPECT_EQ(option.Kind, LineInKind::None);
    ASSERT_TRUE(ParseLineInOption("capture", option, error));
    EXPECT_EQ(option.Kind, LineInKind::Capture);
    for (const char* bad : {"", "wav:", "mic", "Capture"}) {
        EXPECT_FALSE(ParseLineInOption(bad, option, error)) << bad;
        EXPECT_EQ(option.Kind, LineInKind::Capture) << "unchanged";
    }
}

} // namespace
