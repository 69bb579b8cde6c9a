// The timer-driven outputs' hardware as the record shows it: parallel ports and the
// Stereo-In-One, the FM chip, and the clock and BIOS words they rely on.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/bios_data_area.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "support/machine_fixture.h"

using namespace machine_test;

namespace {

// Adds nothing to the shared fixture, so each test here starts from the configuration the fixture
// sets up.
class MachineOutputsTest : public MachineFixture {};

// Keeps only the port number and the byte of each record, in recorded order, so a test can compare
// what was written without the times.
std::vector<std::pair<int, int32_t>> UnitsAndValues(const std::vector<TapEvent>& taps) {
    std::vector<std::pair<int, int32_t>> result;
    for (const TapEvent& e : taps) {
        result.emplace_back(e.Unit, e.Value);
    }
    return result;
}

TEST_F(MachineOutputsTest, PrinterPortsAreInTheBiosAndRecordTheirWrites) {
    EXPECT_EQ(BiosPrinterPort(0), 0x378);
    EXPECT_EQ(BiosPrinterPort(1), 0x278);
    EXPECT_EQ(BiosPrinterPort(2), 0);
    PortOut(0x378, 0x11);
    PortOut(0x278, 0x22);
    PortOut(0x378, 0x33);
    EXPECT_EQ(PortIn(0x378), 0x33);
    EXPECT_EQ(PortIn(0x37A), 0xEC);
    const std::vector<TapEvent> writes = TakeTaps(TapSource::LptData);
    EXPECT_EQ(UnitsAndValues(writes),
              (std::vector<std::pair<int, int32_t>>{{0, 0x11}, {1, 0x22}, {0, 0x33}}));
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].Time - writes[0].Time, 1000u) << "one bus cycle apart";

    // With a single port at 0x3BC, the BIOS lists it first and leaves the second entry 0. The old
    // 0x278 then reads 0xFF and its write leaves no record; only the 0x3BC byte appears, as unit
    // 0.
    MachineConfig config = TestConfig();
    config.PrinterPorts = {0x3BC, 0};
    Configure(config);
    EXPECT_EQ(BiosPrinterPort(0), 0x3BC);
    EXPECT_EQ(BiosPrinterPort(1), 0);
    PortOut(0x278, 0x44);
    PortOut(0x3BC, 0x55);
    EXPECT_EQ(PortIn(0x278), 0xFF);
    EXPECT_EQ(UnitsAndValues(TakeTaps(TapSource::LptData)),
              (std::vector<std::pair<int, int32_t>>{{0, 0x55}}));
}

// One frame as the Stereo-In-One output sends it.
void SendStereoInOneFrame(uint16_t data, uint8_t left, uint8_t right) {
    // The left side is latched at the 0xFE write, which clears bit 0 after it was set. The right
    // side is latched at 0xFD, which clears bit 1 after 0xFF set it. The closing 0xFF on the data
    // pins is never latched.
    PortOut(data, left);
    PortOut(data + 2, 0xFE);
    PortOut(data + 2, 0xFF);
    PortOut(data, right);
    PortOut(data + 2, 0xFD);
    PortOut(data, 0xFF);
}

TEST_F(MachineOutputsTest, StereoInOneLatchesEachSideOnItsStrobe) {
    SendStereoInOneFrame(0x278, 10, 20);
    SendStereoInOneFrame(0x278, 30, 40);
    SendStereoInOneFrame(0x278, 50, 60);
    std::vector<std::pair<int, int32_t>> latched;
    for (const TapEvent& e : TakeTaps(TapSource::StereoInOne)) {
        // 0x278 is the second entry in the BIOS list with the default configuration, so every
        // latch reports unit 1. Channel 0 is the left latch and channel 1 the right.
        EXPECT_EQ(e.Unit, 1);
        latched.emplace_back(e.Channel, e.Value);
    }
    // The port starts with both strobes low, so the very first left byte is not latched.
    const std::vector<std::pair<int, int32_t>> expected = {
        {1, 20}, {0, 30}, {1, 40}, {0, 50}, {1, 60}};
    EXPECT_EQ(latched, expected);
}

// The status reads after the select and after the data give the chip time between accesses. Every
// register write in these tests goes through here.
void FmWrite(uint8_t reg, uint8_t value) {
    PortOut(0x388, reg);
    for (int i = 0; i < 4; ++i) {
        PortIn(0x388);
    }
    PortOut(0x389, value);
    for (int i = 0; i < 23; ++i) {
        PortIn(0x388);
    }
}

// The Adlib output's set-up: a 248 Hz sine keyed on, stopped after a millisecond of timer
// counts, so the operator holds its sine near the top, then level writes move it.
TEST_F(MachineOutputsTest, FmSetUpFreezesTheSineNearItsPeak) {
    EXPECT_EQ(PortIn(0x388), 0x06);
    // 0xA0 = 0x8F and 0xB0 = 0x2E give frequency number 0x28F (0x2E's low two bits 10 above 0x8F)
    // and block 3, with the key-on bit set. The 0x43 write is the first of the three level records
    // checked below.
    for (const auto& [reg, value] : std::vector<std::pair<uint8_t, uint8_t>>{{0x20, 0x21},
                                                                             {0x60, 0xF0},
                                                                             {0x80, 0xF0},
                                                                             {0xC0, 0x01},
                                                                             {0xE0, 0x00},
                                                                             {0x43, 0x3F},
                                                                             {0xB0, 0x00},
                                                                             {0xA0, 0x00},
                                                                             {0xA0, 0x8F},
                                                                             {0xB0, 0x2E}}) {
        FmWrite(reg, value);
    }
    // Interrupts stay off so that no timer handler runs between latching channel 0 and reading its
    // two bytes.
    DisableInterrupts();
    PortOut(0x43, 0);
    uint16_t first = PortIn(0x40);
    first |= PortIn(0x40) << 8;
    for (int i = 0; i < 10000; ++i) {
        PortOut(0x43, 0);
        uint16_t count = PortIn(0x40);
        count |= PortIn(0x40) << 8;
        // The uint16_t subtraction stays correct across the counter's wrap: first 10 and count
        // 65000 give 546. The 10000-pass bound ends the wait even if the count never moves.
        if (static_cast<uint16_t>(first - count) >= 2386) {
            break;
        }
    }
    // Keying off with frequency number 0 stops the phase where it has got to.
    FmWrite(0xB0, 0x20);
    FmWrite(0xA0, 0x00);
    EnableInterrupts();
    FmWrite(0x40, 0x00);
    // No select precedes this write, so it lands in 0x40 and shows up as the third level record,
    // with value 8.
    PortOut(0x389, 8); // a per-sample level write: register 0x40 is still selected
    AdvanceMachine(10000);

    const std::vector<TapEvent> taps = TakeTaps();
    std::vector<TapEvent> frequency, level;
    for (const TapEvent& e : taps) {
        if (e.Source == TapSource::FmFrequency) {
            frequency.push_back(e);
        } else if (e.Source == TapSource::FmLevel) {
            level.push_back(e);
        }
    }
    ASSERT_FALSE(frequency.empty());
    const TapEvent& frozen = frequency.back();
    EXPECT_EQ(frozen.Extra, 0) << "frequency number 0: the phase stands still";
    // The phase is a fraction of 1 << 20 per turn. After about 1 ms at 248 Hz it stands near 0.248
    // of a turn, close to the quarter turn where the sine peaks.
    const double turn = frozen.Value / double{1 << 20};
    EXPECT_GT(turn, 0.24);
    EXPECT_LT(turn, 0.28);
    ASSERT_EQ(level.size(), 3u);
    EXPECT_EQ(level[0].Channel, 3);
    EXPECT_EQ(level[0].Value, 0x3F);
    EXPECT_EQ(level[1].Channel, 0);
    EXPECT_EQ(level[1].Value, 0);
    EXPECT_EQ(level[2].Value, 8);
}

TEST_F(MachineOutputsTest, FmChipIsOptional) {
    MachineConfig config = TestConfig();
    config.FmPresent = false;
    Configure(config);
    EXPECT_EQ(PortIn(0x388), 0xFF);
    FmWrite(0x40, 0x10);
    EXPECT_TRUE(TakeTaps(TapSource::FmLevel).empty());
}

// Reads the card's status port (base 0x220 plus 0xE), then ends the interrupt at the first
// controller.
void AcknowledgeCard() {
    PortIn(0x22E);
    PortOut(0x20, 0x20);
}

// The analog stage's arrangement: a machine thread runs the card while another thread takes
// the record. Every sample arrives once, in order.
TEST_F(MachineOutputsTest, RecordCanBeTakenWhileAnotherThreadRunsTheMachine) {
    static std::array<uint8_t, 256> area{};
    // Each byte holds its own index, so a sample's Extra shows which DMA position it came from.
    for (size_t i = 0; i < area.size(); ++i) {
        area[i] = static_cast<uint8_t>(i);
    }
    MapDmaMemory(0x2C000, area.data(), area.size());
    SetInterruptVector(0x0D, AcknowledgeCard);
    PortOut(0x21, PortIn(0x21) & ~0x20);
    ASSERT_TRUE(DspReset(0x220));
    ArmDma(1, 0x2C000, area.size(), 0x58);
    // Time constant 0xCE gives 256 - 206 = 50 us per sample, which is 20000 Hz.
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xCE, 0xC6, 0x00, 127, 0})); // 20000 Hz, mono
    // Drops the set-up's records so that only what the machine thread produces is counted.
    TakeTaps();

    SetMachineThreadDriven(true);
    std::atomic<bool> done{false};
    std::thread machineThread([&done] {
        for (int step = 0; step < 200; ++step) {
            AdvanceMachine(1000);
        }
        done.store(true);
    });
    std::vector<TapEvent> samples;
    std::array<TapEvent, 64> chunk;
    for (;;) {
        // The flag is read before the taps. The loop then stops only after an empty read that
        // began once the thread had finished, so taps recorded just before done was set are still
        // collected.
        const bool finished = done.load();
        const size_t n = ReadTaps(chunk.data(), chunk.size());
        for (size_t i = 0; i < n; ++i) {
            if (chunk[i].Source == TapSource::DspSample) {
                samples.push_back(chunk[i]);
            }
        }
        if (finished && n == 0) {
            break;
        }
    }
    machineThread.join();
    SetMachineThreadDriven(false);

    // 200 steps of 1000 us make 200 ms, and 0.2 s × 20000 Hz = 4000 samples.
    ASSERT_EQ(samples.size(), 4000u); // 200 ms at 20000 Hz
    EXPECT_EQ(DroppedTaps(), 0u);
    for (size_t i = 0; i < samples.size(); ++i) {
        // The transfer wraps every 256 bytes, so sample 300 should carry area[44].
        ASSERT_EQ(samples[i].Extra, area[i % area.size()]) << i;
    }
}

// Selects the register on 0x70, then reads its value from 0x71.
uint8_t ReadClock(uint8_t reg) {
    PortOut(0x70, reg);
    PortIn(0x80); // a short wait, as the program does
    return PortIn(0x71);
}

TEST_F(MachineOutputsTest, ClockReadsTheDateAndTimeInBcd) {
    // Friday 2024-03-15 13:45:30.
    const std::vector<std::pair<uint8_t, uint8_t>> registers = {
        {0x00, 0x30}, {0x02, 0x45}, {0x04, 0x13}, {0x06, 0x06},
        {0x07, 0x15}, {0x08, 0x03}, {0x09, 0x24}, {0x32, 0x20}};
    for (const auto& [reg, value] : registers) {
        EXPECT_EQ(ReadClock(reg), value) << int{reg};
    }
    EXPECT_EQ(ReadClock(0x0A) & 0x80, 0) << "no update in progress";
    EXPECT_EQ(ReadClock(0x0B), 0x02) << "BCD, 24 hours";
    // Two seconds later the seconds register has moved from BCD 30 to 32.
    AdvanceMachine(2'000'000);
    EXPECT_EQ(ReadClock(0x00), 0x32);

    PortOut(0x70, 0x00);
    PortOut(0x71, 0x59); // setting the clock is not possible
    EXPECT_EQ(ReadClock(0x00), 0x32);
    PortOut(0x70, 0x20);
    PortOut(0x71, 0xA5); // ordinary CMOS memory keeps what is written
    EXPECT_EQ(ReadClock(0x20), 0xA5);
}

} // namespace
