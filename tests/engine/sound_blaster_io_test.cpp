#include "engine/sound_blaster_io.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "modules/sound_blaster_config.h"
#include "platform/host/audio_sink.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_taps.h"
#include "platform/machine/port_log.h"
#include "platform/sound/machine_thread.h"
#include "support/machine_fixture.h"
#include "support/port_trace.h"
#include "support/recording_hardware.h"

namespace {

using Lines = std::vector<std::string>;

// SbConfig for a card at 0x220 on a line, as the detection would leave it.
void UseCard(uint8_t irqCode) {
    SbConfig = SoundBlasterConfig{};
    SbConfig.BasePort = 0x220;
    SbConfig.ResetPort = 0x226;
    SbConfig.WritePort = 0x22C;
    SbConfig.ReadPort = 0x22A;
    SbConfig.StatusPort = 0x22E;
    SbConfig.MixerAddressPort = 0x224;
    SbConfig.MixerDataPort = 0x225;
    SbConfig.IrqCode = irqCode;
}

class SoundBlasterIoTest : public machine_test::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        ResetEngineForTest();
        UseCard(5);
    }
    void TearDown() override {
        StopPortLog();
        ResetEngineForTest();
        MachineFixture::TearDown();
    }
};

TEST_F(SoundBlasterIoTest, ResetWriteAndReadTalkToTheDsp) {
    ASSERT_TRUE(DspReset());
    ASSERT_TRUE(DspWrite(0xE1));
    uint8_t major = 0, minor = 0;
    ASSERT_TRUE(DspRead(major));
    ASSERT_TRUE(DspRead(minor));
    EXPECT_EQ(major, 4);
    EXPECT_EQ(minor, 5);
    // The reset pulse: 1, eleven reads of the reset port, 0.
    StartPortLog();
    ASSERT_TRUE(DspReset());
    const std::vector<PortAccess> log = TakePortLog();
    ASSERT_GE(log.size(), 13u);
    EXPECT_EQ(log[0], (PortAccess{log[0].Time, 0x226, 1, true}));
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(log[i].Port, 0x226) << i;
    }
    EXPECT_EQ(log[12], (PortAccess{log[12].Time, 0x226, 0, true}));
}

TEST_F(SoundBlasterIoTest, AWriteGivesUpOnADspThatStaysBusy) {
    PortOut(0x226, 1); // held in reset: the write status reads busy
    StartPortLog();
    const uint64_t before = MachineTime();
    EXPECT_FALSE(DspWrite(0xE1));
    const std::vector<PortAccess> log = TakePortLog();
    EXPECT_EQ(CountReads(log, 0x22C), DspPollLimit);
    EXPECT_TRUE(WritesTo(log, 0x22C).empty());
    EXPECT_EQ(MachineTime() - before, uint64_t(DspPollLimit) * 1000);
}

TEST_F(SoundBlasterIoTest, AReadGivesUpWhenNoByteComes) {
    uint8_t value = 0x5A;
    StartPortLog();
    EXPECT_FALSE(DspRead(value));
    EXPECT_EQ(value, 0x5A);
    const std::vector<PortAccess> log = TakePortLog();
    EXPECT_EQ(CountReads(log, 0x22E), DspPollLimit);
    EXPECT_EQ(CountReads(log, 0x22A), 0);
}

TEST_F(SoundBlasterIoTest, ResetGivesUpWithoutACard) {
    Configure([] {
        MachineConfig config = machine_test::TestConfig();
        config.CardPresent = false;
        return config;
    }());
    StartPortLog();
    EXPECT_FALSE(DspReset());
    // Nothing drives the bus: the status reads ready, the byte 0xFF, a hundred times.
    EXPECT_EQ(CountReads(TakePortLog(), 0x22A), DspResetReads);
}

struct LineCase {
    uint8_t IrqCode;
    uint8_t FirstUnmasked, SecondUnmasked; // from both masks at 0xFF
    uint8_t FirstMasked, SecondMasked;     // then IrqMask
    Lines EndOfInterrupt;
};

TEST_F(SoundBlasterIoTest, LinesAreUnmaskedMaskedAndAcknowledgedByTheirCode) {
    const LineCase cases[] = {
        {2, 0xFB, 0xFF, 0xFF, 0xFF, {"PIC 20 20"}},
        {3, 0xF7, 0xFF, 0xFF, 0xFF, {"PIC 20 20"}},
        {5, 0xDF, 0xFF, 0xFF, 0xFF, {"PIC 20 20"}},
        {7, 0x7F, 0xFF, 0xFF, 0xFF, {"PIC 20 20"}},
        // Line 10 opens the cascade too; masking it leaves the cascade open.
        {0x6A, 0xFB, 0xFB, 0xFB, 0xFF, {"PIC A0 20", "PIC 20 20"}},
        // No card: nothing to unmask or mask.
        {0, 0xFF, 0xFF, 0xFF, 0xFF, {"PIC 20 20"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(int(c.IrqCode));
        UseCard(c.IrqCode);
        PortOut(0x21, 0xFF);
        PortOut(0xA1, 0xFF);
        IrqUnmask();
        EXPECT_EQ(PortIn(0x21), c.FirstUnmasked);
        EXPECT_EQ(PortIn(0xA1), c.SecondUnmasked);
        IrqMask();
        EXPECT_EQ(PortIn(0x21), c.FirstMasked);
        EXPECT_EQ(PortIn(0xA1), c.SecondMasked);
        StartPortLog();
        SendEndOfInterrupt();
        EXPECT_EQ(DescribeWrites(TakePortLog(), 0x220, {PortGroup::Pic}), c.EndOfInterrupt);
    }
}

TEST_F(SoundBlasterIoTest, TheMixerOutputControlIsSavedSwitchedAndPutBack) {
    Configure(machine_test::CardConfig(3, 2));
    machine_test::WriteMixer(0x220, 0x0E, 0x20);

    MixerSetStereo();
    EXPECT_EQ(Player.SavedOutputControl, 0x20);
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x22) << "stereo, filter bypassed";
    MixerToggleFilter();
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x02);
    MixerToggleFilter();
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x22);
    MixerRestore();
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x20);

    Player.OutFilter = 1;
    MixerSetStereo();
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x02) << "stereo, filter on";
    EXPECT_EQ(Player.SavedOutputControl, 0x20);
}

// Stands in for a DMA handler: answers a stop request at the card's interrupt.
void AnsweringHandler() {
    PortIn(0x22E);
    if (Player.StopRequest.load() != 0) {
        Player.StopRequest = 0;
        Player.StopAck = 1;
    }
    PortOut(0x20, 0x20);
}

TEST_F(SoundBlasterIoTest, AStopRequestIsAnsweredAtTheNextInterrupt) {
    SetInterruptVector(0x0D, AnsweringHandler);
    PortOut(0x21, PortIn(0x21) & ~0x20);
    ASSERT_TRUE(machine_test::DspCommand(0x220, {0x40, 0x9C}));  // 10 kHz
    ASSERT_TRUE(machine_test::DspCommand(0x220, {0x80, 99, 0})); // interrupt in 10 ms
    const uint64_t before = MachineTime();
    EXPECT_TRUE(RequestDmaStop());
    EXPECT_EQ(Player.StopAck, 1);
    EXPECT_GE(MachineTime() - before, 9'000'000u);
    EXPECT_LT(MachineTime() - before, 11'000'000u);
}

TEST_F(SoundBlasterIoTest, AStopRequestNobodyAnswersEnds) {
    const uint64_t before = MachineTime();
    EXPECT_FALSE(RequestDmaStop());
    EXPECT_EQ(Player.StopAck, 0);
    // The wait ends with its bound, whatever else interrupts meanwhile (the 18.2 Hz timer).
    const uint64_t bound = uint64_t{DmaStopWaitMicroseconds} * 1000;
    EXPECT_GE(MachineTime() - before, bound);
    EXPECT_LT(MachineTime() - before, bound + 1'000'000);
}

// Under the machine thread the bound is real time: a card that never interrupts holds the
// program up for a moment, not for seconds.
TEST_F(SoundBlasterIoTest, AStopRequestNobodyAnswersEndsWithinItsBoundInRealTime) {
    AudioSink sink;
    std::string error;
    ASSERT_TRUE(OpenAudioSink(sink, AudioOption{AudioSinkKind::Null, {}}, error));
    ASSERT_TRUE(StartMachineThread(std::move(sink)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RequestDmaStop());
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(StopMachineThread(error)) << error;
    EXPECT_GE(waited, std::chrono::microseconds(DmaStopWaitMicroseconds) / 2);
    EXPECT_LT(waited, std::chrono::seconds(1));
}

} // namespace
