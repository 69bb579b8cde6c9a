// The whole program when its sound output fails while it plays: the sound device goes away and
// comes back, the disk of a recording fills.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ticks of the song: fifty a second.
constexpr double TicksPerSecond = 50.0;

std::vector<uint32_t> ElapsedTicks(const std::vector<std::string>& states) {
    std::vector<uint32_t> ticks;
    for (const std::string& state : states) {
        EXPECT_EQ(Field(state, "playing"), "true") << state;
        ticks.push_back(static_cast<uint32_t>(std::stoul(Field(state, "elapsed_ticks"))));
    }
    return ticks;
}

TEST(SoundFaultsRun, PlaysOnAtItsPaceWhileTheSoundDeviceIsGone) {
    // The script's waits in milliseconds, a state line after each (and one before the first).
    const std::vector<int> waits = {1000, 1500, 2500, 1000};
    const std::string script = WriteTempText(
        "gone.script", std::string(ScriptStartWait) + "state\nwait 1000\nstate\n" +
                           "sound-device gone\nwait 1500\nstate\nsound-device back\n" +
                           "wait 2500\nstate\nwait 1000\nstate\nquit\n");
    const Clock::time_point start = Clock::now();
    const ProgramRun run =
        RunProgramWith("--video headless --audio sdl --script " + script + " " CORV_DEMO_MODULE,
                       "SDL_AUDIODRIVER=dummy");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    if (run.Errors.find("no sound device") != std::string::npos) {
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    EXPECT_EQ(run.Errors, "corvantinelle: the sound device stopped; playing on silently\n"
                          "corvantinelle: sound device back\n");

    const std::vector<uint32_t> ticks = ElapsedTicks(StateLines(run.Output));
    ASSERT_EQ(ticks.size(), waits.size() + 1) << run.Output;
    // Every stretch moved the song on, the one without a device too: the machine's interrupts
    // kept coming (at least a quarter as fast as in real time, on a busy host under the thread
    // sanitizer).
    for (size_t i = 0; i < waits.size(); ++i) {
        EXPECT_GE(ticks[i + 1], ticks[i] + waits[i] * TicksPerSecond / 1000 / 4) << i;
    }
    // And never faster than real time: no stretch made up for time twice as the sink changed.
    EXPECT_LE(ticks.back(), seconds * TicksPerSecond * 1.05 + 2);
}

TEST(SoundFaultsRun, ARecordingWhoseDiskFillsStopsAndTheSongPlaysOn) {
    const std::string recording = TestTempPath("limited.wav");
    std::remove(recording.c_str());
    // The first state line waits long enough for a song started slowly (the thread sanitizer
    // on a busy host) to have played past what the file can hold.
    const std::string script = WriteTempText(
        "full.script", std::string(ScriptStartWait) + "wait 1500\nstate\nwait 1000\nstate\nquit\n");
    // A file size limit of 100 blocks of 512 bytes (a quarter of a second of the recording),
    // its signal ignored as a shell's user would.
    const std::string limited =
        "sh -c 'trap \"\" XFSZ; ulimit -f 100; exec \"$0\" \"$@\"' " CORV_PROGRAM;
    const ProgramRun run = RunProgramAt(limited, "--video headless --audio wav:" + recording +
                                                     " --script " + script + " " CORV_DEMO_MODULE);
    EXPECT_EQ(run.ExitStatus, 0) << "a recording cut short leaves the status alone" << run.Errors;
    EXPECT_EQ(run.Errors, "corvantinelle: " + recording + ": recording stopped: File too large\n");

    WavContents wav;
    ASSERT_TRUE(ReadWav(recording, wav));
    EXPECT_GT(wav.Frames(), 0u);
    EXPECT_EQ(wav.FileSize, 44u + wav.Frames() * 4);
    EXPECT_EQ(wav.DataSize, wav.Frames() * 4);
    EXPECT_EQ(wav.RiffSize, wav.FileSize - 8);
    EXPECT_LE(wav.FileSize, 100u * 1024);

    const std::vector<uint32_t> ticks = ElapsedTicks(StateLines(run.Output));
    ASSERT_EQ(ticks.size(), 2u) << run.Output;
    // The first line comes after more of the song than the recording can hold, the second after
    // more of it again (a second of real time: at least a quarter of that under the thread
    // sanitizer on a busy host).
    EXPECT_GE(ticks[0], wav.Frames() * TicksPerSecond / 48000 + 1);
    EXPECT_GE(ticks[1], ticks[0] + TicksPerSecond / 4);
}

} // namespace
