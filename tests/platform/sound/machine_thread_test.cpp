// The machine thread with sinks that need no sound device. Each run is bounded to a fraction
// of a second of real time; the checks wait for what must happen, with a generous limit, and
// never depend on how fast the host is.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/dos/bios_clock.h"
#include "platform/host/audio_sink.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "platform/sound/machine_thread.h"
#include "support/machine_fixture.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

using namespace machine_test;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto WaitLimit = std::chrono::seconds(10);

// Written by the handler on the machine thread, read by the test.
std::atomic<int> TimerCalls{0};
std::atomic<std::thread::id> TimerThread{};

void CountingTimerHandler() {
    TimerCalls.fetch_add(1);
    TimerThread.store(std::this_thread::get_id());
    PortOut(0x20, 0x20);
}

class MachineThreadTest : public MachineFixture {
protected:
    void TearDown() override {
        std::string error;
        StopMachineThread(error);
        MachineFixture::TearDown();
    }

    static AudioSink NullSink() {
        AudioSink sink;
        std::string error;
        EXPECT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Null, {}}, error));
        return sink;
    }

    // Waits (sleeping) until `done` holds, at most WaitLimit; returns whether it did.
    template <typename Done> static bool WaitFor(Done done) {
        const Clock::time_point limit = Clock::now() + WaitLimit;
        while (!done()) {
            if (Clock::now() > limit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(MachineThreadTest, RunsTheMachineAndServesItsInterruptsOnItsOwnThread) {
    TimerCalls = 0;
    SetInterruptVector(8, CountingTimerHandler);
    // Timer channel 0 at 1 kHz.
    PortOut(0x43, 0x36);
    PortOut(0x40, 1193 & 0xFF);
    PortOut(0x40, 1193 >> 8);
    const uint64_t before = MachineTime();

    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(StartMachineThread(NullSink()));
    EXPECT_TRUE(MachineThreadRunning());
    ASSERT_TRUE(WaitFor([] { return TimerCalls.load() >= 100; }));
    EXPECT_NE(TimerThread.load(), std::this_thread::get_id());

    // The foreground's port accesses and waits work alongside.
    EXPECT_EQ(PortIn(0x21), PortIn(0x21));
    const int seen = TimerCalls.load();
    HaltUntilInterrupt();
    EXPECT_GT(TimerCalls.load(), seen) << "HLT waits for the thread's next interrupt";
    // An idle foreground is woken by the next interrupt, long before its bound of a minute.
    const int idleFrom = TimerCalls.load();
    const Clock::time_point idleStart = Clock::now();
    IdleUntilInterrupt(60'000'000);
    EXPECT_GT(TimerCalls.load(), idleFrom);
    EXPECT_LT(Clock::now() - idleStart, WaitLimit);

    std::string error;
    ASSERT_TRUE(StopMachineThread(error)) << error;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(MachineThreadRunning());
    // Paced by the null sink's clock: never far ahead of real time (the sink keeps a little
    // sound queued ahead).
    const double emulated = static_cast<double>(MachineTime() - before) / 1e9;
    EXPECT_LT(emulated, 3 * wall + MachineQueueTargetMs / 1000.0 + 0.01);

    // Stopped: the caller drives the machine again, nothing moves on by itself.
    const int after = TimerCalls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(TimerCalls.load(), after);
    AdvanceMachine(10'000);
    EXPECT_GE(TimerCalls.load(), after + 9);
}

TEST_F(MachineThreadTest, BiosTickCountFollowsTheMachineThread) {
    const uint32_t first = BiosTickCount();
    ASSERT_TRUE(StartMachineThread(NullSink()));
    // The BIOS handler counts at 18.2 Hz: two ticks within about 110 ms of emulated time.
    EXPECT_TRUE(WaitFor([first] { return BiosTickCount() >= first + 2; }));
    std::string error;
    EXPECT_TRUE(StopMachineThread(error));
}

TEST_F(MachineThreadTest, StartsAndStopsRepeatedlyAndCompletesEachRecording) {
    for (int run = 0; run < 5; ++run) {
        const std::string path = TestTempPath("run" + std::to_string(run) + ".wav");
        AudioSink sink;
        std::string error;
        ASSERT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Wav, path}, error));
        const uint64_t before = MachineTime();
        ASSERT_TRUE(StartMachineThread(std::move(sink)));
        ASSERT_TRUE(WaitFor([before] { return MachineTime() >= before + 5'000'000; }));
        ASSERT_TRUE(StopMachineThread(error)) << error;

        WavContents wav;
        ASSERT_TRUE(ReadWav(path, wav)) << run;
        EXPECT_EQ(wav.Channels, 2);
        // At least the 5 ms waited for, as 48 frames a millisecond (a few lost to rounding).
        EXPECT_GE(wav.Frames(), 5u * 48 - 2) << run;
        EXPECT_EQ(wav.FileSize, 44u + wav.Frames() * 4) << run;
    }
    // Stopping again does nothing.
    std::string error;
    EXPECT_TRUE(StopMachineThread(error));
}

// A fatal path that ends the program with std::exit while the machine plays ends it in order:
// exit status 0, the thread stopped and the recording completed, never std::terminate.
TEST_F(MachineThreadTest, ExitingTheProgramStopsTheThreadAndCompletesTheRecording) {
    const std::string path = TestTempPath("exit.wav");
    EXPECT_EXIT(
        {
            AudioSink sink;
            std::string error;
            if (!OpenAudioSink(sink, AudioOption{AudioSinkKind::Wav, path}, error) ||
                !StartMachineThread(std::move(sink))) {
                std::exit(3);
            }
            const uint64_t before = MachineTime();
            WaitFor([before] { return MachineTime() >= before + 5'000'000; });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    EXPECT_GT(wav.Frames(), 0u);
    EXPECT_EQ(wav.FileSize, 44u + wav.Frames() * 4);
}

TEST_F(MachineThreadTest, OnlyOneThreadAtATime) {
    ASSERT_TRUE(StartMachineThread(NullSink()));
    const std::string path = TestTempPath("second.wav");
    AudioSink second;
    std::string error;
    ASSERT_TRUE(OpenAudioSink(second, AudioOption{AudioSinkKind::Wav, path}, error));
    EXPECT_FALSE(StartMachineThread(std::move(second)));
    // The refused sink was closed: its file is complete (and empty).
    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    EXPECT_EQ(wav.DataSize, 0u);
    EXPECT_TRUE(MachineThreadRunning());
    EXPECT_TRUE(StopMachineThread(error));
}

} // namespace
