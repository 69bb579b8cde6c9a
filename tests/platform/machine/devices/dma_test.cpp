// DMA transfers between the card and memory: the detection's channel probes, auto-initialised
// output delivering a buffer in order, the controllers' registers, and input.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "support/machine_fixture.h"

using namespace machine_test;

namespace {

// Physical address that every DMA channel in these tests is armed with; StartCard maps Buffer
// there, so transfers read from or write into Buffer. Its low 16 bits, 0xC000, are what the 8237's
// address register shows, as the single-cycle test checks.
constexpr uint32_t BufferAddress = 0x2C000;
// Namespace-scope, so it keeps its contents between tests; SetUp refills it with the i * 7 + 3
// pattern.
std::array<uint8_t, 4096> Buffer;

// Port that TransferDoneHandler reads to acknowledge the card: 0x22E for 8-bit interrupts, 0x22F
// for 16-bit ones. The 16-bit probe changes it, so SetUp puts it back.
uint16_t AckPort = 0x22E;
// Set by the handler and polled by the probe loops; each probe try clears it first.
bool TransferDone = false;
int CardInterrupts = 0;

// Sends the end-of-interrupt to the master PIC, then reads AckPort. When AckPort does not match
// the size of the transfer, the card's line stays high and no new edge follows, which the 16-bit
// acknowledge test relies on.
void TransferDoneHandler() {
    TransferDone = true;
    ++CardInterrupts;
    PortOut(0x20, 0x20);
    PortIn(AckPort);
}

// The SB Pro's per-block service of high-speed single-cycle output: the next block.
void ProBlockHandler() {
    ++CardInterrupts;
    PortIn(0x22E);
    // Restarts a high-speed block of the length set earlier with 0x48. Without this, output would
    // stop after the first block.
    DspCommand(0x220, {0x91});
    PortOut(0x20, 0x20);
}

class EmulatedDmaTest : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        // Because 7 is coprime with 256, the pattern repeats only every 256 bytes (3, 10, 17,
        // ...). A sample taken from the wrong offset therefore shows up as a wrong value.
        for (size_t i = 0; i < Buffer.size(); ++i) {
            Buffer[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        // These globals outlive each test, so they are reset here as well as in StartCard.
        TransferDone = false;
        CardInterrupts = 0;
        AckPort = 0x22E;
    }
    // A card with the handler on its line 5 and the line open.
    void StartCard(const MachineConfig& config, InterruptHandler handler) {
        Configure(config);
        // Cleared again because several tests call StartCard once per loop case.
        TransferDone = false;
        CardInterrupts = 0;
        MapDmaMemory(BufferAddress, Buffer.data(), Buffer.size());
        // Vector 0x0D is IRQ 5 on the master PIC (8 + 5).
        SetInterruptVector(0x0D, handler);
        // Clearing bit 5 of the master PIC's mask register unmasks IRQ 5. Without this, the card
        // could raise its line but no handler would run.
        PortOut(0x21, PortIn(0x21) & ~0x20);
        ASSERT_TRUE(DspReset(config.CardPort));
    }
};

// One try of the 8-bit probe on a channel: a two-byte count, unmasked, up to four HLTs.
bool EightBitTry(uint8_t channel) {
    TransferDone = false;
    // Masks the channel (bit 2 set) while it is programmed, so it cannot start a transfer half set
    // up.
    PortOut(0x0A, channel | 4);
    // Clears the byte flip-flop, so that the next write to the count register goes to its low
    // byte.
    PortOut(0x0C, 0);
    // Single mode, read transfer (memory to card), no auto-initialisation, on the chosen channel.
    PortOut(0x0B, channel | 0x48);
    // Count register of the channel (port 3 for channel 1). A count of 1 lets the 8237 move two
    // bytes, one more than the 0x14 command with length 0 asks for. The DSP therefore finishes its
    // block and interrupts before the channel reaches terminal count.
    PortOut(channel * 2 + 1, 1);
    PortOut(channel * 2 + 1, 0);
    PortOut(0x0A, channel);
    // Each halt waits for any interrupt. Up to four of them give the card's interrupt time to
    // arrive even if other interrupts come first.
    for (int i = 0; i < 4 && !TransferDone; ++i) {
        HaltUntilInterrupt();
    }
    // Re-masks the channel so that a try on the wrong channel cannot deliver bytes during the next
    // try.
    PortOut(0x0A, channel | 4);
    return TransferDone;
}

std::optional<uint8_t> ProbeEightBitChannel() {
    // Time constant 0xCE (256 - 206 = 50 us a sample), then a one-byte 8-bit output. The DSP keeps
    // requesting its own channel, so only the try on that channel ends with an interrupt.
    EXPECT_TRUE(DspCommand(0x220, {0x40, 0xCE, 0x14, 0x00, 0x00}));
    for (const uint8_t channel : {0, 1, 3}) {
        if (EightBitTry(channel)) {
            return channel;
        }
    }
    return std::nullopt;
}

// index is the channel number minus four on the second controller. Its ports 0xD4, 0xD8 and 0xD6
// do the jobs that 0x0A, 0x0C and 0x0B do on the first controller.
bool SixteenBitTry(uint8_t index) {
    TransferDone = false;
    PortOut(0xD4, index | 4);
    PortOut(0xD8, 0);
    PortOut(0xD6, index | 0x48);
    PortOut(0xC0 + 4 * index, 0);
    PortOut(0xC0 + 4 * index, 0);
    PortOut(0xD4, index);
    for (int i = 0; i < 4 && !TransferDone; ++i) {
        HaltUntilInterrupt();
    }
    PortOut(0xD4, index | 4);
    return TransferDone;
}

std::optional<uint8_t> ProbeSixteenBitChannel() {
    // 16-bit interrupts are acknowledged at 0x22F; with 0x22E the handler would leave the line
    // high.
    AckPort = 0x22F;
    // Bytes 0xAC, 0x44 set a rate of 0xAC44 = 44100, high byte first. Then 0xB6 starts a 16-bit
    // transfer with length 0, which is one sample.
    EXPECT_TRUE(DspCommand(0x220, {0x42, 0xAC, 0x44, 0xB6, 0x00, 0x00, 0x00}));
    for (const uint8_t index : {1, 2, 3}) {
        if (SixteenBitTry(index)) {
            // Converts the controller index back to the channel number, e.g. index 1 gives channel
            // 5.
            return static_cast<uint8_t>(index + 4);
        }
    }
    return std::nullopt;
}

TEST_F(EmulatedDmaTest, EightBitProbeAnswersOnlyOnTheCardsChannel) {
    for (const uint8_t channel : {0, 1, 3}) {
        SCOPED_TRACE(int{channel});
        StartCard(CardConfig(3, 2, 0x220, 5, channel), TransferDoneHandler);
        const std::optional<uint8_t> found = ProbeEightBitChannel();
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, channel);
        // Exactly one interrupt also shows that the tries on the other channels moved no data.
        EXPECT_EQ(CardInterrupts, 1) << "one byte, one interrupt";
    }
}

TEST_F(EmulatedDmaTest, SixteenBitProbeFindsTheWordChannelOnlyWhenThereIsOne) {
    const std::array<uint8_t, 4> channels = {5, 6, 7, NoDmaChannel};
    for (const uint8_t channel : channels) {
        SCOPED_TRACE(int{channel});
        StartCard(CardConfig(4, 5, 0x220, 5, 1, channel), TransferDoneHandler);
        const std::optional<uint8_t> found = ProbeSixteenBitChannel();
        if (channel == NoDmaChannel) {
            EXPECT_FALSE(found.has_value());
            // The card still works as an 8-bit one.
            AckPort = 0x22E;
            ASSERT_TRUE(DspReset(0x220));
            EXPECT_EQ(ProbeEightBitChannel(), std::optional<uint8_t>(1));
        } else {
            EXPECT_EQ(found, std::optional<uint8_t>(channel));
        }
    }
}

TEST_F(EmulatedDmaTest, SixteenBitInterruptIsAcknowledgedOnlyAtItsOwnPort) {
    StartCard(CardConfig(4, 5, 0x220, 5, 1, 5), TransferDoneHandler);
    AckPort = 0x22E; // the 8-bit acknowledge: the card's line stays high
    ArmDma(5, BufferAddress, 64, 0x58);
    // Time constant 0xF0 is 16 us a sample. 0xB6 with mode 0x10 and length 0x0003 plays four
    // signed mono samples per block, so an auto-initialised block ends about every 64 us.
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xF0, 0xB6, 0x10, 0x03, 0x00}));
    AdvanceMachine(1000);
    EXPECT_EQ(CardInterrupts, 1) << "no new edge while the first is not acknowledged";
    // The correct acknowledge lowers the line. Output is still running round the auto-initialised
    // area, so the next block end raises a second edge within 100 us.
    PortIn(0x22F);
    AdvanceMachine(100);
    EXPECT_EQ(CardInterrupts, 2);
}

// Stereo 8-bit output of a 4.x DSP from an area of two halves of `frames` frames each, DMA
// running round both: the DSP plays every byte in order, left first, one interrupt a half.
TEST_F(EmulatedDmaTest, AutoInitialisedStereoOutputPlaysTheBufferInOrderAcrossHalves) {
    constexpr uint32_t frames = 50;
    // Two bytes a stereo frame, two halves: 4 * 50 = 200 bytes.
    constexpr uint32_t areaBytes = 4 * frames;
    StartCard(CardConfig(4, 5), TransferDoneHandler);
    ArmDma(1, BufferAddress, areaBytes, 0x58);
    // 0xC6 with mode 0x20 is 8-bit auto-initialised unsigned stereo. Length 2 * frames - 1 = 99
    // makes a block of 100 bytes, one half of the area, so an interrupt comes every 50 frames.
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xCE, 0xC6, 0x20, 2 * frames - 1, 0x00}));
    const double start = MachineMicroseconds();
    // 3 * 50 * 50 = 7500 us, which is 150 frames, or 300 samples.
    AdvanceMachine(3 * frames * 50); // three halves at 20000 frames a second
    const std::vector<TapEvent> samples = TakeTaps(TapSource::DspSample);
    ASSERT_EQ(samples.size(), 6 * frames);
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t byte = Buffer[i % areaBytes];
        ASSERT_EQ(samples[i].Extra, byte) << i;
        // Unsigned 8-bit is centred on 128 and scaled to 16 bits, e.g. byte 3 becomes (3 - 128) *
        // 256 = -32000.
        ASSERT_EQ(samples[i].Value, (byte - 128) * 256) << i;
        ASSERT_EQ(samples[i].Channel, i % 2) << i;
        // Both samples of a frame sound together, frames 50 us apart.
        ASSERT_NEAR(static_cast<double>(samples[i].Time) / 1000.0 - start, (i / 2 + 1) * 50.0,
                    0.01);
    }
    EXPECT_EQ(CardInterrupts, 3);
}

// The SB Pro's way: output control in stereo, high-speed single-cycle blocks restarted from
// the interrupt, DMA auto-initialised. Its DSP starts each block on the right side.
TEST_F(EmulatedDmaTest, ProStereoBlocksStartOnTheRightAndFollowTheBuffer) {
    constexpr uint32_t blockBytes = 80;
    StartCard(CardConfig(3, 2), ProBlockHandler);
    // Mixer register 0x0E with value 0x22 selects stereo output.
    WriteMixer(0x220, 0x0E, 0x22);
    ArmDma(1, BufferAddress, 2 * blockBytes, 0x58);
    // 0xE7 is 256 - 231 = 25 us a byte. 0x48 sets 80-byte blocks, and 0x91 starts the first
    // high-speed block.
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xE7, 0x48, blockBytes - 1, 0x00, 0x91})); // 40 kHz
    // 4 * 80 * 25 = 8000 us, the time of four blocks, of which three are checked.
    AdvanceMachine(4 * blockBytes * 25);
    const std::vector<TapEvent> samples = TakeTaps(TapSource::DspSample);
    ASSERT_GE(samples.size(), 3 * blockBytes);
    for (size_t i = 0; i < 3 * blockBytes; ++i) {
        ASSERT_EQ(samples[i].Extra, Buffer[i % (2 * blockBytes)]) << i;
        // Each block begins on the right (channel 1), so even samples are right and odd samples
        // are left.
        ASSERT_EQ(samples[i].Channel, i % 2 == 0 ? 1 : 0) << i;
    }
    EXPECT_GE(CardInterrupts, 3);

    WriteMixer(0x220, 0x0E, 0x00); // mono: both sides
    // Discards the samples taken in stereo, so only those played after the switch to mono are
    // checked.
    TakeTaps();
    AdvanceMachine(400);
    for (const TapEvent& e : TakeTaps(TapSource::DspSample)) {
        EXPECT_EQ(e.Channel, 2);
    }
}

TEST_F(EmulatedDmaTest, SixteenBitSignedMonoReadsLittleEndianWords) {
    StartCard(CardConfig(4, 5, 0x220, 5, 1, 6), TransferDoneHandler);
    AckPort = 0x22F;
    const std::array<int16_t, 4> words = {-32768, -1, 0x1234, 32767};
    for (size_t i = 0; i < words.size(); ++i) {
        // Little-endian split, e.g. 0x1234 is stored as 0x34 then 0x12, and -1 as 0xFF, 0xFF.
        Buffer[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        Buffer[2 * i + 1] = static_cast<uint8_t>((words[i] >> 8) & 0xFF);
    }
    ArmDma(6, BufferAddress, words.size(), 0x58);
    // 0x5622 = 22050 Hz. 0xB6 with mode 0x10 and length 3 plays four signed mono words.
    ASSERT_TRUE(DspCommand(0x220, {0x41, 0x56, 0x22, 0xB6, 0x10, 0x03, 0x00})); // 22050 Hz
    AdvanceMachine(200);
    const std::vector<TapEvent> samples = TakeTaps(TapSource::DspSample);
    ASSERT_EQ(samples.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        // Signed 16-bit words reach the tap unchanged, with no recentring as 8-bit samples get.
        EXPECT_EQ(samples[i].Value, words[i]);
        EXPECT_EQ(samples[i].Channel, 2);
    }
    EXPECT_EQ(CardInterrupts, 1);
}

TEST_F(EmulatedDmaTest, SingleCycleChannelCountsDownAndMasksItselfAtTerminalCount) {
    StartCard(CardConfig(2, 1), TransferDoneHandler);
    ArmDma(1, BufferAddress + 0x10, 8, 0x48);                  // eight bytes, not auto-initialised
    // Length 19 is a block of twenty bytes, more than the channel's eight, so the transfer runs
    // out at terminal count with the DSP still waiting.
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xCE, 0x14, 19, 0})); // the DSP wants twenty
    // At 50 us a byte (time constant 0xCE), 250 us moves five bytes.
    AdvanceMachine(5 * 50);
    // Clears the flip-flop so the two reads come low byte first.
    PortOut(0x0C, 0);
    const uint8_t countLow = PortIn(0x03);
    const uint8_t countHigh = PortIn(0x03);
    // The programmed count of eight reads as 7 and falls by one for each byte moved: after five
    // bytes it reads 2.
    EXPECT_EQ(countLow | (countHigh << 8), 8 - 1 - 5);
    const uint8_t addressLow = PortIn(0x02);
    // The address register advances one per byte: the low 16 bits of BufferAddress plus offset
    // 0x10 plus five gives 0xC015.
    EXPECT_EQ(PortIn(0x02) << 8 | addressLow, 0xC000 + 0x10 + 5);
    // Bit 1 of the status register is channel 1's terminal-count flag.
    EXPECT_EQ(PortIn(0x08) & 0x02, 0) << "no terminal count yet";

    AdvanceMachine(20 * 50);
    EXPECT_EQ(TakeTaps(TapSource::DspSample).size(), 8u) << "the DSP waits for the rest";
    EXPECT_EQ(PortIn(0x08) & 0x02, 0x02);
    EXPECT_EQ(PortIn(0x08) & 0x02, 0) << "reading the status clears it";
    // No interrupt yet: the DSP raises one only when all twenty bytes are done.
    EXPECT_EQ(CardInterrupts, 0);

    ArmDma(1, BufferAddress, 12, 0x48); // the rest
    // The remaining twelve bytes take 600 us at 50 us a byte; the extra 50 us is margin.
    AdvanceMachine(13 * 50);
    EXPECT_EQ(TakeTaps(TapSource::DspSample).size(), 12u);
    EXPECT_EQ(CardInterrupts, 1);
}

uint8_t InputRamp = 0;
// Each call advances the ramp once and adds 100 for channel 1. Left and right samples of a frame
// therefore differ by 100 plus the one step between them.
uint8_t RampInput(uint64_t, uint8_t channel) {
    return static_cast<uint8_t>(InputRamp++ + channel * 100);
}

struct InputCase {
    const char* Name;
    uint8_t Major, Minor;
    std::vector<uint8_t> Commands;
    std::vector<uint8_t> Expected;
    // Written to mixer register 0x0C to choose an input. From the cases, 6 selects line in and 0
    // the microphone, which reads as silence 0x80.
    int InputControl = -1; // a Pro mixer's register 0x0C, written first; -1 for none
};

TEST_F(EmulatedDmaTest, InputBlocksLandInMemoryThroughDma) {
    // Every case moves four bytes. In the stereo case the values are 0, 100 + 1, 2, 100 + 3:
    // channel 0 first, the ramp stepping once per sample.
    const std::vector<InputCase> cases = {
        {"plain 8-bit single-cycle", 2, 1, {0x40, 0xA6, 0x24, 3, 0}, {0, 1, 2, 3}},
        // Stereo frames of left and right: the ramp moves once per sample.
        {"4.x stereo auto-initialised",
         4,
         5,
         {0x42, 0x2A, 0xF8, 0xCE, 0x20, 3, 0},
         {0, 101, 2, 103}},
        {"Pro high-speed from line in", 3, 2, {0x40, 0xD2, 0x48, 3, 0, 0x99}, {0, 1, 2, 3}, 6},
        // The line input is the only one with something connected.
        {"Pro from the microphone",
         3,
         2,
         {0x40, 0xD2, 0x48, 3, 0, 0x99},
         {0x80, 0x80, 0x80, 0x80},
         0},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartCard(CardConfig(c.Major, c.Minor), TransferDoneHandler);
        SetDspInputSource(RampInput);
        // Reset after StartCard, so that each case's first sample is 0.
        InputRamp = 0;
        // Any byte still 0x55 afterwards was not written by DMA. Byte 4 stays 0x55 because the
        // channel stops after four bytes.
        Buffer.fill(0x55);
        if (c.InputControl >= 0) {
            // Mixer address port at base + 4, data port at base + 5.
            PortOut(0x224, 0x0C);
            PortOut(0x225, uint8_t(c.InputControl));
        }
        // Mode 0x44 is a single-mode write transfer, from card to memory, without
        // auto-initialisation.
        ArmDma(1, BufferAddress, 4, 0x44);
        ASSERT_TRUE(DspCommand(0x220, c.Commands));
        AdvanceMachine(1000);
        EXPECT_EQ(std::vector<uint8_t>(Buffer.begin(), Buffer.begin() + 4), c.Expected);
        EXPECT_EQ(Buffer[4], 0x55);
        EXPECT_EQ(CardInterrupts, 1);
    }
}

TEST_F(EmulatedDmaTest, DirectInputAndSilentInputRead80) {
    StartCard(CardConfig(1, 5), TransferDoneHandler);
    // Command 0x20 reads one direct input sample. With no input source set, the answer is the
    // 8-bit midpoint 0x80.
    ASSERT_TRUE(DspWrite(0x220, 0x20));
    uint8_t sample = 0;
    ASSERT_TRUE(DspRead(0x220, sample));
    EXPECT_EQ(sample, 0x80);
    SetDspInputSource(RampInput);
    InputRamp = 0x41;
    ASSERT_TRUE(DspWrite(0x220, 0x20));
    ASSERT_TRUE(DspRead(0x220, sample));
    EXPECT_EQ(sample, 0x41);
}

TEST_F(EmulatedDmaTest, DirectOutputAndSilenceAreRecorded) {
    StartCard(CardConfig(1, 5), TransferDoneHandler);
    // 0xD1 turns the speaker on. 0x10 0xC0 outputs one direct byte. 0x40 0x9C sets 100 us a
    // sample. 0x80 with length 2 plays three samples of silence and then interrupts.
    ASSERT_TRUE(DspCommand(0x220, {0xD1, 0x10, 0xC0, 0x40, 0x9C, 0x80, 2, 0}));
    const double commandAt = MachineMicroseconds();
    AdvanceMachine(1000);
    const std::vector<TapEvent> taps = TakeTaps();
    std::vector<TapEvent> sound;
    for (const TapEvent& e : taps) {
        if (e.Source == TapSource::DspDirect || e.Source == TapSource::DspSample ||
            e.Source == TapSource::DspSpeaker) {
            sound.push_back(e);
        }
    }
    ASSERT_EQ(sound.size(), 5u);
    EXPECT_EQ(sound[0].Source, TapSource::DspSpeaker);
    EXPECT_EQ(sound[0].Value, 1);
    EXPECT_EQ(sound[1].Source, TapSource::DspDirect);
    EXPECT_EQ(sound[1].Extra, 0xC0);
    // Direct bytes are centred like DMA ones: (0xC0 - 128) * 256 = 0x40 * 256.
    EXPECT_EQ(sound[1].Value, 0x40 * 256);
    for (int i = 0; i < 3; ++i) { // three samples of silence, 100 us apart
        EXPECT_EQ(sound[2 + i].Source, TapSource::DspSample);
        EXPECT_EQ(sound[2 + i].Value, 0);
        EXPECT_NEAR(static_cast<double>(sound[2 + i].Time) / 1000.0 - commandAt, (i + 1) * 100.0,
                    0.01);
    }
    EXPECT_EQ(CardInterrupts, 1);
}

// The reprogramming of an auto-initialised 4.x output from its interrupt: the reset handshake
// runs inside the handler, where only the handler's own port accesses move time on.
bool HandlerResetAnswered = false;
// On the first interrupt it resets the DSP, starts a faster auto-initialised output and re-arms
// the channel from the area's start. Later interrupts only acknowledge.
void ReprogrammingHandler() {
    ++CardInterrupts;
    PortIn(0x22E);
    if (CardInterrupts == 1) {
        HandlerResetAnswered = DspReset(0x220);
        // 0xE7 gives 25 us a sample, and length 7 gives eight-sample blocks.
        DspCommand(0x220, {0x40, 0xE7, 0xC6, 0x00, 7, 0}); // 25 us a sample, 8 a block
        ArmDma(1, BufferAddress, 16, 0x58);
    }
    PortOut(0x20, 0x20);
}

TEST_F(EmulatedDmaTest, ResetHandshakeWorksInsideAHandler) {
    StartCard(CardConfig(4, 5), ReprogrammingHandler);
    HandlerResetAnswered = false;
    ArmDma(1, BufferAddress, 16, 0x58);
    ASSERT_TRUE(DspCommand(0x220, {0x40, 0xCE, 0xC6, 0x00, 3, 0})); // 50 us, 4 a block
    // The first four-sample block at 50 us ends at 200 us, bringing the one interrupt that
    // reprograms.
    AdvanceMachine(200);
    EXPECT_EQ(CardInterrupts, 1);
    EXPECT_TRUE(HandlerResetAnswered);
    TakeTaps();
    AdvanceMachine(2000);
    const std::vector<TapEvent> samples = TakeTaps(TapSource::DspSample);
    // 2000 us at 25 us is 80 samples; one fewer is allowed for timing at the edges.
    ASSERT_GE(samples.size(), 79u);
    // Tap times are in nanoseconds, so 25000 is 25 us.
    EXPECT_EQ(samples[1].Time - samples[0].Time, 25000u) << "at the new rate";
    EXPECT_EQ(samples[0].Extra, Buffer[0]) << "from the start of the re-armed area";
    // 80 samples in blocks of eight give about ten interrupts.
    EXPECT_GE(CardInterrupts, 10);
}

// Leaving auto-initialised mode: the block that plays when the command comes is finished, with
// its interrupt, and then the transfer stops.
uint8_t ExitCommand = 0;
void ExitingHandler() {
    ++CardInterrupts;
    // Both acknowledge ports are read, because the cases use both 8-bit and 16-bit transfers.
    PortIn(0x22E);
    PortIn(0x22F);
    if (CardInterrupts == 1) {
        DspWrite(0x220, ExitCommand);
    }
    PortOut(0x20, 0x20);
}

struct ExitCase {
    const char* Name;
    uint8_t Channel;
    std::vector<uint8_t> Start;
    uint8_t Exit;
};

TEST_F(EmulatedDmaTest, LeavingAutoInitialisedModeEndsAfterTheCurrentBlock) {
    // 0xDA ends 8-bit auto-initialised output and 0xD9 ends 16-bit output. The third case sends
    // the 16-bit exit during an 8-bit transfer.
    const std::vector<ExitCase> cases = {
        {"8-bit", 1, {0x48, 3, 0, 0x1C}, 0xDA},
        {"16-bit", 5, {0xB6, 0x10, 3, 0}, 0xD9},
        {"the other size's command changes nothing", 1, {0xC6, 0x00, 3, 0}, 0xD9},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StartCard(CardConfig(4, 5, 0x220, 5, 1, 5), ExitingHandler);
        ExitCommand = c.Exit;
        ArmDma(c.Channel, BufferAddress, 64, 0x58);
        // Time constant 0xCE gives 50 us a sample for both sizes.
        ASSERT_TRUE(DspCommand(0x220, {0x40, 0xCE}));
        ASSERT_TRUE(DspCommand(0x220, c.Start));
        // 2000 us at 50 us a sample is 40 samples, ten blocks of four.
        AdvanceMachine(2000); // room for ten blocks of four samples
        const bool exits = c.Exit == (c.Channel == 5 ? 0xD9 : 0xDA);
        // On exit, the block playing when the command arrives still plays and interrupts: two
        // interrupts and eight samples in all.
        EXPECT_EQ(CardInterrupts, exits ? 2 : 10);
        EXPECT_EQ(TakeTaps(TapSource::DspSample).size(), exits ? 8u : 40u);
    }
}

TEST_F(EmulatedDmaTest, ResetStopsATransferAndMutesTheSpeaker) {
    StartCard(CardConfig(4, 5), TransferDoneHandler);
    ArmDma(1, BufferAddress, 64, 0x58);
    // Speaker on, 50 us a sample, then an 8-bit auto-initialised output in ten-sample blocks.
    ASSERT_TRUE(DspCommand(0x220, {0xD1, 0x40, 0xCE, 0xC6, 0x00, 9, 0}));
    AdvanceMachine(500);
    ASSERT_TRUE(DspReset(0x220));
    TakeTaps();
    AdvanceMachine(2000);
    EXPECT_TRUE(TakeTaps(TapSource::DspSample).empty());
    // 0xD8 asks for the speaker status; 0x00 after the reset means the reset turned the speaker
    // off.
    ASSERT_TRUE(DspWrite(0x220, 0xD8));
    uint8_t speaker = 0xAA;
    ASSERT_TRUE(DspRead(0x220, speaker));
    EXPECT_EQ(speaker, 0x00);
}

} // namespace
