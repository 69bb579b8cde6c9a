// The SB Mixer dialog as a person uses it on an SB Pro: "SB Mixer" opens it on the card's
// levels, dragging both Main knobs to the bottom turns the music down, and the recording shows
// it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

namespace {

constexpr int TicksPerSecond = 50;

// Loudness of frames [from, to), both sides, in decibels below full scale.
double LevelDb(const WavContents& wav, uint32_t from, uint32_t to) {
    double sum = 0;
    for (uint32_t frame = from; frame < to; ++frame) {
        for (int side = 0; side < 2; ++side) {
            sum += std::pow(wav.Sample(frame, side) / 32768.0, 2);
        }
    }
    return 10 * std::log10(sum / (2.0 * (to - from)) + 1e-12);
}

// Press on a knob at its top (level 63), move to the track's bottom (level 0), let go.
std::string DragKnobDown(int x) {
    return "move " + std::to_string(x) + " 655\nwait 700\npress left\nwait 100\nmove " +
           std::to_string(x) + " 718\nwait 100\nrelease left\nwait 300\n";
}

TEST(MixerDialogRun, DraggingMainDownTurnsTheMusicDown) {
    const std::string recording = TestTempPath("mixer.wav");
    // "SB Mixer" at (480, 700) scrolls the view to the panel on the way.
    const std::string script = WriteTempText(
        "mixer.script", std::string(ScriptStartWait) + "move 480 700\nwait 700\nclick left\n" +
                            "wait 500\nstate\n" + DragKnobDown(48) + DragKnobDown(85) +
                            "state\nwait 4000\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --card sbpro --device sbpro --audio wav:" + recording +
                       " --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    EXPECT_EQ(Field(states[0], "active_dialog"), "2");
    EXPECT_EQ(Field(states[0], "mixer_main"), "[63,63]") << "the card starts at full";
    EXPECT_EQ(Field(states[1], "mixer_main"), "[0,0]");

    WavContents wav;
    ASSERT_TRUE(ReadWav(recording, wav));
    // The recording starts no later than the song, so the half second before the tick of the
    // first state line is before the drag; the half second before the last half second is after
    // it, also on a machine slowed down (by a sanitizer) to well under real time.
    const uint32_t opened = static_cast<uint32_t>(std::stoul(Field(states[0], "elapsed_ticks"))) *
                            wav.SampleRate / TicksPerSecond;
    const uint32_t half = wav.SampleRate / 2;
    ASSERT_GT(opened, half);
    ASSERT_GT(wav.Frames(), opened + 3 * half) << "too little recorded";
    const double before = LevelDb(wav, opened - half, opened);
    const double after = LevelDb(wav, wav.Frames() - 2 * half, wav.Frames() - half);
    // The Pro's master falls 4 dB a step, 28 dB from top to bottom; the music itself varies a
    // little between the two stretches.
    EXPECT_GT(before, -40) << "audible before";
    EXPECT_GT(before - after, 18) << before << " dB, then " << after << " dB";
    EXPECT_LT(before - after, 38) << "quieter, not silent: " << before << " dB, then " << after;
}

} // namespace
