// The whole program as a person starts it: headless, driven by scripted input.

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

TEST(ProgramRun, ShowsTheBackgroundAndQuitsOnEsc) {
    const std::string shot = TestTempPath("start.png");
    const std::string script = WriteTempText(
        "start.script", std::string(ScriptStartWait) + "screenshot " + shot + "\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;

    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(shot, image));
    ASSERT_EQ(image.Width, 640);
    ASSERT_EQ(image.Height, 480);
    // Colour 4 of the screen's palette, (46, 35, 31) in 6-bit components.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {320, 160}}) {
        const uint8_t* pixel = image.At(x, y);
        EXPECT_EQ(pixel[0] >> 2, 46);
        EXPECT_EQ(pixel[1] >> 2, 35);
        EXPECT_EQ(pixel[2] >> 2, 31);
    }
}

// The pointer follows the mouse over the whole 810-line screen, scrolling the view at the edge.
TEST(ProgramRun, PointerMovesAndScrollsTheScreen) {
    const std::string top = TestTempPath("top.png");
    const std::string bottom = TestTempPath("bottom.png");
    const std::string script =
        WriteTempText("pointer.script",
                      std::string(ScriptStartWait) + "move 100 160\nwait 50\nscreenshot " + top +
                          "\nmotion 0 2000\nwait 50\nscreenshot " + bottom + "\nkey esc\n");
    const ProgramRun run = RunProgramWith("--video headless --script " + script);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;

    // The arrow's tip is dark (its outline); the background beside it is colour 4.
    const auto isDark = [](const RgbImage& image, int x, int y) {
        const uint8_t* pixel = image.At(x, y);
        return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    };
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(top, image));
    EXPECT_TRUE(isDark(image, 100, 160));
    EXPECT_FALSE(isDark(image, 99, 160));
    // At row 800, the lowest the pointer reaches, the view has scrolled to its end (330); where
    // the arrow was, the title bar's light edge shows.
    ASSERT_TRUE(ReadRgbPng(bottom, image));
    EXPECT_TRUE(isDark(image, 100, 800 - 330));
    EXPECT_FALSE(isDark(image, 100, 160));
}

// The demo module plays on the emulated PC speaker into a recording of what the machine's
// outputs made; a termination signal ends the program in order and the recording is complete.
TEST(ProgramRun, PlaysTheModuleAndEndsInOrderOnASignal) {
    const std::string recording = TestTempPath("played.wav");
    const ProgramRun run =
        RunProgramWith("--video headless --audio wav:" + recording + " " CORV_DEMO_MODULE,
                       "timeout --preserve-status -s TERM 5");
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;

    WavContents wav;
    ASSERT_TRUE(ReadWav(recording, wav));
    EXPECT_EQ(wav.Channels, 2);
    EXPECT_EQ(wav.BitsPerSample, 16);
    EXPECT_EQ(wav.RiffSize, wav.FileSize - 8) << "the recording was not completed";
    ASSERT_GT(wav.Frames(), wav.SampleRate) << "less than a second recorded";
    // The song starts within the first half second: the second half of the recording moves.
    int lowest = 0, highest = 0;
    for (uint32_t frame = wav.Frames() / 2; frame < wav.Frames(); ++frame) {
        lowest = std::min(lowest, wav.Sample(frame, 0));
        highest = std::max(highest, wav.Sample(frame, 0));
    }
    EXPECT_GT(highest - lowest, 1000);
}

TEST(ProgramRun, WindowWithoutDisplayNamesTheHeadlessBackEnd) {
    const ProgramRun run =
        RunProgramWith("--video sdl", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_NE(run.ExitStatus, 0);
    EXPECT_NE(run.Errors.find("--video headless"), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line: " << run.Errors;
}

// Without a sound device the user reads the program's one line, and nothing the sound
// libraries have to say about it. ALSA is made to fail the same way on any machine: with no
// configuration at all it knows no default device, and no machine has a card number 99.
TEST(ProgramRun, WithoutASoundDeviceOnlyTheProgramSpeaks) {
    const std::string noConfig = WriteTempText("no_alsa.conf", "");
    const std::string script = WriteTempText("brief.script", "wait 100\nquit\n");
    for (const std::string& environment : {"SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + noConfig,
                                           std::string("SDL_AUDIODRIVER=alsa AUDIODEV=hw:99")}) {
        SCOPED_TRACE(environment);
        const ProgramRun run =
            RunProgramWith("--video headless --audio sdl --script " + script, environment);
        EXPECT_EQ(run.ExitStatus, 0);
        EXPECT_EQ(run.Errors.rfind("corvantinelle: no sound device (", 0), 0u) << run.Errors;
        EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line: " << run.Errors;
    }
}

// While one copy runs (here: the lock held by the test), another says so and ends; once it
// is given up, the program starts and gives it up again at its end.
TEST(ProgramRun, ASecondCopyIsRefusedWhileOneRuns) {
    const std::string lock = TestTempPath("shared.lock");
    const std::string environment = "CORVANTINELLE_LOCK=" + lock;
    const int held = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    const std::string script = WriteTempText("copy.script", "wait 100\nkey esc\n");
    const std::string arguments = "--video headless --audio null --script " + script;

    ProgramRun run = RunProgramWith(arguments, environment);
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_NE(run.Output.find("\nCorvantinelle is already installed.\n"
                              "Type EXIT to go back to Corvantinelle.\n\n"),
              std::string::npos)
        << run.Output;

    flock(held, LOCK_UN);
    run = RunProgramWith(arguments, environment);
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_EQ(run.Output.find("already installed"), std::string::npos);
    EXPECT_EQ(flock(held, LOCK_EX | LOCK_NB), 0) << "the program gave the lock back";
    close(held);
}

TEST(ProgramRun, BadOptionsExitWithTwo) {
    const ProgramRun run = RunProgramWith("--no-such-option");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Errors.find("--no-such-option"), std::string::npos);
}

TEST(ProgramRun, InfoPrintsTheModuleFacts) {
    ModFile m;
    m.Title = "Info test";
    m.SongLength = 3;
    m.Orders[2] = 4;
    m.Samples.push_back({.Name = "bass",
                         .LengthWords = 500,
                         .Finetune = 3,
                         .Volume = 48,
                         .LoopStartWords = 100,
                         .LoopLengthWords = 200});
    m.Samples.push_back({});
    m.Samples.push_back({.Name = "snare", .LengthWords = 10});
    const std::vector<uint8_t> bytes = BuildModFile(m);
    const ProgramRun run = RunProgramWith("--info " + WriteTempFile("info.mod", bytes));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    for (const char* expected :
         {"Title:    Info test\n", "31 samples, tag \"M.K.\"", "Length:   3 positions",
          "Patterns: 5\nDuration: 0:23.04\nSamples:\n", "Load:     OK\n"}) {
        EXPECT_NE(run.Output.find(expected), std::string::npos) << expected << "\n" << run.Output;
    }
    EXPECT_NE(run.Output.find(
                  "   1  bass                      1000         200       600      48         3"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("   3  snare"), std::string::npos);
    EXPECT_EQ(run.Output.find("   2  "), std::string::npos) << "empty sample 2 listed";
    EXPECT_EQ(run.Output.find("Plays:"), std::string::npos) << "the song was not shortened";

    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 2000);
    const ProgramRun bad = RunProgramWith("--info " + WriteTempFile("cut.mod", truncated));
    EXPECT_EQ(bad.ExitStatus, 1);
    EXPECT_NE(bad.Errors.find("Data Read"), std::string::npos) << bad.Errors;

    const ProgramRun missing = RunProgramWith("--info /nonexistent/x.mod");
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_NE(missing.Errors.find("File Not Found"), std::string::npos);
}

// --info --json: the same facts as one JSON object, also for a file that cannot be read.
TEST(ProgramRun, InfoAsJsonForScripts) {
    ModFile m;
    m.Title = "Json \"quoted\"";
    m.SongLength = 2;
    m.Samples.push_back({.Name = "bass", .LengthWords = 500, .Volume = 48});
    m.Samples.push_back({});
    m.Samples.push_back({.Name = "snare", .LengthWords = 10});
    const ProgramRun run =
        RunProgramWith("--info --json " + WriteTempFile("info.mod", BuildModFile(m)));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    // One object on one line.
    ASSERT_TRUE(run.Output.starts_with("{\"file\":") && run.Output.ends_with("}\n")) << run.Output;
    ASSERT_EQ(run.Output.find('\n'), run.Output.size() - 1) << run.Output;
    const std::string& json = run.Output;
    EXPECT_EQ(Field(json, "title"), "\"Json \\\"");
    EXPECT_EQ(Field(json, "samples_in_format"), "31");
    EXPECT_EQ(Field(json, "tag"), "\"M.K.\"");
    EXPECT_EQ(Field(json, "length"), "2");
    EXPECT_EQ(Field(json, "patterns"), "1");
    EXPECT_EQ(Field(json, "duration_ticks"), "768"); // two patterns of 64 rows at speed 6
    EXPECT_EQ(Field(json, "duration_seconds"), "15.36");
    EXPECT_EQ(Field(json, "ends_in_backward_jump"), "false");
    EXPECT_EQ(Field(json, "load"), "\"OK\"");
    EXPECT_NE(json.find("{\"number\":1,\"name\":\"bass\",\"length\":1000,"), std::string::npos);
    EXPECT_NE(json.find("{\"number\":3,\"name\":\"snare\""), std::string::npos);
    EXPECT_EQ(json.find("\"number\":2"), std::string::npos) << "empty sample 2 listed";

    const ProgramRun missing = RunProgramWith("--info --json /nonexistent/x.mod");
    EXPECT_EQ(missing.ExitStatus, 1);
    EXPECT_EQ(missing.Output, "{\"file\":\"/nonexistent/x.mod\",\"load\":\"File Not Found\","
                              "\"loaded_completely\":false}\n");
}

TEST(ProgramRun, InfoNamesABackwardJumpAndThePositionsPlayed) {
    ModFile m;
    m.SongLength = 10;
    m.Patterns.resize(2);
    m.Orders[4] = 1;
    m.Patterns[1][10][1] = {.Command = 0xB, .Param = 0x00}; // back to the start
    const ProgramRun run = RunProgramWith("--info " + WriteTempFile("loops.mod", BuildModFile(m)));
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    // Four patterns of 384 ticks and 11 rows of 6: 1602 ticks.
    EXPECT_NE(run.Output.find("Length:   10 positions\nPatterns: 2\n"
                              "Duration: 0:32.04 (ends in a backward jump)\n"
                              "Plays:    5 of 10 positions\nSamples:\n"),
              std::string::npos)
        << run.Output;
}

} // namespace

// Every output device plays the demo module audibly from the command line, through the rate
// keys and a position skip, and ends on Esc; the card's devices are about as loud as the
// printer-port and speaker ones (the emulated card starts with its volumes up).
class EveryDeviceRun : public ::testing::TestWithParam<int> {};

TEST_P(EveryDeviceRun, PlaysAudiblyAndEndsOnEsc) {
    const int device = GetParam();
    const std::string recording = TestTempPath("device" + std::to_string(device) + ".wav");
    const std::string script = WriteTempText(
        "device.script", "wait 800\nkey +\nkey -\nwait 200\nkey pgdn\nwait 1500\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --device " + std::to_string(device) +
                       " --audio wav:" + recording + " --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;

    WavContents wav;
    ASSERT_TRUE(ReadWav(recording, wav));
    // Half of the 2.5 s played at the least: a sanitizer build may run the machine slower
    // than real time.
    ASSERT_GT(wav.Frames(), wav.SampleRate / 2) << "too little recorded";
    // The loudness of the last quarter second, both sides, in decibels below full scale.
    double sum = 0;
    const uint32_t from = wav.Frames() - wav.SampleRate / 4;
    for (uint32_t frame = from; frame < wav.Frames(); ++frame) {
        for (int side = 0; side < 2; ++side) {
            sum += std::pow(wav.Sample(frame, side) / 32768.0, 2);
        }
    }
    const double db = 10 * std::log10(sum / (2.0 * (wav.Frames() - from)) + 1e-12);
    EXPECT_GT(db, -40) << "device " << device;
    EXPECT_LT(db, -10) << "device " << device;
    // Its start, the rate changes and the end leave headroom: nothing reaches full scale.
    int peak = 0;
    for (uint32_t frame = 0; frame < wav.Frames(); ++frame) {
        for (int side = 0; side < 2; ++side) {
            peak = std::max(peak, std::abs(int{wav.Sample(frame, side)}));
        }
    }
    EXPECT_LT(peak, 32000) << "device " << device;
}

INSTANTIATE_TEST_SUITE_P(Devices, EveryDeviceRun, ::testing::Range(0, 11));
