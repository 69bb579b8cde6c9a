// ADC mode as a person uses it, on each kind of card: the module pauses, the display shows
// what the card records (here a WAV file standing in for the line input), and after leaving
// ADC mode play resumes the module.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/host/wav_file.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

// The "ADC Mode" and play buttons on the 810-line screen.
constexpr const char* AdcModeAt = "582 699";
constexpr const char* PlayAt = "463 555";

constexpr uint32_t WavRate = 44100;

// A second of a sine of `hertz` (0: silence), 16-bit mono.
std::string WriteTone(const std::string& name, double hertz) {
    std::vector<int16_t> samples(WavRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = int16_t(std::lround(20000 * std::sin(2 * M_PI * hertz * double(i) / WavRate)));
    }
    const std::string path = TestTempPath(name);
    WavFile wav;
    EXPECT_TRUE(OpenWavFile(wav, path, {WavRate, 1, 16}));
    EXPECT_TRUE(AppendWavSamples(wav, samples));
    EXPECT_TRUE(FinishWavFile(wav));
    return path;
}

std::string ClickAt(const char* centre) {
    return std::string("move ") + centre + "\nwait 800\nclick left\nwait 300\n";
}

struct CaptureRun {
    std::vector<std::string> States; // in ADC mode, after leaving it, after play
};

CaptureRun RunAdcMode(const std::string& card, const std::string& lineIn) {
    // L: the linear scale, so that the bars stand for equal slices of frequency.
    const ProgramRun run = RunHeadlessScript(
        "key l\n" + ClickAt(AdcModeAt) + "wait 2000\nstate\n" + ClickAt(AdcModeAt) +
            "wait 300\nstate\n" + ClickAt(PlayAt) + "wait 500\nstate\nkey esc\n",
        "--card " + card + " --line-in wav:" + lineIn + " " CORV_DEMO_MODULE);
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    CaptureRun result{StateLines(run.Output)};
    EXPECT_EQ(result.States.size(), 3u) << run.Output;
    result.States.resize(3);
    return result;
}

class AdcModeRun : public testing::TestWithParam<const char*> {};

// The card records at 11000 Hz and the analyser spreads its points over the 220 frames of a
// block, so each bar stands for 50 Hz: a 1 kHz tone peaks at bar 20.
TEST_P(AdcModeRun, ShowsATonesPeakPausesTheModuleAndGivesItBack) {
    const CaptureRun run = RunAdcMode(GetParam(), WriteTone("tone.wav", 1000));
    const std::string& capturing = run.States[0];
    EXPECT_EQ(Field(capturing, "adc"), "true");
    EXPECT_EQ(Field(capturing, "playing"), "false");
    EXPECT_EQ(Field(capturing, "paused"), "true");
    const int peak = std::stoi("0" + Field(capturing, "spectrum_peak"));
    EXPECT_GE(peak, 19);
    EXPECT_LE(peak, 21);
    EXPECT_GT(std::stoi("0" + Field(capturing, "spectrum_peak_height")), 20);
    // Leaving ADC mode keeps the module paused until play.
    EXPECT_EQ(Field(run.States[1], "adc"), "false");
    EXPECT_EQ(Field(run.States[1], "playing"), "false");
    EXPECT_EQ(Field(run.States[1], "paused"), "true");
    EXPECT_EQ(Field(run.States[2], "playing"), "true");
    EXPECT_EQ(Field(run.States[2], "paused"), "false");
    EXPECT_EQ(Field(run.States[2], "order"), Field(capturing, "order")) << "resumed in place";
}

INSTANTIATE_TEST_SUITE_P(EveryCard, AdcModeRun, testing::Values("sb", "sbpro", "sb16"));

// A silent input leaves every bar at rest.
TEST(AdcModeRunSilence, ASilentInputLeavesTheBarsAtRest) {
    const CaptureRun run = RunAdcMode("sb16", WriteTone("silence.wav", 0));
    EXPECT_EQ(Field(run.States[0], "adc"), "true");
    EXPECT_EQ(Field(run.States[0], "spectrum_peak_height"), "0");
}

} // namespace
