// The clocks and counters of the state line against each other while the demo plays: the
// emulated BIOS counts 18.2065 ticks per emulated second, the sound interrupt ends one block per
// block of frames played at the device's rate, and emulated time keeps to the host's clock but
// for the time the sound ran dry.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/program_runner.h"
#include "support/state_lines.h"
#include "support/temp_files.h"

namespace {

constexpr double BiosTicksPerSecond = 1193182.0 / 65536;
constexpr int64_t BiosTicksPerDay = 0x1800B0;

int64_t Number(const std::string& state, const char* name) {
    return std::stoll(Field(state, name));
}

struct DeviceCase {
    const char* Name; // for the test's name
    const char* Device;
    const char* Rate;
};

class StateClocks : public testing::TestWithParam<DeviceCase> {};

TEST_P(StateClocks, CountersKeepToTheEmulatedClock) {
    const std::string script = WriteTempText(
        "clocks.script", std::string(ScriptStartWait) + "state\nwait 2000\nstate\nkey esc\n");
    const ProgramRun run =
        RunProgramWith(std::string("--video headless --audio null --device ") + GetParam().Device +
                       " --rate " + GetParam().Rate + " --script " + script + " " CORV_DEMO_MODULE);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    const std::vector<std::string> states = StateLines(run.Output);
    ASSERT_EQ(states.size(), 2u) << run.Output;
    const std::string &before = states[0], &after = states[1];
    ASSERT_EQ(Field(after, "playing"), "true");
    ASSERT_EQ(Field(before, "rate"), Field(after, "rate"));

    const int64_t rate = Number(after, "rate"), blockLength = Number(after, "block_length");
    EXPECT_EQ(blockLength, rate / 50) << "one block is a fiftieth of a second";

    const int64_t wallMs = Number(after, "wall_ms") - Number(before, "wall_ms");
    EXPECT_GT(wallMs, 1900) << "the script's wait, counted from where the previous one ended";
    const int64_t machineMs = Number(after, "machine_ms") - Number(before, "machine_ms");
    ASSERT_GT(machineMs, 500) << "the machine runs on while the script waits";
    // Emulated time follows the sound: what it lags behind the host's clock is the time the
    // sound ran dry, give or take the sound queued and a hold-up of the machine thread that
    // spans a reading (it is counted once the thread looks at the sink again).
    const int64_t dryMs = Number(after, "sound_dry_ms") - Number(before, "sound_dry_ms");
    EXPECT_GE(dryMs, 0);
    EXPECT_NEAR(double(machineMs + dryMs), double(wallMs), 250.0);

    const int64_t ticks =
        (Number(after, "bios_ticks") - Number(before, "bios_ticks") + BiosTicksPerDay) %
        BiosTicksPerDay;
    // Both counts are read in one picture of the machine: only their rounding differs.
    EXPECT_NEAR(double(ticks), machineMs / 1000.0 * BiosTicksPerSecond, 1.0);

    const int64_t blocks = Number(after, "blocks_mixed") - Number(before, "blocks_mixed");
    EXPECT_NEAR(double(blocks), machineMs / 1000.0 * double(rate) / double(blockLength), 1.5);
    EXPECT_GE(Number(before, "blocks_mixed"), Number(before, "elapsed_ticks"));
    EXPECT_EQ(Field(after, "block_overruns"), "0");
}

// A device fed by DMA and the timer-driven ones, which reprogram the timer the BIOS clock hangs
// on and pass its ticks on themselves.
INSTANTIATE_TEST_SUITE_P(Devices, StateClocks,
                         testing::Values(DeviceCase{"Sb16", "sb16", "22050"},
                                         DeviceCase{"Speaker", "speaker", "18000"},
                                         DeviceCase{"LptStereo", "lpt-stereo", "44100"}),
                         [](const testing::TestParamInfo<DeviceCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
