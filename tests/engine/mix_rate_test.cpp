/*
 * Checks how the mix rate is chosen and applied for each play device. SetMixRate turns a requested
 * rate into a device setting, either a time constant or a timer divisor, and from the rate
 * actually obtained derives the step constant, the block length, the sound-block sizes and the
 * steps of voices with a nonzero period. LowerMixRate, the raise and lower key handlers and
 * ApplyMixRate are checked against the same state. Hardware calls go through a recording double,
 * so tests compare the exact call list. The engine globals are reset before and after each test.
 */
#include "engine/mix_rate.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/sound_blaster_config.h"
#include "support/recording_hardware.h"

namespace {

class MixRateTest : public testing::Test {
protected:
    // Player, SbConfig and Voices are globals, so resetting on both sides keeps one test's device
    // or rate from leaking into the next.
    void SetUp() override { ResetEngineForTest(); }
    void TearDown() override { ResetEngineForTest(); }

    static void Select(PlayDevice device, bool dsp16) {
        Player.Device = device;
        SbConfig.Dsp16Bit = dsp16;
    }
};

struct RateCase {
    const char* Name;
    PlayDevice Device;
    bool Dsp16;
    uint16_t Requested;
    // A value of 77 is expected back when that field belongs to the other device family.
    int TimeConstant; // -1: a timer-driven device, the time constant stays as it was
    int Divisor;      // -1: a Sound Blaster device, the divisor stays as it was
    uint16_t Actual;
    uint16_t Frames;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.Name;
}

// Frames is the obtained rate divided by 50, truncated: 18181 / 50 = 363. The time-constant rows
// give 1000000 / (256 − constant), for example 1000000 / 55 = 18181. The timer rows give 1193182 /
// divisor, for example 1193182 / 66 = 18078. With the 16-bit flag, every row at 18000 lands on 201
// rather than 200. Requests outside a device's range are clamped before converting.
const RateCase RateCases[] = {
    {"SbAt18000", DeviceSoundBlaster, false, 18000, 201, -1, 18181, 363},
    {"Sb2WithoutDsp16At18000", DeviceSoundBlaster2, false, 18000, 200, -1, 17857, 357},
    {"Sb2WithDsp16Avoids200", DeviceSoundBlaster2, true, 18000, 201, -1, 18181, 363},
    {"SbProWithDsp16Avoids200", DeviceSoundBlasterPro, true, 18000, 201, -1, 18181, 363},
    {"Sb16MonoAvoids200", DeviceSb16Mono, true, 18000, 201, -1, 18181, 363},
    {"Sb16StereoAvoids200", DeviceSb16Stereo, true, 18000, 201, -1, 18181, 363},
    {"SbProDoubledRate", DeviceSoundBlasterPro, false, 18000, 228, -1, 17857, 357},
    {"SbProAt22050", DeviceSoundBlasterPro, false, 22050, 233, -1, 21739, 434},
    {"LptDacAt18000", DeviceLptDac, false, 18000, -1, 66, 18078, 361},
    {"StereoDacAt18000", DeviceLptStereoDac, false, 18000, -1, 66, 18078, 361},
    {"StereoInOneAt18000", DeviceStereoInOne, false, 18000, -1, 66, 18078, 361},
    {"SpeakerAt18000", DevicePcSpeaker, false, 18000, -1, 66, 18078, 361},
    {"AdlibAt18000", DeviceAdlib, false, 18000, -1, 66, 18078, 361},
    {"SbPlusDacAt18000", DeviceSbPlusLptDac, false, 18000, -1, 66, 18078, 361},
    {"Sb16StereoClampedTo46000", DeviceSb16Stereo, true, 48000, 234, -1, 45454, 909},
    {"Dsp16RaisedTo5100", DeviceSb16Mono, true, 4000, 59, -1, 5076, 101},
    {"SbClampedTo22050", DeviceSoundBlaster, false, 30000, 211, -1, 22222, 444},
    {"SbRaisedTo4000", DeviceSoundBlaster, false, 3000, 6, -1, 4000, 80},
    {"Sb2ClampedTo44100", DeviceSoundBlaster2, false, 48000, 233, -1, 43478, 869},
    {"LptDacRaisedTo2000", DeviceLptDac, false, 1000, -1, 596, 2001, 40},
    {"StereoDacClampedTo44100", DeviceLptStereoDac, false, 48000, -1, 27, 44191, 883},
    {"SpeakerClampedTo19000", DevicePcSpeaker, false, 30000, -1, 62, 19244, 384},
    {"SbPlusDacClampedTo22050", DeviceSbPlusLptDac, false, 30000, -1, 54, 22095, 441},
};

class SetMixRateRows : public MixRateTest, public testing::WithParamInterface<RateCase> {};

TEST_P(SetMixRateRows, GivesTheDevicesRateAndEverythingThatFollows) {
    const RateCase& c = GetParam();
    Select(c.Device, c.Dsp16);
    // Planted so the test can show that SetMixRate leaves the other family's setting untouched.
    Player.TimeConstant = 77; // left from an earlier device
    Player.TimerDivisor = 77;

    SetMixRate(c.Requested);

    EXPECT_EQ(Player.MixRate, c.Actual);
    EXPECT_EQ(Player.TimeConstant, c.TimeConstant < 0 ? 77 : c.TimeConstant);
    EXPECT_EQ(Player.TimerDivisor, c.Divisor < 0 ? 77 : c.Divisor);
    // The step constant always follows the obtained rate, not the requested one.
    EXPECT_EQ(Player.StepConstant, 916363776u / c.Actual);
    EXPECT_EQ(Player.BlockLength, c.Frames);
    EXPECT_EQ(Player.SamplesLeft, c.Frames);
    // The second half starts one block of frames in, sized in the device's bytes per frame.
    EXPECT_EQ(SoundBlock.Half2, c.Frames * FrameBytes(c.Device));
    EXPECT_EQ(SoundBlock.Display.MixBytesInUse, c.Frames * 8);
    EXPECT_EQ(SoundBlock.Display.TriggerSearchLength, c.Frames / 4);
}

INSTANTIATE_TEST_SUITE_P(EveryDeviceRow, SetMixRateRows, testing::ValuesIn(RateCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixRateTest, KeepsTheSixteenBitConstantsForLowering) {
    Select(DeviceSoundBlaster2, true);
    SetMixRate(18000);
    // The same request without the flag on this device would play 200, as the rate table shows.
    EXPECT_EQ(Player.TimeConstant16, 51314); // high byte 200, played as 201
    Select(DeviceSoundBlasterPro, false);
    SetMixRate(22050);
    EXPECT_EQ(Player.TimeConstant16Pro, 59732);
    // Setting the rate for one device family leaves the other family's 16-bit constant unchanged.
    EXPECT_EQ(Player.TimeConstant16, 51314);
}

TEST_F(MixRateTest, ReprogramsTheDspOnlyWhenTheTimeConstantChanges) {
    Select(DeviceSoundBlaster, false);
    SetMixRate(18000);
    EXPECT_EQ(Player.DspReprogram, 1);

    Player.DspReprogram = 0;
    // 18100 still rounds to constant 201, so the rate stays 18181 and no reprogramming is flagged.
    SetMixRate(18100); // still time constant 201
    EXPECT_EQ(Player.DspReprogram, 0);
    EXPECT_EQ(Player.MixRate, 18181);

    SetMixRate(20000);
    // 1000000 / (256 − 206) = 20000, a new constant, so the flag is raised again.
    EXPECT_EQ(Player.TimeConstant, 206);
    EXPECT_EQ(Player.DspReprogram, 1);

    Player.DspReprogram = 0;
    Select(DeviceLptDac, false);
    SetMixRate(30000);
    // A timer device has no time constant, so the flag stays clear.
    EXPECT_EQ(Player.DspReprogram, 0);
}

struct TimerCase {
    const char* Name;
    PlayDevice Device;
    uint8_t RateLive;
    std::vector<std::string> Calls;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.Name;
}

class TimerReprogram : public MixRateTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerReprogram, OnlyTimerDevicesThatHaveStarted) {
    const TimerCase& c = GetParam();
    InstallRecordingHardware();
    Select(c.Device, false);
    Player.RateLive = c.RateLive;
    SetMixRate(18000);
    // Only a timer device whose rate is already live gets a divisor write. A stopped timer device
    // and a live time-constant device record nothing.
    EXPECT_EQ(RecordedHardwareCalls(), c.Calls);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TimerReprogram,
    testing::Values(TimerCase{"LptDacLive", DeviceLptDac, 1, {"SetTimerDivisor 66"}},
                    TimerCase{"SbPlusDacLive", DeviceSbPlusLptDac, 1, {"SetTimerDivisor 66"}},
                    TimerCase{"LptDacNotStarted", DeviceLptDac, 0, {}},
                    TimerCase{"SbProLive", DeviceSoundBlasterPro, 1, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixRateTest, RecomputesVoiceStepsFromTheirPeriodsSkippingPeriodZero) {
    Select(DeviceLptDac, false);
    Voices[0].Period = 428;
    Voices[1].Period = 0;
    Voices[1].Step = 0x1234;
    Voices[2].Period = 113;
    Voices[3].Step = 0x0F0F; // period 800 from the start values
    // Each voice step is the step constant divided by the period, rounded to the nearest whole
    // number.
    SetMixRate(18000);
    // 916363776 / 18078 = 50689; 50689 / 428 = 118 rest 185, rounded down.
    EXPECT_EQ(Voices[0].Step, 118);
    // A period of 0 is skipped, so the old step stays.
    EXPECT_EQ(Voices[1].Step, 0x1234);
    EXPECT_EQ(Voices[2].Step, 449); // 448 rest 65 of 113: rounded up
    EXPECT_EQ(Voices[3].Step, 63);  // 63 rest 289 of 800
}

struct LowerCase {
    const char* Name;
    PlayDevice Device;
    bool Dsp16;
    uint16_t SetRate;
    uint16_t Lowered;
};

void PrintTo(const LowerCase& c, std::ostream* os) {
    *os << c.Name;
}

class LowerMixRateRows : public MixRateTest, public testing::WithParamInterface<LowerCase> {};

TEST_P(LowerMixRateRows, GoesOneHardwareStepDown) {
    const LowerCase& c = GetParam();
    Select(c.Device, c.Dsp16);
    SetMixRate(c.SetRate);
    // LowerMixRate only returns the next lower rate. Applying it is up to the caller, as the later
    // tests do with SetMixRate.
    EXPECT_EQ(LowerMixRate(), c.Lowered);
}

INSTANTIATE_TEST_SUITE_P(EveryDeviceRow, LowerMixRateRows,
                         testing::Values(
                             // 1000000 / (257 - 201)
                             LowerCase{"Sb", DeviceSoundBlaster, false, 18000, 17857},
                             // 256000000 / (65537 - 51314)
                             LowerCase{"Sb2", DeviceSoundBlaster2, false, 18000, 17999},
                             LowerCase{"Sb2Dsp16", DeviceSoundBlaster2, true, 18000, 17999},
                             LowerCase{"SbProDsp16", DeviceSoundBlasterPro, true, 18000, 17999},
                             LowerCase{"Sb16Mono", DeviceSb16Mono, true, 18000, 17999},
                             LowerCase{"Sb16Stereo", DeviceSb16Stereo, true, 18000, 17999},
                             // 256000000 / (2 x (65537 - 59732))
                             LowerCase{"SbPro", DeviceSoundBlasterPro, false, 22050, 22049},
                             // 1193182 / (66 + 1)
                             LowerCase{"LptDac", DeviceLptDac, false, 18000, 17808},
                             LowerCase{"Speaker", DevicePcSpeaker, false, 18000, 17808},
                             LowerCase{"SbPlusDac", DeviceSbPlusLptDac, false, 18000, 17808}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixRateTest, LoweredRateIsNeverBelow1000) {
    Select(DeviceLptDac, false);
    // One divisor step down from 900 would give 899, which is raised to 1000.
    Player.MixRate = 900; // 1193182 / (1325 + 1) = 899
    EXPECT_EQ(LowerMixRate(), 1000);
}

TEST_F(MixRateTest, RepeatedLoweringWalksTheSixteenBitConstantUntilTheRateChanges) {
    Select(DeviceSb16Mono, true);
    SetMixRate(18000);
    int steps = 0;
    // Bounded at 1000 rounds so a rate that never changes fails the test instead of hanging.
    while (Player.MixRate == 18181 && steps < 1000) {
        SetMixRate(LowerMixRate());
        ++steps;
    }
    EXPECT_GT(steps, 1); // single steps of the 16-bit constant leave the rate alone at first
    // The rate drops straight from 201 to 199, giving 1000000 / 57 = 17543, because 200 is avoided
    // with the 16-bit flag.
    EXPECT_EQ(Player.TimeConstant, 199);
    EXPECT_EQ(Player.MixRate, 17543);
}

TEST_F(MixRateTest, LoweringOnTimerDevicesMovesOneDivisorAtATime) {
    Select(DeviceLptDac, false);
    SetMixRate(18000);
    SetMixRate(LowerMixRate());
    EXPECT_EQ(Player.TimerDivisor, 67);
    // 1193182 / 67 = 17808, and the block becomes 17808 / 50 = 356.
    EXPECT_EQ(Player.MixRate, 17808);
    EXPECT_EQ(Player.BlockLength, 356);
}

// The keys while nothing plays change MixRate alone.
TEST_F(MixRateTest, PlusKeyFrom18000) {
    std::vector<uint16_t> seen;
    for (int i = 0; i < 23; ++i) {
        RaiseMixRateKey();
        seen.push_back(Player.MixRate);
    }
    // Steps of 1000 up to 31000, then 2000 up to 47000, where further presses stay.
    const std::vector<uint16_t> expected = {19000, 20000, 21000, 22000, 23000, 24000, 25000, 26000,
                                            27000, 28000, 29000, 30000, 31000, 33000, 35000, 37000,
                                            39000, 41000, 43000, 45000, 47000, 47000, 47000};
    EXPECT_EQ(seen, expected);
    // While stopped, the block length keeps its starting value.
    EXPECT_EQ(Player.BlockLength, FirstBlockLength);
}

TEST_F(MixRateTest, PlusKeyFrom46000ReachesTheTop) {
    Player.MixRate = 46000;
    RaiseMixRateKey();
    EXPECT_EQ(Player.MixRate, 48000);
    RaiseMixRateKey();
    EXPECT_EQ(Player.MixRate, 48000);
}

struct MinusCase {
    const char* Name;
    uint16_t From;
    uint8_t DmaDriven;
    uint16_t To;
};

void PrintTo(const MinusCase& c, std::ostream* os) {
    *os << c.Name;
}

class MinusKey : public MixRateTest, public testing::WithParamInterface<MinusCase> {};

TEST_P(MinusKey, LowersByTheRule) {
    const MinusCase& c = GetParam();
    Player.MixRate = c.From;
    Player.DmaDriven = c.DmaDriven;
    LowerMixRateKey();
    EXPECT_EQ(Player.MixRate, c.To);
}

INSTANTIATE_TEST_SUITE_P(Cases, MinusKey,
                         testing::Values(MinusCase{"From33000", 33000, 0, 32000},
                                         MinusCase{"From40000Dma", 40000, 1, 39000},
                                         MinusCase{"From40000Timer", 40000, 0, 38000},
                                         MinusCase{"From35000Timer", 35000, 0, 34000},
                                         MinusCase{"From36000Timer", 36000, 0, 34000},
                                         MinusCase{"At2000", 2000, 0, 2000},
                                         MinusCase{"From2001", 2001, 0, 1001}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixRateTest, KeysWhilePlayingApplyTheRateAtOnceWithTheCpuHeld) {
    Select(DeviceLptDac, false);
    SetMixRate(18000);
    Player.Playing = 1;
    Player.RateLive = 1;
    InstallRecordingHardware();

    // The raise adds 1000 to the rate actually playing, 18078, not to the 18000 requested earlier.
    RaiseMixRateKey(); // 19078 requested: divisor 62
    EXPECT_EQ(Player.MixRate, 19244);
    EXPECT_EQ(Player.BlockLength, 384);
    LowerMixRateKey(); // 18244: divisor 65
    EXPECT_EQ(Player.MixRate, 18356);
    // Each change while playing reprograms the divisor between a HoldCpu and a ReleaseCpu.
    const std::vector<std::string> expected = {"HoldCpu", "SetTimerDivisor 62", "ReleaseCpu",
                                               "HoldCpu", "SetTimerDivisor 65", "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

TEST_F(MixRateTest, ApplyMixRateWhileStoppedOnlyStoresTheRequest) {
    Select(DeviceLptDac, false);
    InstallRecordingHardware();
    ApplyMixRate(30123);
    // While stopped the request is stored as given, without clamping, and the step constant stays
    // at its reset value of 0.
    EXPECT_EQ(Player.MixRate, 30123);
    EXPECT_EQ(Player.StepConstant, 0u);
    EXPECT_TRUE(RecordedHardwareCalls().empty());
}

} // namespace
