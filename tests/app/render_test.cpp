// The offline render: songs played through the engine into WAV files, in-process for most
// cases and through the program for the command line's own behaviour.

#include "app/render.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/timing_scan.h"
#include "engine/player_state.h"
#include "modules/mod_loader.h"
#include "modules/sound_blaster_config.h"
#include "support/engine_song.h"
#include "support/program_runner.h"
#include "support/recording_hardware.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

// Blocks a render holds besides the song's own ticks. The device first plays the silent output
// area; the five block ends after it only count down (TickCountdown starts at 6); the sixth
// reads row 0. The song ends at the row tick of its last row: that block end still writes its
// block, and the next one finds SongEnded set and writes nothing. So a song of T ticks whose
// last row runs at speed S gives 1 + 5 + 1 + (T - S) blocks.
constexpr int32_t BlocksBeforeRowZero = 1 + 5;
int32_t ExpectedBlocks(int32_t totalTicks, int32_t lastRowSpeed) {
    return BlocksBeforeRowZero + 1 + (std::abs(totalTicks) - lastRowSpeed);
}

// The demo's turnaround alternates rows of speed 7 and 5; its last row, 63, runs at 5 and
// holds the backward jump that ends the song.
constexpr int32_t DemoLastRowSpeed = 5;

// A note on voice 0 (left) of row 0 only: one looping sample whose every byte is 100, so every
// frame it sounds in is the same: 100 x volume 64 = 6400 on the left.
constexpr int8_t LoudByte = 100;
constexpr int LoudLeft8 = ((2 * LoudByte * 64) >> 8) + 128; // 178 in an 8-bit stereo frame
constexpr int LoudLeft16 = 2 * LoudByte * 64;               // 12800 in a 16-bit stereo frame
constexpr int LoudMono8 = ((LoudByte * 64) >> 8) + 128;     // 153 in an 8-bit mono frame

ModFile LeftNoteSong(int positions = 1) {
    ModFile m;
    m.Samples.push_back(FlatLoopingSample(LoudByte));
    m.SongLength = uint8_t(positions);
    for (int p = 0; p < positions; ++p) {
        m.Orders[size_t(p)] = uint8_t(p);
    }
    m.Patterns.resize(size_t(positions));
    m.Patterns[0][0][0] = {.Sample = 1, .Period = 428};
    return m;
}

class RenderTest : public testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
    void TearDown() override { ResetEngineForTest(); }

    // Renders in-process; the status, the messages and the file read back.
    int Render(const std::string& module, PlayDevice device, uint16_t rate,
               uint32_t maxSeconds = DefaultMaxSeconds, uint8_t solo = 0, uint8_t muted = 0) {
        ProgramOptions options;
        options.SoloChannels = solo;
        options.MutedChannels = muted;
        options.FileSpecs = {module};
        options.RenderPath = TestTempPath("render.wav");
        options.Device = device;
        options.MixRate = rate;
        options.MaxSeconds = maxSeconds;
        options.OutRate = OutRate;
        std::remove(options.RenderPath.c_str());
        std::ostringstream out, errors;
        const int status = RenderSong(options, false, out, errors);
        Out = out.str();
        Errors = errors.str();
        wav = WavContents{};
        Readable = ReadWav(options.RenderPath, wav);
        return status;
    }

    // The song's total from the timing scan, taken on its own before the render.
    static int32_t ScannedTotal(const std::string& module) {
        LoadModule(module);
        EXPECT_EQ(LoadedModule.LoadError, LoadOk);
        EXPECT_TRUE(ScanSongTiming());
        const int32_t total = SongTotalTicks();
        FreeModule();
        return total;
    }

    uint32_t OutRate = 0; // --out-rate of the renders
    std::string Out, Errors;
    WavContents wav;
    bool Readable = false;
};

TEST_F(RenderTest, DemoLastsItsScannedTicksAtEveryDevicesBlockLength) {
    const int32_t total = ScannedTotal(CORV_DEMO_MODULE);
    ASSERT_LT(total, 0) << "the demo ends in a backward jump";
    // Rates chosen so the devices' blocks differ, the largest (909 frames) among them.
    const std::pair<PlayDevice, uint16_t> devices[] = {
        {DeviceSoundBlaster, 22050}, {DeviceSoundBlaster2, 44100}, {DeviceSoundBlasterPro, 11025},
        {DeviceSb16Mono, 8000},      {DeviceSb16Stereo, 46000},    {DeviceLptDac, 44100},
        {DeviceLptStereoDac, 11025}, {DeviceStereoInOne, 30000},   {DevicePcSpeaker, 18000},
        {DeviceAdlib, 2000},         {DeviceSbPlusLptDac, 22050},
    };
    for (const auto& [device, rate] : devices) {
        SCOPED_TRACE(testing::Message() << "device " << int(device) << " at " << rate);
        ASSERT_EQ(Render(CORV_DEMO_MODULE, device, rate), 0) << Errors;
        ASSERT_TRUE(Readable);
        EXPECT_EQ(Out, "") << "the song was not cut";
        const uint32_t blockLength = wav.SampleRate / TicksPerSecond;
        ASSERT_EQ(wav.Frames() % blockLength, 0u);
        EXPECT_EQ(int32_t(wav.Frames() / blockLength), ExpectedBlocks(total, DemoLastRowSpeed));
        if (device == DeviceSb16Stereo) {
            EXPECT_EQ(blockLength, 909u);
        }
    }
}

struct EndingCase {
    const char* What;
    ModFile Song;
    int32_t Ticks;        // the song's length, counted by hand
    int32_t LastRowSpeed; // the speed of the row on which it ends
};

ModFile WithCell(ModFile song, int pattern, int row, int channel, PatternCell cell) {
    song.Patterns[size_t(pattern)][size_t(row)][size_t(channel)] = cell;
    return song;
}

TEST_F(RenderTest, SongsEndAtTheRowTickOfTheirLastRow) {
    const EndingCase cases[] = {
        {"one pattern at speed 6", LeftNoteSong(), 64 * 6, 6},
        {"F03 on the last row", WithCell(LeftNoteSong(2), 1, 63, 1, {.Command = 0xF, .Param = 3}),
         64 * 6 + 63 * 6 + 3, 3},
        {"speed 1 throughout", WithCell(LeftNoteSong(), 0, 0, 1, {.Command = 0xF, .Param = 1}), 64,
         1},
        {"EE2 on the last row", WithCell(LeftNoteSong(), 0, 63, 1, {.Command = 0xE, .Param = 0xE2}),
         63 * 6 + 3 * 6, 6},
        {"backward jump on row 31",
         WithCell(LeftNoteSong(2), 1, 31, 1, {.Command = 0xB, .Param = 0}), -(64 * 6 + 32 * 6), 6},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string module = WriteTempFile("ending.mod", BuildModFile(c.Song));
        ASSERT_EQ(ScannedTotal(module), c.Ticks);
        ASSERT_EQ(Render(module, DevicePcSpeaker, DefaultMixRate), 0) << Errors;
        ASSERT_TRUE(Readable);
        EXPECT_EQ(int32_t(wav.Frames()), ExpectedBlocks(c.Ticks, c.LastRowSpeed) * 361);
    }
}

TEST_F(RenderTest, FileStartsWithTheSilentBlocksBeforeRowZeroSounds) {
    const std::string module = WriteTempFile("left.mod", BuildModFile(LeftNoteSong()));
    ASSERT_EQ(Render(module, DevicePcSpeaker, DefaultMixRate), 0) << Errors;
    ASSERT_TRUE(Readable);
    // Row 0 is read at the sixth block end, after that block was mixed: its note sounds from
    // the next block on, the eighth of the file.
    const uint32_t blockLength = 361;
    const uint32_t firstSounding = (BlocksBeforeRowZero + 1) * blockLength;
    for (uint32_t frame = 0; frame < firstSounding; ++frame) {
        ASSERT_EQ(wav.Sample(frame, 0), 128) << "frame " << frame;
    }
    for (uint32_t frame = firstSounding; frame < firstSounding + blockLength; ++frame) {
        ASSERT_EQ(wav.Sample(frame, 0), LoudMono8) << "frame " << frame;
    }
}

struct FormCase {
    PlayDevice Device;
    uint16_t Requested;
    uint16_t Channels;
    uint16_t Bits;
    uint32_t ActualRate; // worked out by hand from the device's rate rule
};

TEST_F(RenderTest, HeaderCarriesTheDevicesFormAndActualRate) {
    const std::string module = WriteTempFile("form.mod", BuildModFile(LeftNoteSong()));
    const FormCase cases[] = {
        // 1193182 / 66 (66 = 1193182 / 18000 rounded down)
        {DevicePcSpeaker, 18000, 1, 8, 18078},
        // clamped to 19000: 1193182 / 62
        {DevicePcSpeaker, 48000, 1, 8, 19244},
        // 1193182 / 27
        {DeviceLptStereoDac, 44100, 2, 8, 44191},
        // high byte of 65536 - 256000000 / 44100 is 233: 1000000 / 23, halved
        {DeviceSoundBlasterPro, 22050, 2, 8, 21739},
        // 65536 - 256000000 / 44100 has the high byte 233: 1000000 / 23
        {DeviceSb16Stereo, 44100, 2, 16, 43478},
        // time constant 200, made 201: 1000000 / 55
        {DeviceSb16Mono, 18000, 1, 16, 18181},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.Device) << " at " << c.Requested);
        ASSERT_EQ(Render(module, c.Device, c.Requested), 0) << Errors;
        ASSERT_TRUE(Readable);
        EXPECT_EQ(wav.FormatTag, 1);
        EXPECT_EQ(wav.Channels, c.Channels);
        EXPECT_EQ(wav.BitsPerSample, c.Bits);
        EXPECT_EQ(wav.SampleRate, c.ActualRate);
        EXPECT_EQ(wav.BlockAlign, c.Channels * c.Bits / 8);
        EXPECT_EQ(wav.ByteRate, c.ActualRate * wav.BlockAlign);
        EXPECT_EQ(wav.DataSize, wav.FileSize - 44 - (wav.DataSize & 1));
        EXPECT_EQ(wav.Frames(), uint32_t(ExpectedBlocks(384, 6)) * (c.ActualRate / 50));
    }
}

TEST_F(RenderTest, LeftVoiceSoundsInTheLeftChannelOnly) {
    const std::string module = WriteTempFile("left.mod", BuildModFile(LeftNoteSong()));
    struct OrderCase {
        const char* What;
        PlayDevice Device;
        bool Dsp16Bit; // the card the mixer assumes for the SB Pro's frame order
    };
    const OrderCase cases[] = {
        {"Stereo DAC on LPT", DeviceLptStereoDac, false},
        {"Sound Blaster Pro", DeviceSoundBlasterPro, false},
        {"Sound Blaster Pro on a 16-bit DSP", DeviceSoundBlasterPro, true},
        {"Stereo-In-One", DeviceStereoInOne, false},
        {"SB + DAC on LPT", DeviceSbPlusLptDac, false},
        {"SB 16 ASP Stereo", DeviceSb16Stereo, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.What);
        SbConfig.Dsp16Bit = c.Dsp16Bit;
        ASSERT_EQ(Render(module, c.Device, DefaultMixRate), 0) << Errors;
        ASSERT_TRUE(Readable);
        ASSERT_EQ(wav.Channels, 2);
        const bool wide = wav.BitsPerSample == 16;
        const int silence = wide ? 0 : 128;
        const int loud = wide ? LoudLeft16 : LoudLeft8;
        uint32_t loudFrames = 0;
        for (uint32_t frame = 0; frame < wav.Frames(); ++frame) {
            ASSERT_EQ(wav.Sample(frame, 1), silence) << "right channel, frame " << frame;
            const int left = wav.Sample(frame, 0);
            ASSERT_TRUE(left == silence || left == loud) << "left " << left << ", frame " << frame;
            loudFrames += left == loud;
        }
        // The note sounds from the eighth block to the last.
        EXPECT_EQ(loudFrames, wav.Frames() - (BlocksBeforeRowZero + 1) * (wav.SampleRate / 50));
    }
}

TEST_F(RenderTest, SoloAndMuteChooseTheChannelsHeard) {
    // The loud note on channel 1 (left) and on channel 2 (right).
    ModFile song = LeftNoteSong();
    song.Patterns[0][0][1] = {.Sample = 1, .Period = 428};
    const std::string module = WriteTempFile("two.mod", BuildModFile(song));
    struct ChannelCase {
        uint8_t Solo, Muted; // bit 0 channel 1, bit 1 channel 2
        bool Left, Right;
    };
    const ChannelCase cases[] = {
        {0, 0, true, true},       {0b01, 0, true, false},    {0b10, 0, false, true},
        {0, 0b01, false, true},   {0b11, 0b10, true, false}, {0, 0b11, false, false},
        {0b100, 0, false, false}, // channel 3 alone: nothing plays there
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "solo " << int(c.Solo) << " mute " << int(c.Muted));
        ASSERT_EQ(Render(module, DeviceSb16Stereo, 22050, DefaultMaxSeconds, c.Solo, c.Muted), 0)
            << Errors;
        ASSERT_TRUE(Readable);
        const uint32_t last = wav.Frames() - 1;
        EXPECT_EQ(wav.Sample(last, 0), c.Left ? LoudLeft16 : 0);
        EXPECT_EQ(wav.Sample(last, 1), c.Right ? LoudLeft16 : 0);
    }
}

TEST_F(RenderTest, MaxSecondsCutsTheSongToExactlyThatLong) {
    const std::string module = WriteTempFile("left.mod", BuildModFile(LeftNoteSong()));
    // The song lasts 7.7 seconds.
    ASSERT_EQ(Render(module, DeviceSb16Stereo, 22050, 3), 0) << Errors;
    ASSERT_TRUE(Readable);
    EXPECT_EQ(wav.Frames(), 3 * wav.SampleRate);
    EXPECT_NE(Out.find("song cut at 0:03 (--max-seconds 3)"), std::string::npos) << Out;
    EXPECT_EQ(std::count(Out.begin(), Out.end(), '\n'), 1);

    ASSERT_EQ(Render(module, DeviceSb16Stereo, 22050, 8), 0) << Errors;
    EXPECT_EQ(Out, "") << "a song shorter than the limit is not cut";
    EXPECT_EQ(wav.Frames(), uint32_t(ExpectedBlocks(384, 6)) * (wav.SampleRate / 50));
}

TEST_F(RenderTest, OutRateResamplesInTimeWithTheDevicesFrames) {
    const std::string module = WriteTempFile("left.mod", BuildModFile(LeftNoteSong()));
    struct OutRateCase {
        PlayDevice Device;
        uint16_t Requested;
        uint32_t DeviceRate; // the device's own rate for that request
        uint32_t OutRate;
        uint16_t Channels;
        int Loud; // the note's level on the 16-bit scale
    };
    const OutRateCase cases[] = {
        {DeviceSb16Stereo, 44100, 43478, 48000, 2, LoudLeft16},
        {DeviceLptStereoDac, 44100, 44191, 44100, 2, (LoudLeft8 - 128) * 256},
        {DevicePcSpeaker, 18000, 18078, 44100, 1, (LoudMono8 - 128) * 256},
        {DeviceSb16Stereo, 44100, 43478, 8000, 2, LoudLeft16},
    };
    for (const OutRateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << int(c.Device) << " to " << c.OutRate);
        OutRate = c.OutRate;
        ASSERT_EQ(Render(module, c.Device, c.Requested), 0) << Errors;
        ASSERT_TRUE(Readable);
        EXPECT_EQ(wav.SampleRate, c.OutRate);
        EXPECT_EQ(wav.Channels, c.Channels);
        EXPECT_EQ(wav.BitsPerSample, 16);
        EXPECT_EQ(wav.DataSize, wav.FileSize - 44);
        const uint64_t deviceFrames = uint64_t(ExpectedBlocks(384, 6)) * (c.DeviceRate / 50);
        EXPECT_EQ(wav.Frames(), (deviceFrames * c.OutRate + c.DeviceRate - 1) / c.DeviceRate);

        // The note starts at the eighth block: the file's step is at the same time, silent
        // before it and at the note's level after, once the filter's ring has died away.
        const double noteStart =
            double((BlocksBeforeRowZero + 1) * (c.DeviceRate / 50)) * c.OutRate / c.DeviceRate;
        uint32_t firstLoud = 0;
        while (firstLoud < wav.Frames() && wav.Sample(firstLoud, 0) < c.Loud / 2) {
            ++firstLoud;
        }
        EXPECT_NEAR(firstLoud, noteStart, 1.0);
        const uint32_t settle = c.OutRate / 100; // 10 ms
        for (uint32_t frame = 0; frame < wav.Frames(); ++frame) {
            if (c.Channels == 2) {
                ASSERT_EQ(wav.Sample(frame, 1), 0) << "right channel, frame " << frame;
            }
            if (frame + settle < noteStart) {
                ASSERT_EQ(wav.Sample(frame, 0), 0) << "frame " << frame;
            } else if (frame > noteStart + settle && frame + settle < wav.Frames()) {
                ASSERT_NEAR(wav.Sample(frame, 0), c.Loud, 1) << "frame " << frame;
            }
        }
    }
}

TEST_F(RenderTest, DefectiveModuleWritesNothing) {
    const std::vector<uint8_t> bytes = BuildModFile(LeftNoteSong());
    const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + long(bytes.size() - 10));
    const std::string module = WriteTempFile("short.mod", truncated);
    const std::string wavPath = TestTempPath("render.wav");

    EXPECT_EQ(Render(module, DevicePcSpeaker, DefaultMixRate), 1);
    EXPECT_FALSE(Readable);
    EXPECT_EQ(std::fopen(wavPath.c_str(), "rb"), nullptr);
    EXPECT_EQ(Errors, "corvantinelle: " + module + ": Sample Read\n");
}

// Without --device and --rate a render takes the best form the program makes: the 16-bit
// stereo card at its top rate; a device or a rate given alone keeps the other default.
TEST(RenderProgram, CommandLineRendersAndCuts) {
    struct Case {
        std::string Options;
        uint16_t Channels, Bits;
        uint32_t Rate; // what the device makes
    };
    const Case cases[] = {
        {"", 2, 16, 45454},
        {"--device lpt-stereo", 2, 8, 44191},
        {"--rate 22050", 2, 16, 21739},
        {"--device speaker --rate 18000", 1, 8, 18078},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        const std::string wavPath = TestTempPath("cut.wav");
        std::remove(wavPath.c_str());
        const ProgramRun run = RunProgramWith("--render " + wavPath + " " + c.Options +
                                              " --max-seconds 2 " CORV_DEMO_MODULE);
        ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
        EXPECT_EQ(run.Errors, "") << "no progress line off a terminal";
        EXPECT_NE(run.Output.find("cut at 0:02"), std::string::npos) << run.Output;
        WavContents wav;
        ASSERT_TRUE(ReadWav(wavPath, wav));
        EXPECT_EQ(wav.Channels, c.Channels);
        EXPECT_EQ(wav.BitsPerSample, c.Bits);
        EXPECT_EQ(wav.SampleRate, c.Rate);
        EXPECT_EQ(wav.Frames(), 2 * c.Rate);
    }
}

TEST(RenderProgram, FailuresExitWithOneAndLeaveNoFile) {
    const std::string wavPath = TestTempPath("none.wav");
    // A disk that fills part way, as a file size limit makes it (the limit's signal ignored, so
    // a write fails as it does on a full disk): 100 blocks of 512 bytes.
    const std::string smallDisk = std::string("sh -c 'trap \"\" XFSZ; ulimit -f 100; exec \"$0\" "
                                              "\"$@\"' ") +
                                  CORV_PROGRAM;
    struct Failure {
        std::string Arguments;
        std::string Message;
        std::string Unwritten;
        std::string Program = CORV_PROGRAM;
    };
    const Failure failures[] = {
        {"--render " + wavPath + " " + TestTempPath("missing.mod"), "File Not Found", wavPath},
        {"--render " + TestTempPath("no-such-dir/x.wav") + " " CORV_DEMO_MODULE,
         "cannot write the WAV file", TestTempPath("no-such-dir/x.wav")},
        {"--render " + wavPath + " " CORV_DEMO_MODULE, "cannot write the WAV file (File too large)",
         wavPath, smallDisk},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.Program + " " + f.Arguments);
        std::remove(f.Unwritten.c_str());
        const ProgramRun run = RunProgramAt(f.Program, f.Arguments);
        EXPECT_EQ(run.ExitStatus, 1);
        EXPECT_NE(run.Errors.find(f.Message), std::string::npos) << run.Errors;
        EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << "one line: " << run.Errors;
        EXPECT_FALSE(std::ifstream(f.Unwritten).good());
        // Nor the part file the render wrote beside its target.
        const std::filesystem::path unwritten(f.Unwritten);
        const std::string partPrefix = unwritten.filename().string() + ".";
        if (std::filesystem::exists(unwritten.parent_path())) {
            for (const auto& entry : std::filesystem::directory_iterator(unwritten.parent_path())) {
                const std::string name = entry.path().filename().string();
                EXPECT_FALSE(name.starts_with(partPrefix) && name.ends_with(".part")) << name;
            }
        }
    }
}

} // namespace

namespace {

// `--render DIR/` with a mask: each module of the play list into DIR/<name>.wav; a defective
// module and a specification that finds nothing are reported and skipped, and the status says
// that not everything was written.
TEST(RenderProgram, AFolderRendersEveryModuleOfThePlayList) {
    namespace fs = std::filesystem;
    const fs::path in = TestTempPath("batch-in"), out = TestTempPath("batch-out");
    fs::remove_all(in);
    fs::remove_all(out);
    fs::create_directories(in);
    fs::create_directories(out);
    fs::copy_file(CORV_DEMO_MODULE, in / "good.mod");
    std::vector<char> head(3000);
    std::ifstream(CORV_DEMO_MODULE, std::ios::binary)
        .read(head.data(), std::streamsize(head.size()));
    std::ofstream(in / "cut.mod", std::ios::binary)
        .write(head.data(), std::streamsize(head.size()));

    const ProgramRun run = RunProgramWith("--render " + out.string() + "/ --max-seconds 1 '" +
                                          (in / "*").string() + "' " + TestTempPath("none.mod"));
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_NE(run.Errors.find("cut.mod: Data Read"), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find("none.mod: Error: File not found."), std::string::npos) << run.Errors;
    WavContents wav;
    ASSERT_TRUE(ReadWav((out / "good.wav").string(), wav));
    EXPECT_EQ(wav.Frames(), wav.SampleRate) << "one second, cut there";
    EXPECT_FALSE(fs::exists(out / "cut.wav"));

    const ProgramRun clean = RunProgramWith("--render " + out.string() + " --max-seconds 1 " +
                                            (in / "good.mod").string());
    EXPECT_EQ(clean.ExitStatus, 0) << clean.Errors;
    fs::remove_all(in);
    fs::remove_all(out);
}

} // namespace

namespace {

// `--render -` streams the WAV to standard output (its sizes marked unknown) with the notes on
// standard error; a reader that stops reading ends the render quietly with status 1.
TEST(RenderProgram, StandardOutputCarriesTheStream) {
    const ProgramRun run = RunProgramWith("--render - --max-seconds 1 " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::string& stream = run.Output;
    constexpr size_t HeaderBytes = 44;
    ASSERT_GT(stream.size(), HeaderBytes);
    EXPECT_EQ(stream.substr(0, 4), "RIFF");
    EXPECT_EQ(stream.substr(4, 4), std::string(4, '\xFF'));
    EXPECT_EQ(stream.substr(8, 4), "WAVE");
    EXPECT_EQ(stream.substr(40, 4), std::string(4, '\xFF'));
    EXPECT_EQ(stream.size() - HeaderBytes, 45454u * 4) << "a second of 16-bit stereo";
    EXPECT_NE(run.Errors.find("song cut at 0:01"), std::string::npos) << run.Errors;

    const std::string status = TestTempPath("status"), errors = TestTempPath("errors");
    const std::string command = "bash -c 'set -o pipefail; " +
                                ProgramCommand(CORV_PROGRAM, "--render - " CORV_DEMO_MODULE) +
                                " 2>" + errors + " | head -c 100 >/dev/null; echo $? >" + status +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string code, message;
    std::ifstream(status) >> code;
    std::getline(std::ifstream(errors), message);
    EXPECT_EQ(code, "1");
    EXPECT_EQ(message, "");
}

} // namespace
