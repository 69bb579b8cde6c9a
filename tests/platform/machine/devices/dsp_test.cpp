// The card's DSP and mixer as the program's detection and output code meet them: reset
// handshake, version, which commands each generation has, the mixer's read-back, and no card.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "support/machine_fixture.h"

using namespace machine_test;

namespace {

uint16_t CardBase = 0x220;
int CardInterrupts = 0;

void CountCardInterrupt() {
    ++CardInterrupts;
    PortIn(CardBase + 0xE);
    PortIn(CardBase + 0xF);
    PortOut(0x20, 0x20);
}

// One try of the start-up port scan at a base: reset held over one timer tick, then up to 100
// polls for the ready byte.
bool ScanFindsCardAt(uint16_t base) {
    PortOut(base + 6, 1);
    HaltUntilInterrupt();
    PortOut(base + 6, 0);
    for (int i = 0; i < 100; ++i) {
        if ((PortIn(base + 0xE) & 0x80) != 0 && PortIn(base + 0xA) == 0xAA) {
            return true;
        }
    }
    return false;
}

// The scan of bases 0x210..0x260; 0 when no base answered.
uint16_t ScanForCard() {
    for (uint16_t base = 0x210; base < 0x270; base += 0x10) {
        if (ScanFindsCardAt(base)) {
            return base;
        }
    }
    return 0;
}

class EmulatedDspTest : public MachineFixture {
protected:
    void TearDown() override {
        CardBase = 0x220;
        MachineFixture::TearDown();
    }
};

struct VersionCase {
    uint8_t Major, Minor;
    uint16_t Port;
};

TEST_F(EmulatedDspTest, ResetHandshakeAndVersionOfEachGeneration) {
    constexpr std::array<VersionCase, 6> cases = {{
        {1, 5, 0x220},
        {2, 0, 0x240},
        {2, 1, 0x210},
        {3, 2, 0x260},
        {4, 5, 0x220},
        {4, 13, 0x250},
    }};
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Major) + "." + std::to_string(c.Minor));
        Configure(CardConfig(c.Major, c.Minor, c.Port));
        PortOut(c.Port + 6, 1);
        EXPECT_EQ(PortIn(c.Port + 0xC) & 0x80, 0x80) << "a DSP in reset takes no command";
        PortOut(c.Port + 6, 0);
        EXPECT_EQ(PortIn(c.Port + 0xE), 0x7F) << "the ready byte comes only after a delay";

        int polls = 0;
        ASSERT_TRUE(DspReset(c.Port, &polls));
        EXPECT_GE(polls, 25);
        EXPECT_LE(polls, 35);
        ASSERT_TRUE(DspWrite(c.Port, 0xE1));
        uint8_t major = 0, minor = 0;
        ASSERT_TRUE(DspRead(c.Port, major));
        ASSERT_TRUE(DspRead(c.Port, minor));
        EXPECT_EQ(major, c.Major);
        EXPECT_EQ(minor, c.Minor);
        EXPECT_EQ(PortIn(c.Port + 0xE) & 0x80, 0) << "nothing more to read";
    }
}

struct CommandCase {
    const char* Name;
    uint8_t Major, Minor;
    std::vector<uint8_t> Bytes;
    bool Interrupts;
};

// Each case sends its bytes to a DSP whose DMA channels run and whose line is open, and looks
// for the interrupt that a transfer of four samples would bring.
TEST_F(EmulatedDspTest, EachGenerationAnswersOnlyItsOwnCommands) {
    const std::vector<CommandCase> cases = {
        {"1.x has no auto-initialised output", 1, 5, {0x48, 3, 0, 0x1C}, false},
        {"2.00 has it", 2, 0, {0x48, 3, 0, 0x1C}, true},
        {"2.00 has no high speed", 2, 0, {0x48, 3, 0, 0x91}, false},
        {"2.01 has", 2, 1, {0x48, 3, 0, 0x91}, true},
        {"3.x has no 4.x transfers", 3, 2, {0xC6, 0x00, 3, 0}, false},
        {"4.x has 8-bit ones", 4, 5, {0xC6, 0x00, 3, 0}, true},
        {"and 16-bit ones", 4, 5, {0xB6, 0x10, 3, 0}, true},
        // 0x41 takes two bytes as the rate on a 4.x DSP; a 3.x one ignores it and takes them
        // as the next command.
        {"3.x has no rate command", 3, 2, {0x41, 0x14, 3, 0}, true},
        {"4.x has", 4, 5, {0x41, 0x14, 3, 0}, false},
        {"every DSP raises on request", 1, 5, {0xF2}, true},
        {"an unknown command does nothing", 4, 5, {0x5A, 0x6B}, false},
    };
    static std::array<uint8_t, 256> memory{};
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Configure(CardConfig(c.Major, c.Minor, 0x220, 5, 1, c.Major == 4 ? 5 : NoDmaChannel));
        MapDmaMemory(0x2C000, memory.data(), memory.size());
        ArmDma(1, 0x2C000, 64, 0x58);
        ArmDma(5, 0x2C000, 64, 0x58);
        SetInterruptVector(0x0D, CountCardInterrupt);
        PortOut(0x21, PortIn(0x21) & ~0x20);
        ASSERT_TRUE(DspReset(0x220));
        ASSERT_TRUE(DspCommand(0x220, {0x40, 0xF0})); // 62500 Hz
        CardInterrupts = 0;
        ASSERT_TRUE(DspCommand(0x220, c.Bytes));
        AdvanceMachine(2000);
        EXPECT_EQ(CardInterrupts > 0, c.Interrupts);
    }
}

struct ScanCase {
    uint16_t CardPort;
    uint16_t Found; // 0: not found
};

TEST_F(EmulatedDspTest, PortScanFindsCardsUpTo260Only) {
    constexpr std::array<ScanCase, 5> cases = {{
        {0x210, 0x210},
        {0x220, 0x220},
        {0x260, 0x260},
        {0x280, 0},
        {0x2A0, 0},
    }};
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.CardPort);
        Configure(CardConfig(3, 2, c.CardPort));
        EXPECT_EQ(ScanForCard(), c.Found);
        EXPECT_TRUE(ScanFindsCardAt(c.CardPort)) << "the card itself answers at its base";
    }
}

TEST_F(EmulatedDspTest, WithoutACardEveryCardPortReadsFF) {
    MachineConfig config = TestConfig();
    config.CardPresent = false;
    Configure(config);
    for (uint16_t port = 0x200; port < 0x300; ++port) {
        if (port >= 0x278 && port <= 0x27A) {
            continue; // the second printer port
        }
        ASSERT_EQ(PortIn(port), 0xFF) << std::hex << port;
    }
    EXPECT_EQ(ScanForCard(), 0);
}

struct MasterCase {
    uint8_t Major, Minor;
    uint8_t PowerOn; // register 0x22 as the machine starts
    uint8_t AfterF2; // what 0xF2 written to it reads back as
};

// The detection's mixer test: save register 0x22, write 0xF2, read, put the saved value back.
TEST_F(EmulatedDspTest, MasterVolumeReadBackTellsWhichMixerThereIs) {
    constexpr std::array<MasterCase, 4> cases = {{
        {1, 5, 0xFF, 0xFF},
        {2, 1, 0xFF, 0xFF},
        {3, 2, 0xFF, 0xF3}, // Pro: unused bits 4 and 0 read as 1
        {4, 5, 0xFF, 0xF2}, // SB 16: the nibbles as written
    }};
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(c.Major);
        Configure(CardConfig(c.Major, c.Minor));
        const uint8_t saved = ReadMixer(0x220, 0x22);
        EXPECT_EQ(saved, c.PowerOn);
        WriteMixer(0x220, 0x22, 0xF2);
        EXPECT_EQ(ReadMixer(0x220, 0x22), c.AfterF2);
        WriteMixer(0x220, 0x22, saved);
        EXPECT_EQ(ReadMixer(0x220, 0x22), c.PowerOn);
    }
}

struct MixerCase {
    uint8_t Register, Written;
    uint8_t ProReads, Sb16Reads;
};

TEST_F(EmulatedDspTest, MixerRegistersReadBackAsEachChipKeepsThem) {
    constexpr std::array<MixerCase, 12> cases = {{
        {0x04, 0x00, 0x11, 0x00},
        {0x04, 0xFF, 0xFF, 0xFF},
        {0x22, 0x5A, 0x5B, 0x5A},
        {0x26, 0x84, 0x95, 0x84},
        {0x28, 0x37, 0x37, 0x37},
        {0x2E, 0x42, 0x53, 0x42},
        {0x0A, 0x07, 0x07, 0x07}, // microphone level
        {0x0A, 0xFD, 0x05, 0x05},
        {0x0C, 0x06, 0x06, 0x06}, // line in
        {0x0C, 0xFF, 0x2E, 0x2E},
        {0x0E, 0x22, 0x22, 0x22}, // stereo, output filter off
        {0x0E, 0xDD, 0x00, 0x00},
    }};
    for (const uint8_t major : {3, 4}) {
        Configure(CardConfig(major, major == 3 ? 2 : 5));
        for (const MixerCase& c : cases) {
            SCOPED_TRACE(testing::Message() << major << ".x register " << std::hex
                                            << int{c.Register} << " = " << int{c.Written});
            WriteMixer(0x220, c.Register, c.Written);
            EXPECT_EQ(ReadMixer(0x220, c.Register), major == 3 ? c.ProReads : c.Sb16Reads);
            EXPECT_EQ(PeekMixerRegister(c.Register), major == 3 ? c.ProReads : c.Sb16Reads);
        }
    }
}

TEST_F(EmulatedDspTest, Sb16KeepsProVolumesInItsOwnRegisters) {
    Configure(CardConfig(4, 5, 0x220, 5, 1, 5));
    WriteMixer(0x220, 0x22, 0x5A);
    EXPECT_EQ(ReadMixer(0x220, 0x30), 0x58); // left master: 5 x 2 + 1 in bits 7..3
    EXPECT_EQ(ReadMixer(0x220, 0x31), 0xA8); // right: 10 x 2 + 1
    WriteMixer(0x220, 0x33, 0x38);           // right voice written directly
    EXPECT_EQ(ReadMixer(0x220, 0x04) & 0x0F, 0x03);
    EXPECT_EQ(ReadMixer(0x220, 0x80), 0x02) << "jumpered to line 5";
    EXPECT_EQ(ReadMixer(0x220, 0x81), 0x22) << "channels 1 and 5";

    WriteMixer(0x220, 0x00, 0x00); // mixer reset: the chip's own levels, 24 of 31
    EXPECT_EQ(ReadMixer(0x220, 0x22), 0xCC);
    EXPECT_EQ(ReadMixer(0x220, 0x32), 0xC0);
}

TEST_F(EmulatedDspTest, MixerWritesAreRecordedAsTheyReadBack) {
    Configure(CardConfig(3, 2));
    WriteMixer(0x220, 0x0E, 0x02);
    // Toggling the output filter: read, flip bit 5, write.
    WriteMixer(0x220, 0x0E, ReadMixer(0x220, 0x0E) ^ 0x20);
    WriteMixer(0x220, 0x22, 0x00);
    const std::vector<TapEvent> writes = TakeTaps(TapSource::MixerWrite);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].Channel, 0x0E);
    EXPECT_EQ(writes[0].Value, 0x02);
    EXPECT_EQ(writes[1].Value, 0x22);
    EXPECT_EQ(writes[2].Channel, 0x22);
    EXPECT_EQ(writes[2].Value, 0x11);
    EXPECT_EQ(writes[2].Extra, 0x00);
}

} // namespace
