// A render stopped by Ctrl-C or SIGTERM: nothing of it is left, what the target held before
// stays, and the program ends with the status of a command that signal ended.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/engine_song.h"
#include "support/program_runner.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

namespace fs = std::filesystem;

// 128 positions of 64 rows at speed 31: an hour and a half of sound, far longer than any test
// waits, so a render of it is always still going when the signal comes.
std::vector<uint8_t> LongSong() {
    ModFile m;
    m.Samples.push_back(FlatLoopingSample(50));
    m.SongLength = 128;
    m.Patterns.resize(1);
    m.Patterns[0][0][0] = {.Sample = 1, .Period = 428, .Command = 0xF, .Param = 31};
    return BuildModFile(m);
}

// A song of 64 rows at speed 6: 7.7 seconds.
std::vector<uint8_t> ShortSong() {
    ModFile m;
    m.Samples.push_back(FlatLoopingSample(50));
    m.Patterns.resize(1);
    m.Patterns[0][0][0] = {.Sample = 1, .Period = 428};
    return BuildModFile(m);
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

bool HasPartFile(const fs::path& folder, const std::string& stem) {
    for (const std::string& name : NamesIn(folder)) {
        if (name.starts_with(stem) && name.ends_with(".part")) {
            return true;
        }
    }
    return false;
}

// Polls until `ready` holds; false after a minute (a bound against hanging, not a timing check).
template <typename Ready> bool WaitFor(Ready ready) {
    for (int i = 0; i < 60000 && !ready(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ready();
}

// The exit status of a program after `signal`, -1 when it did not exit by itself.
int StopAndWait(pid_t pid, int signal) {
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class RenderStop : public testing::Test {
protected:
    void SetUp() override {
        folder_ = TestTempPath("render-stop");
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "out");
        ResetErrors();
    }
    void TearDown() override {
        close(errors_);
        fs::remove_all(folder_);
    }
    // A new, empty file for the next program's standard error.
    void ResetErrors() {
        if (errors_ >= 0) {
            close(errors_);
        }
        errors_ = open(TestTempPath("render-stop.err").c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    std::string Errors() const { return ReadText(TestTempPath("render-stop.err")); }

    fs::path folder_;
    int errors_ = -1;
};

TEST_F(RenderStop, ASignalLeavesTheTargetAsItWasAndExitsAsThatSignal) {
    const std::string module = (folder_ / "long.mod").string();
    WriteBytes(module, LongSong());
    const std::pair<int, int> signals[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& [signal, expected] : signals) {
        SCOPED_TRACE(signal);
        const fs::path target = folder_ / "out" / "song.wav";
        std::ofstream(target) << "an earlier render";
        ResetErrors();
        const pid_t pid = SpawnProgram(
            "--render " + target.string() + " --device speaker " + module, errors_, errors_);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitFor([&] { return HasPartFile(folder_ / "out", "song.wav."); }));
        EXPECT_EQ(StopAndWait(pid, signal), expected);
        EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"song.wav"});
        EXPECT_EQ(ReadText(target), "an earlier render");
        EXPECT_EQ(Errors(), "corvantinelle: render stopped\n");
    }
}

TEST_F(RenderStop, ABatchKeepsTheFinishedFilesAndRemovesTheOneUnderWay) {
    fs::create_directories(folder_ / "in");
    WriteBytes(folder_ / "in" / "a.mod", ShortSong());
    WriteBytes(folder_ / "in" / "b.mod", LongSong());
    const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = SpawnProgram("--render " + (folder_ / "out").string() +
                                       "/ --device speaker " + (folder_ / "in").string(),
                                   output, errors_);
    close(output);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return HasPartFile(folder_ / "out", "b.wav."); }));
    EXPECT_EQ(StopAndWait(pid, SIGINT), 130);
    EXPECT_EQ(NamesIn(folder_ / "out"), std::set<std::string>{"a.wav"});
    WavContents wav;
    ASSERT_TRUE(ReadWav((folder_ / "out" / "a.wav").string(), wav));
    EXPECT_EQ(wav.DataSize, wav.FileSize - 44);
    EXPECT_EQ(Errors(), "corvantinelle: render stopped\n");
}

// A reader that stops reading leaves the render blocked on a full pipe; a signal still ends it,
// and what it holds back is not written after all.
TEST_F(RenderStop, AStreamBlockedOnAFullPipeStopsToo) {
    const std::string module = (folder_ / "long.mod").string();
    WriteBytes(module, LongSong());
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t pid = SpawnProgram("--render - " + module, pipeEnds[1], errors_);
    close(pipeEnds[1]);
    ASSERT_GT(pid, 0);
    char riff[4];
    ASSERT_EQ(read(pipeEnds[0], riff, sizeof riff), 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
    // The pipe fills while nothing reads it.
    ASSERT_TRUE(WaitFor([&] {
        int queued = 0;
        return ioctl(pipeEnds[0], FIONREAD, &queued) == 0 && queued >= 60000;
    }));
    EXPECT_EQ(StopAndWait(pid, SIGTERM), 143);
    EXPECT_EQ(Errors(), "corvantinelle: render stopped\n");
    close(pipeEnds[0]);
}

} // namespace
