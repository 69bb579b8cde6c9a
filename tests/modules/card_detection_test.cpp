/*
 * Table-driven tests that build a simulated machine with or without a card, run
 * DetectSoundBlaster, and compare the global SbConfig it fills with expected values. The
 * parameterised test also checks what detection must hand back: the saved interrupt vectors, both
 * interrupt mask registers, and the DSP speaker state. It uses the port log to see which DMA ports
 * were touched. Single tests cover a Pro card whose 8-bit DMA never answers, a card that never
 * interrupts, the port layout at 0x220, and the idle DSP after probing. Each fixture resets
 * SbConfig in TearDown, so no case inherits another's results.
 */
#include "modules/card_detection.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "modules/sound_blaster_config.h"
#include "platform/dos/video_memory.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_taps.h"
#include "platform/machine/port_log.h"
#include "support/machine_fixture.h"
#include "support/port_trace.h"

namespace {

using machine_test::CardConfig;

// The SbConfig values detection must leave. For the NoCard cases this is not zero: the table
// expects base 0x270, IRQ code 0 and DMA channel 1 with its page ports.
struct Found {
    uint16_t BasePort;
    bool HasProMixer;
    uint8_t DspMajor, DspMinor;
    bool Dsp16Bit;
    uint8_t IrqCode;
    uint8_t Dma8Channel, Dma8PagePort;
    uint8_t Dma16Index, Dma16PagePort;
};

// One parameterised case. Name becomes the test's suffix and its printed form. Config builds the
// machine, and Result is what DetectSoundBlaster must return.
struct DetectionCase {
    const char* Name;
    MachineConfig Config;
    DetectionResult Result;
    Found Expected;
};

// gtest calls this to print a parameter on failure, so a failing case shows its name instead of
// the struct's raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* os) {
    *os << c.Name;
}

// The standard test machine with the card switched off and everything else unchanged.
MachineConfig Absent() {
    MachineConfig config = machine_test::TestConfig();
    config.CardPresent = false;
    return config;
}

// Passed as the 16-bit channel to build an SB16 that has no 16-bit DMA.
constexpr uint8_t None = NoDmaChannel;

// CardConfig takes DSP major, minor, base, IRQ line, 8-bit channel and optionally 16-bit channel.
// Dma16Index is the 16-bit channel minus 4: channel 5 gives 1, 6 gives 2, 7 gives 3. A card at
// 0x280 is not found, while 0x210, 0x220 and 0x260 are.
const DetectionCase DetectionCases[] = {
    {"Sb16At220",
     CardConfig(4, 5, 0x220, 5, 1, 5),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 5, 1, 0x83, 1, 0x8B}},
    {"NoCard", Absent(), DetectionResult::NoCard, {0x270, false, 0, 0, false, 0, 1, 0x83, 1, 0x8B}},
    {"CardAt280",
     CardConfig(4, 5, 0x280, 5, 1, 5),
     DetectionResult::NoCard,
     {0x270, false, 0, 0, false, 0, 1, 0x83, 1, 0x8B}},
    {"CardAt210",
     CardConfig(4, 5, 0x210, 5, 1, 5),
     DetectionResult::CardFound,
     {0x210, true, 4, 5, true, 5, 1, 0x83, 1, 0x8B}},
    {"CardAt260",
     CardConfig(4, 12, 0x260, 5, 1, 5),
     DetectionResult::CardFound,
     {0x260, true, 4, 12, true, 5, 1, 0x83, 1, 0x8B}},
    // The 16-bit probe tries 5, 6 and 7 and leaves the last one tried.
    {"Sb16Without16BitDma",
     CardConfig(4, 5, 0x220, 5, 3, None),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, false, 5, 3, 0x82, 3, 0x8A}},
    {"Sb16Dma0And7",
     CardConfig(4, 5, 0x220, 5, 0, 7),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 5, 0, 0x87, 3, 0x8A}},
    {"Sb16Dma6",
     CardConfig(4, 5, 0x220, 5, 1, 6),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 5, 1, 0x83, 2, 0x89}},
    {"ProDma3",
     CardConfig(3, 2, 0x240, 7, 3),
     DetectionResult::CardFound,
     {0x240, true, 3, 2, false, 7, 3, 0x82, 1, 0x8B}},
    // Without the Pro mixer the 8-bit channel is not tested: 1 stands.
    {"Sb2Dma3",
     CardConfig(2, 1, 0x220, 5, 3),
     DetectionResult::CardFound,
     {0x220, false, 2, 1, false, 5, 1, 0x83, 1, 0x8B}},
    {"Sb1Dma0",
     CardConfig(1, 5, 0x230, 3, 0),
     DetectionResult::CardFound,
     {0x230, false, 1, 5, false, 3, 1, 0x83, 1, 0x8B}},
    {"Line2",
     CardConfig(4, 5, 0x220, 2, 1, 5),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 2, 1, 0x83, 1, 0x8B}},
    {"Line3",
     CardConfig(3, 2, 0x220, 3, 1),
     DetectionResult::CardFound,
     {0x220, true, 3, 2, false, 3, 1, 0x83, 1, 0x8B}},
    {"Line7",
     CardConfig(4, 5, 0x220, 7, 1, 5),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 7, 1, 0x83, 1, 0x8B}},
    {"Line10",
     CardConfig(4, 5, 0x220, 10, 1, 5),
     DetectionResult::CardFound,
     {0x220, true, 4, 5, true, 0x6A, 1, 0x83, 1, 0x8B}},
};

// TearDown stops the port log each test starts and clears SbConfig before the machine is torn
// down, so the next case starts from defaults.
class CardDetection : public machine_test::MachineFixture,
                      public testing::WithParamInterface<DetectionCase> {
protected:
    void TearDown() override {
        StopPortLog();
        SbConfig = SoundBlasterConfig{};
        MachineFixture::TearDown();
    }
};

// Interrupt vectors snapshotted before detection and compared afterwards, in the same order as the
// saved handlers.
constexpr std::array<uint8_t, 5> ProbedVectors = {0x0A, 0x0B, 0x0D, 0x0F, 0x72};

// Vectors and both mask registers are read before the port log starts, so the log holds only
// detection's own port accesses.
TEST_P(CardDetection, FindsTheCardByExperiment) {
    const DetectionCase& c = GetParam();
    Configure(c.Config);
    std::array<InterruptHandler, 5> vectors{};
    for (size_t i = 0; i < vectors.size(); ++i) {
        vectors[i] = GetInterruptVector(ProbedVectors[i]);
    }
    const uint8_t firstMask = PortIn(0x21), secondMask = PortIn(0xA1);
    StartPortLog();

    EXPECT_EQ(DetectSoundBlaster(), c.Result);

    const std::vector<PortAccess> log = TakePortLog();
    const Found& f = c.Expected;
    // SbPresent must be true exactly when the result is CardFound; NoCard leaves it false.
    EXPECT_EQ(SbConfig.SbPresent, c.Result == DetectionResult::CardFound);
    EXPECT_EQ(SbConfig.BasePort, f.BasePort);
    // The other ports move with the base.
    EXPECT_EQ(SbConfig.ResetPort, f.BasePort + 6);
    EXPECT_EQ(SbConfig.WritePort, f.BasePort + 0xC);
    EXPECT_EQ(SbConfig.ReadPort, f.BasePort + 0xA);
    EXPECT_EQ(SbConfig.StatusPort, f.BasePort + 0xE);
    EXPECT_EQ(SbConfig.MixerAddressPort, f.BasePort + 4);
    EXPECT_EQ(SbConfig.MixerDataPort, f.BasePort + 5);
    EXPECT_EQ(SbConfig.HasProMixer, f.HasProMixer);
    EXPECT_EQ(SbConfig.DspMajor, f.DspMajor);
    EXPECT_EQ(SbConfig.DspMinor, f.DspMinor);
    EXPECT_EQ(SbConfig.Dsp16Bit, f.Dsp16Bit);
    EXPECT_EQ(SbConfig.IrqCode, f.IrqCode);
    EXPECT_EQ(SbConfig.Dma8Channel, f.Dma8Channel);
    EXPECT_EQ(SbConfig.Dma8PagePort, f.Dma8PagePort);
    EXPECT_EQ(SbConfig.Dma16Index, f.Dma16Index);
    EXPECT_EQ(SbConfig.Dma16PagePort, f.Dma16PagePort);

    // Everything the probes borrowed is given back.
    for (size_t i = 0; i < vectors.size(); ++i) {
        // The vector number goes into the failure message so a leaked vector can be told apart.
        EXPECT_EQ(GetInterruptVector(ProbedVectors[i]), vectors[i]) << int(ProbedVectors[i]);
    }
    // Masking line 2 sets bit 2 of the first controller, which is the cascade on an AT: the
    // DMA probes leave it set for a card on line 2.
    const bool cascadeMasked = f.IrqCode == 2 && f.HasProMixer;
    EXPECT_EQ(PortIn(0x21), firstMask | (cascadeMasked ? 0x04 : 0));
    EXPECT_EQ(PortIn(0xA1), secondMask);

    // The first controller's DMA channels are only touched by the 8-bit probe, which needs
    // the Pro mixer.
    const bool dma8Probed = !WritesTo(log, 0x0A).empty();
    EXPECT_EQ(dma8Probed, f.HasProMixer);

    const std::vector<TapEvent> speaker = machine_test::TakeTaps(TapSource::DspSpeaker);
    if (c.Result == DetectionResult::CardFound) {
        // Switched on; the reset that ends the 16-bit probe switches it off again, which a
        // 4.x DSP does not heed.
        ASSERT_FALSE(speaker.empty());
        // Sb16At220, with 16-bit DMA, ends with the speaker at 0; Sb16Without16BitDma ends at 1.
        // The any_of check proves it was switched on at some point either way.
        EXPECT_EQ(speaker.back().Value, f.Dsp16Bit ? 0 : 1);
        EXPECT_TRUE(std::any_of(speaker.begin(), speaker.end(),
                                [](const TapEvent& e) { return e.Value == 1; }));
    }
}

// Names each instance after its case, e.g.
// Configurations/CardDetection.FindsTheCardByExperiment/Sb16At220.
INSTANTIATE_TEST_SUITE_P(Configurations, CardDetection, testing::ValuesIn(DetectionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Fixture for the single tests. These start no port log, so only SbConfig needs resetting.
class CardDetectionTest : public machine_test::MachineFixture {
protected:
    void TearDown() override {
        SbConfig = SoundBlasterConfig{};
        MachineFixture::TearDown();
    }
};

// Builds one screen row's text from video memory, keeping only the low byte of each cell.
std::string TextRow(int row) {
    std::string text;
    for (int column = 0; column < TextColumns; ++column) {
        text += char(Video.Text[size_t(row * TextColumns + column)] & 0xFF);
    }
    return text;
}

// CardConfig(3, 2) with its other settings defaulted gives a Pro-mixer card. The 8-bit probe must
// run and fail, so detection returns No8BitDma and prints its message.
TEST_F(CardDetectionTest, AProCardWithoutAnAnswering8BitChannelEndsTheProgram) {
    Configure(CardConfig(3, 2));
    SetVideoMode(TextMode);
    PortOut(0x08, 0x04); // the first DMA controller disabled: no channel moves a byte

    EXPECT_EQ(DetectSoundBlaster(), DetectionResult::No8BitDma);

    EXPECT_FALSE(SbConfig.SbPresent);
    bool shown = false;
    for (int row = 0; row < TextRows; ++row) {
        // rfind at position 0 is true only when the row starts with the message.
        shown = shown || TextRow(row).rfind(Dma8NotDetectedMessage, 0) == 0;
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(Video.CursorColumn, 0) << "a line end follows";
    // The card's line is masked and its vector given back.
    EXPECT_NE(PortIn(0x21) & 0x20, 0);
    SetVideoMode(TextMode); // a clean screen for whoever comes next
}

TEST_F(CardDetectionTest, ACardThatNeverInterruptsCountsAsAbsent) {
    // A card on line 2, whose input 9 of the second controller stays masked: the probe opens
    // only 2, 3, 5, 7 and 10.
    Configure(CardConfig(4, 5, 0x220, 2, 1, 5));
    PortOut(0xA1, PortIn(0xA1) | 0x02);
    const uint8_t secondMask = PortIn(0xA1);
    // Machine time before detection, used to bound how long the failed interrupt probe may take.
    const uint64_t before = MachineTime();

    EXPECT_EQ(DetectSoundBlaster(), DetectionResult::NoCard);

    EXPECT_FALSE(SbConfig.SbPresent);
    EXPECT_EQ(SbConfig.IrqCode, 0);
    EXPECT_EQ(PortIn(0xA1), secondMask);
    // With its line never reaching the CPU, detection must still give up within this much machine
    // time.
    EXPECT_LT(MachineTime() - before, 1'000'000'000u) << "under a second";
}

// The same layout as the table checks, written out as absolute ports for the usual base.
TEST_F(CardDetectionTest, TheCardAt220HasEveryPortAt220) {
    Configure(CardConfig(4, 5, 0x220, 5, 1, 5));
    ASSERT_EQ(DetectSoundBlaster(), DetectionResult::CardFound);
    EXPECT_EQ(SbConfig.BasePort, 0x220);
    EXPECT_EQ(SbConfig.ResetPort, 0x226);
    EXPECT_EQ(SbConfig.WritePort, 0x22C);
    EXPECT_EQ(SbConfig.ReadPort, 0x22A);
    EXPECT_EQ(SbConfig.StatusPort, 0x22E);
    EXPECT_EQ(SbConfig.MixerAddressPort, 0x224);
    EXPECT_EQ(SbConfig.MixerDataPort, 0x225);
}

TEST_F(CardDetectionTest, TheProbesLeaveTheDspIdleAndTheChannelsMasked) {
    Configure(CardConfig(4, 5, 0x220, 5, 1, 5));
    ASSERT_EQ(DetectSoundBlaster(), DetectionResult::CardFound);
    // Throws away the events detection produced, so the check below sees only what follows.
    machine_test::TakeTaps();
    // Opening a channel the probes used plays nothing: the DSP waits for no transfer.
    machine_test::ArmDma(5, 0x10000, 16, 0x58);
    machine_test::ArmDma(1, 0x10000, 16, 0x58);
    // Runs the machine long enough that an armed transfer would have produced samples.
    AdvanceMachine(20000);
    EXPECT_TRUE(machine_test::TakeTaps(TapSource::DspSample).empty());
    // And it takes commands.
    EXPECT_TRUE(machine_test::DspWrite(0x220, 0xE1));
}

} // namespace
