/*
 * Runs each Sound Blaster output path on an emulated PC and checks two things: what the engine
 * writes to the card, the DMA controllers and the interrupt controller, and what the card then
 * plays. The DmaDevices suite takes one DeviceCase per pairing of device and card. Each case holds
 * the exact card and DMA writes expected at StartSong, at the first interrupt, at later interrupts
 * and at the stop, and the suite also compares the played samples with the halves the engine
 * wrote. The DmaOutputTest cases each follow one situation: rate changes, overruns, the filter
 * toggle, a switch to the LPT DAC, every interrupt line, repeated starts and stops, a handler that
 * never answers, and a machine without a card.
 */
#include "engine/dma_outputs.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mix_rate.h"
#include "engine/pc_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "modules/sound_blaster_config.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_taps.h"
#include "support/output_probe.h"
#include "support/pc_sound_fixture.h"
#include "support/port_trace.h"

namespace {

using Lines = std::vector<std::string>;
using machine_test::TakeTaps;

Lines operator+(Lines a, const Lines& b) {
    // Joins two expected write lists, so a case can be built from shared pieces such as Reset and
    // Arm8.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// DMA programming for the output area at 0x2C000: channel 1 with a transfer count minus one
// of lo/hi, and channel 5 (index 1) with a word count minus one.
Lines Arm8(const std::string& lo, const std::string& hi) {
    // The sequence masks channel 1 and clears the byte flip-flop. It then sets mode 0x59 (single
    // transfer, auto-initialised, memory to card, channel 1), writes address 0xC000 low byte then
    // high byte, writes the count and page 2, and unmasks the channel.
    return {"DMA 0A 05",    "DMA 0C 00",    "DMA 0B 59", "DMA 02 00", "DMA 02 C0",
            "DMA 03 " + lo, "DMA 03 " + hi, "DMA 83 02", "DMA 0A 01"};
}
Lines Arm16(const std::string& lo, const std::string& hi) {
    // This is the same sequence on the second controller. Its address 0x6000 counts words, and
    // 0x6000 x 2 = 0xC000 bytes into page 2.
    return {"DMA D4 05",    "DMA D8 00",    "DMA D6 59", "DMA C4 00", "DMA C4 60",
            "DMA C6 " + lo, "DMA C6 " + hi, "DMA 8B 02", "DMA D4 01"};
}
// Two writes to the DSP reset port, first 1 and then 0.
const Lines Reset = {"RESET 01", "RESET 00"};

struct DeviceCase {
    const char* Name;
    MachineConfig (*Card)();
    PlayDevice Device;
    uint16_t BlockLength; // at the default request of 18000 Hz
    // True for the 16-bit devices. Their samples are two bytes, they are acknowledged at 0x22F,
    // and their silence is 0x00 rather than 0x80.
    bool Wide;
    std::vector<uint8_t> Sides; // DspSample channels in the order a frame's samples play
    Lines Start;                // card and DMA writes of StartSong
    // Differs from LaterInterrupt because the first interrupt re-arms DMA and sets the time
    // constant, which plays half 1 a second time.
    Lines FirstInterrupt;
    Lines LaterInterrupt;
    // Card and DMA writes in the interrupt that answers the stop.
    Lines StopInterrupt;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.Name;
}

// Channel numbers of the DspSample tap, in the form Sides compares them.
constexpr uint8_t Left = 0, Right = 1, Mono = 2;

// n = 363 at 18181 Hz (time constant 0xC9), 357 at 17857 Hz (0xC8; the Pro's doubled rate
// 0xE4).
const DeviceCase DeviceCases[] = {
    {"Sb",
     Sb16Card,
     DeviceSoundBlaster,
     363,
     false,
     {Mono},
     Reset + Arm8("D5", "02") + Lines{"DSP 14", "DSP 6A", "DSP 01"},
     Arm8("D5", "02") + Lines{"DSP 40", "DSP C9", "DSP 14", "DSP 6A", "DSP 01"},
     {"DSP 14", "DSP 6A", "DSP 01"},
     {"DMA 0A 05"}},
    {"Sb2",
     SbProCard,
     DeviceSoundBlaster2,
     357,
     false,
     {Mono},
     Lines{"DSP 48", "DSP 64", "DSP 01"} + Arm8("C9", "02") + Lines{"DSP 91"},
     Arm8("C9", "02") + Lines{"DSP 40", "DSP C8", "DSP 48", "DSP 64", "DSP 01", "DSP 91"},
     {"DSP 91"},
     {"DMA 0A 05"}},
    {"Sb2Dsp16",
     Sb16Card,
     DeviceSoundBlaster2,
     363,
     false,
     {Mono},
     Reset + Reset + Lines{"DSP C6", "DSP 00", "DSP 6A", "DSP 01"} + Arm8("D5", "02"),
     Reset + Lines{"DSP 40", "DSP C9", "DSP C6", "DSP 00", "DSP 6A", "DSP 01"} + Arm8("D5", "02"),
     {},
     Reset + Lines{"DMA 0A 05"}},
    {"SbPro",
     SbProCard,
     DeviceSoundBlasterPro,
     357,
     false,
     {Right, Left},
     Lines{"MIXSEL 0E", "MIXSEL 0E", "MIX 22", "DSP 48", "DSP C9", "DSP 02"} + Arm8("93", "05") +
         Lines{"DSP 91"},
     Arm8("93", "05") + Lines{"DSP 40", "DSP E4", "DSP 48", "DSP C9", "DSP 02", "DSP 91"},
     {"DSP 91"},
     {"DMA 0A 05"}},
    {"SbProDsp16",
     Sb16Card,
     DeviceSoundBlasterPro,
     363,
     false,
     {Left, Right},
     Reset + Reset + Lines{"DSP C6", "DSP 20", "DSP D5", "DSP 02"} + Arm8("AB", "05"),
     Reset + Arm8("AB", "05") + Lines{"DSP 40", "DSP C9", "DSP C6", "DSP 20", "DSP D5", "DSP 02"},
     {},
     Reset + Lines{"DMA 0A 05"}},
    {"Sb16Mono",
     Sb16Card,
     DeviceSb16Mono,
     363,
     true,
     {Mono},
     Reset + Reset + Arm16("D5", "02") + Lines{"DSP B6", "DSP 10", "DSP 6A", "DSP 01"},
     Reset + Arm16("D5", "02") + Lines{"DSP 40", "DSP C9", "DSP B6", "DSP 10", "DSP 6A", "DSP 01"},
     {},
     {"DMA D4 05"}},
    {"Sb16Stereo",
     Sb16Card,
     DeviceSb16Stereo,
     363,
     true,
     {Left, Right},
     Reset + Reset + Arm16("AB", "05") + Lines{"DSP B6", "DSP 30", "DSP D5", "DSP 02"},
     Reset + Arm16("AB", "05") + Lines{"DSP 40", "DSP C9", "DSP B6", "DSP 30", "DSP D5", "DSP 02"},
     {},
     Reset + Lines{"DMA D4 05"}},
};

class DmaDevices : public PcSoundTest, public testing::WithParamInterface<DeviceCase> {
protected:
    // Keeps only the card and DMA writes, named relative to base port 0x220, which is the form
    // every expected Lines list uses.
    static Lines CardAndDma(const std::vector<PortAccess>& log) {
        return DescribeWrites(log, 0x220, {PortGroup::Card, PortGroup::Dma});
    }
};

TEST_P(DmaDevices, SendTheCommandsAtStartEveryInterruptAndStop) {
    const DeviceCase& c = GetParam();
    PowerOn(c.Card());
    // The card vector's original handler, used to check that it is replaced at start and put back
    // at stop.
    const InterruptHandler biosCardHandler = GetInterruptVector(CardVector());
    Player.Device = c.Device;

    StartPortLog();
    StartSong();
    // In the Sb case, the DMA count D5 02 is 0x2D5 = 725 = 2 x 363 - 1 bytes, which covers both
    // halves. The 6A 01 after DSP 14 is 0x16A = 362, one block minus one. The Pro's stereo case
    // needs 4 x 357 - 1 = 0x593 DMA bytes.
    EXPECT_EQ(CardAndDma(TakePortLog()), c.Start);
    EXPECT_EQ(Player.BlockLength, c.BlockLength);
    EXPECT_NE(GetInterruptVector(CardVector()), biosCardHandler);
    EXPECT_EQ(PortIn(0x21) & 0x20, 0) << "line 5 unmasked";

    WatchHandler(CardVector());
    // Three interrupts are the first one and two later ones, so LaterInterrupt is checked twice.
    ASSERT_TRUE(RunBlocks(3));
    const auto& handled = HandledInterrupts();
    ASSERT_EQ(handled.size(), 3u);
    for (const HandledInterrupt& h : handled) {
        // The card is acknowledged before anything else, at its 8-bit or 16-bit port.
        ASSERT_FALSE(h.Ports.empty());
        EXPECT_FALSE(h.Ports.front().Write);
        EXPECT_EQ(h.Ports.front().Port, c.Wide ? 0x22F : 0x22E);
        // Each interrupt writes one half, made of BlockLength frames of FrameBytes each.
        EXPECT_EQ(h.WrittenHalf.size(), c.BlockLength * FrameBytes(c.Device));
    }
    EXPECT_EQ(CardAndDma(handled[0].Ports), c.FirstInterrupt);
    EXPECT_EQ(CardAndDma(handled[1].Ports), c.LaterInterrupt);
    EXPECT_EQ(CardAndDma(handled[2].Ports), c.LaterInterrupt);
    // No rate change was asked for, so nothing is left waiting for reprogramming.
    EXPECT_EQ(Player.DspReprogram, 0);

    TakeOutsideAccesses();
    StopPlayback();
    ASSERT_EQ(handled.size(), 4u) << "the stop is answered at the next interrupt";
    EXPECT_EQ(CardAndDma(handled[3].Ports), c.StopInterrupt);
    // The stop interrupt mixes nothing and sends the end of interrupt only to the first
    // controller.
    EXPECT_TRUE(handled[3].WrittenHalf.empty());
    EXPECT_EQ(DescribeWrites(handled[3].Ports, 0x220, {PortGroup::Pic}), Lines{"PIC 20 20"});
    EXPECT_EQ(Player.StopAck, 1);
    EXPECT_EQ(Player.StopRequest, c.Device == DeviceSoundBlaster ? 1 : 0);
    EXPECT_EQ(GetInterruptVector(CardVector()), biosCardHandler);
    EXPECT_NE(PortIn(0x21) & 0x20, 0) << "line 5 masked";
    EXPECT_EQ(Player.Playing, 0);
}

TEST_P(DmaDevices, PlayExactlyTheHalvesTheEngineWrote) {
    const DeviceCase& c = GetParam();
    PowerOn(c.Card());
    Player.Device = c.Device;
    StartSong();
    WatchHandler(CardVector());
    // Discards the earlier taps, so only the samples of the 14 blocks are collected.
    TakeTaps();
    ASSERT_TRUE(RunBlocks(14));
    const std::vector<TapEvent> samples = machine_test::TakeTaps(TapSource::DspSample);

    // What the DSP took from memory, as bytes in memory order, and which side played each.
    std::vector<uint8_t> received;
    for (size_t i = 0; i < samples.size(); ++i) {
        const TapEvent& s = samples[i];
        // Sides repeats for every frame. A stereo case alternates its two channels, and a mono
        // case gives Mono every time.
        ASSERT_EQ(s.Channel, c.Sides[i % c.Sides.size()]) << "sample " << i;
        received.push_back(uint8_t(s.Extra));
        if (c.Wide) {
            // A 16-bit sample is stored low byte first, so the bytes come back in memory order.
            received.push_back(uint8_t(s.Extra >> 8));
        }
    }

    // Half 1 twice, silent: before the first interrupt and again from the re-arm it makes.
    const size_t silentBytes = 2 * c.BlockLength * FrameBytes(c.Device);
    const std::vector<uint8_t> written = AllWrittenHalves();
    // Beyond the silent halves, at least eight blocks' worth must have played for the comparison
    // to mean anything.
    ASSERT_GT(received.size(), silentBytes + 8 * c.BlockLength);
    // 16-bit output is signed and silent at 0, while 8-bit output is unsigned and silent at 0x80.
    const uint8_t silence = c.Wide ? 0x00 : 0x80;
    EXPECT_TRUE(std::all_of(received.begin(), received.begin() + long(silentBytes),
                            [silence](uint8_t b) { return b == silence; }));
    const std::vector<uint8_t> played(received.begin() + long(silentBytes), received.end());
    ASSERT_LE(played.size(), written.size());
    // The played bytes must be a prefix of everything written: the card may lag behind, but it
    // neither skips nor reorders.
    EXPECT_TRUE(std::equal(played.begin(), played.end(), written.begin()));
    // The song was audible and changing in what was compared.
    EXPECT_GT(std::set<uint8_t>(played.end() - 2 * c.BlockLength, played.end()).size(), 20u);
}

// Names each instance after its case, so failures read as Sb, Sb2 and so on.
INSTANTIATE_TEST_SUITE_P(EveryVariant, DmaDevices, testing::ValuesIn(DeviceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class DmaOutputTest : public PcSoundTest {};

TEST_F(DmaOutputTest, ProAt22050HzRunsTheDspAtTheDoubledRate) {
    PowerOn(SbProCard());
    Player.Device = DeviceSoundBlasterPro;
    // 22050 Hz is asked for. Stereo on the Pro doubles the DSP rate, and 1000000 / (256 - 233) =
    // 43478, half of which is 21739, the rate the engine settles on with 434-frame blocks.
    Player.MixRate = 22050;
    StartPortLog();
    StartSong();
    EXPECT_EQ(Player.MixRate, 21739);
    EXPECT_EQ(Player.BlockLength, 434);
    // 0x48 with 2n - 1 = 867 samples, DMA over 4n = 1736 bytes.
    const Lines start = DescribeWrites(TakePortLog(), 0x220, {PortGroup::Card, PortGroup::Dma});
    const Lines expected = Lines{"MIXSEL 0E", "MIXSEL 0E", "MIX 22", "DSP 48", "DSP 63", "DSP 03"} +
                           Arm8("C7", "06") + Lines{"DSP 91"};
    EXPECT_EQ(start, expected);
    WatchHandler(CardVector());
    ASSERT_TRUE(RunBlocks(1));
    const Lines first =
        DescribeWrites(HandledInterrupts()[0].Ports, 0x220, {PortGroup::Card, PortGroup::Dma});
    EXPECT_NE(std::find(first.begin(), first.end(), "DSP E9"), first.end()) << "constant 233";
}

TEST_F(DmaOutputTest, ARateChangeReArmsAtTheNextInterrupt) {
    PowerOn(Sb16Card());
    Player.Device = DeviceSoundBlaster;
    StartSong();
    WatchHandler(CardVector());
    ASSERT_TRUE(RunBlocks(2));

    ApplyMixRate(22050); // time constant 211, 22222 Hz, 444 frames
    EXPECT_EQ(Player.DspReprogram, 1);
    ASSERT_TRUE(RunBlocks(2));
    const auto ends = BlockEnds();
    // ends[2] is the first block end after the change. It re-arms DMA over 0x377 = 887 = 2 x 444 -
    // 1 bytes, sets constant 0xD3 = 211, and starts a block of 0x1BB = 443 = 444 - 1.
    const Lines rearm = DescribeWrites(ends[2]->Ports, 0x220, {PortGroup::Card, PortGroup::Dma});
    EXPECT_EQ(rearm, (Arm8("77", "03") + Lines{"DSP 40", "DSP D3", "DSP 14", "DSP BB", "DSP 01"}));
    // From then on only the three DSP bytes that start the next block are sent.
    EXPECT_EQ(DescribeWrites(ends[3]->Ports, 0x220, {PortGroup::Card, PortGroup::Dma}),
              (Lines{"DSP 14", "DSP BB", "DSP 01"}));
    EXPECT_EQ(ends[3]->WrittenHalf.size(), 444u);
}

TEST_F(DmaOutputTest, AnInterruptDuringABlockEndLowersTheRateOneStep) {
    PowerOn(Sb16Card());
    Player.Device = DeviceSoundBlaster;
    StartSong();
    WatchHandler(CardVector());
    ASSERT_TRUE(RunBlocks(2));
    // 18181 Hz is this card's starting rate, with time constant 201.
    ASSERT_EQ(Player.MixRate, 18181);
    const uint32_t ticks = Player.TickCounter;

    // As if the block end were still mixing when the card interrupts again.
    Player.BlockReady = 0;
    InjectInterrupt(5);
    Player.BlockReady = 1;

    const HandledInterrupt& overrun = HandledInterrupts().back();
    EXPECT_TRUE(overrun.WrittenHalf.empty());
    EXPECT_EQ(Player.TickCounter, ticks) << "nothing mixed";
    EXPECT_EQ(DescribeWrites(overrun.Ports, 0x220, {PortGroup::Pic}), Lines{"PIC 20 20"});
    EXPECT_EQ(Player.MixRate, 17857); // time constant 200
    EXPECT_EQ(Player.BlockLength, 357);
    EXPECT_EQ(Player.DspReprogram, 1);

    // The lowered rate reaches the card at the next block end: DMA over 0x2C9 = 713 = 2 x 357 - 1
    // bytes, constant 0xC8, and a block of 0x164 = 356.
    ASSERT_TRUE(RunBlocks(1));
    const Lines next =
        DescribeWrites(BlockEnds().back()->Ports, 0x220, {PortGroup::Card, PortGroup::Dma});
    EXPECT_EQ(next, (Arm8("C9", "02") + Lines{"DSP 40", "DSP C8", "DSP 14", "DSP 64", "DSP 01"}));
}

TEST_F(DmaOutputTest, TheFilterToggleIsServedByTheStereoDevicesOnly) {
    PowerOn(SbProCard());
    // With OutFilter set to 1, the Pro starts with its output filter on.
    Player.OutFilter = 1;
    Player.Device = DeviceSoundBlasterPro;
    StartSong();
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x02) << "stereo with the filter on";
    ASSERT_TRUE(RunBlocks(2));

    // The request is served at a block end and cleared once it has been served.
    Player.FilterToggleRequest = 1;
    ASSERT_TRUE(RunBlocks(1));
    EXPECT_EQ(Player.FilterToggleRequest, 0);
    // 0x22 means stereo with the filter off, the toggled state.
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x22);
    StopPlayback();

    Player.Device = DeviceSoundBlaster;
    StartSong();
    // The mono Sound Blaster device never serves the toggle, and the mixer register is left at
    // 0x00.
    Player.FilterToggleRequest = 1;
    ASSERT_TRUE(RunBlocks(3));
    EXPECT_EQ(Player.FilterToggleRequest, 1) << "stays pending";
    EXPECT_EQ(PeekMixerRegister(0x0E), 0x00);
}

TEST_F(DmaOutputTest, SwitchingFromProToLptDacGivesTheCardBackBeforeTakingTheTimer) {
    PowerOn(SbProCard());
    machine_test::WriteMixer(0x220, 0x0E, 0x20); // mono, filter off: what the user had
    const InterruptHandler biosCard = GetInterruptVector(CardVector());
    const InterruptHandler biosTimer = GetInterruptVector(8);
    Player.Device = DeviceSoundBlasterPro;
    StartSong();
    ASSERT_TRUE(RunBlocks(3));
    ASSERT_EQ(PeekMixerRegister(0x0E), 0x22);

    Player.Device = DeviceLptDac;
    StartPortLog();
    // StartOutput with a new device must first release the card and only then set up the timer.
    StartOutput();
    const Lines log =
        DescribeWrites(TakePortLog(), 0x220, {PortGroup::Card, PortGroup::Pic, PortGroup::Timer});
    StopPortLog();

    EXPECT_EQ(PeekMixerRegister(0x0E), 0x20);
    EXPECT_NE(PortIn(0x21) & 0x20, 0);
    EXPECT_EQ(GetInterruptVector(CardVector()), biosCard);
    EXPECT_NE(GetInterruptVector(8), biosTimer);
    // Gives a line's position in the log, or log.size() if the line is absent, so the ordering
    // checks below also catch a missing write.
    const auto at = [&log](const std::string& line) {
        return std::find(log.begin(), log.end(), line) - log.begin();
    };
    const long timer = at("PIT 40 42"); // divisor 66
    ASSERT_LT(timer, long(log.size()));
    EXPECT_LT(at("MIX 20"), timer);
    EXPECT_LT(at("PIC 21 B8"), timer) << "line 5 masked again";

    TakeTaps();
    ASSERT_TRUE(RunBlocks(2));
    // Two blocks of 361 frames make 722 samples, so more than 700 writes to the LPT data port show
    // the DAC is playing.
    EXPECT_GT(machine_test::TakeTaps(TapSource::LptData).size(), 700u);
}

TEST_F(DmaOutputTest, PlaysOnEveryInterruptLine) {
    for (const uint8_t line : {2, 3, 5, 7, 10}) {
        SCOPED_TRACE(int(line));
        MachineConfig config = Sb16Card();
        // The emulated card is placed on each line in turn.
        config.CardIrq = line;
        PowerOn(config);
        ASSERT_EQ(SbConfig.IrqCode, line == 10 ? 0x6A : line);
        const uint8_t firstMask = PortIn(0x21), secondMask = PortIn(0xA1);
        const InterruptHandler bios = GetInterruptVector(CardVector());

        Player.Device = DeviceSoundBlaster;
        StartSong();
        WatchHandler(CardVector());
        ASSERT_TRUE(RunBlocks(3));
        const Lines pic = DescribeWrites(BlockEnds().back()->Ports, 0x220, {PortGroup::Pic});
        const Lines expected = line == 10 ? Lines{"PIC A0 20", "PIC 20 20"} : Lines{"PIC 20 20"};
        EXPECT_EQ(pic, expected);
        StopWatching();
        StopPlayback();
        EXPECT_EQ(GetInterruptVector(CardVector()), bios);
        // Line 10's cascade input stays open once opened; every other bit is as it was.
        EXPECT_EQ(PortIn(0x21) | (line == 10 ? 0x04 : 0), firstMask | (line == 10 ? 0x04 : 0));
        EXPECT_EQ(PortIn(0xA1), secondMask);
        // Removes the emulated hardware, so the next line starts from a fresh PowerOn.
        RemovePcHardware();
    }
}

TEST_F(DmaOutputTest, RepeatedStartsAndStopsNeverHang) {
    PowerOn(Sb16Card());
    const InterruptHandler biosCard = GetInterruptVector(CardVector());
    const InterruptHandler biosTimer = GetInterruptVector(8);
    const uint8_t firstMask = PortIn(0x21);
    const PlayDevice devices[] = {DeviceSoundBlaster,    DeviceSb16Stereo,    DeviceLptDac,
                                  DeviceSoundBlasterPro, DevicePcSpeaker,     DeviceSb16Mono,
                                  DeviceAdlib,           DeviceSoundBlaster2, DeviceSbPlusLptDac};
    int round = 0;
    for (int pass = 0; pass < 3; ++pass) {
        for (const PlayDevice device : devices) {
            SCOPED_TRACE(std::to_string(pass) + " device " + std::to_string(device));
            Player.Device = device;
            StartSong();
            // From no interrupt yet up to a few blocks.
            RunMilliseconds((round++ * 13) % 70);
            const uint64_t before = MachineTime();
            StopPlayback();
            EXPECT_LT(MachineTime() - before, 200'000'000u) << "at most a few blocks";
            EXPECT_EQ(GetInterruptVector(CardVector()), biosCard);
            EXPECT_EQ(GetInterruptVector(8), biosTimer);
            EXPECT_EQ(PortIn(0x21), firstMask);
        }
    }
    // Still plays after all that.
    Player.Device = DeviceSb16Stereo;
    StartSong();
    EXPECT_TRUE(RunBlocks(5));
}

TEST_F(DmaOutputTest, AHandlerThatNeverAnswersIsStoppedFromTheForeground) {
    PowerOn(Sb16Card());
    const InterruptHandler biosCard = GetInterruptVector(CardVector());
    Player.Device = DeviceSb16Stereo;
    StartSong();
    ASSERT_TRUE(RunBlocks(2));
    SetInterruptVector(CardVector(), biosCard); // the handler is gone: nobody will answer

    StartPortLog();
    // With no handler answering, the foreground finishes within a bounded time. It masks both DMA
    // channels, resets the DSP and sends D1 itself.
    const uint64_t before = MachineTime();
    StopPlayback();
    const std::vector<PortAccess> log = TakePortLog();
    StopPortLog();
    EXPECT_LT(MachineTime() - before, 8'000'000'000u);
    const Lines writes = DescribeWrites(log, 0x220, {PortGroup::Card, PortGroup::Dma});
    EXPECT_EQ(writes, (Lines{"DMA 0A 05", "DMA D4 05", "RESET 01", "RESET 00", "DSP D1"}));
    EXPECT_EQ(Player.StopRequest, 0);
    EXPECT_EQ(Player.Playing, 0);

    // The card is quiet: no more samples.
    TakeTaps();
    RunMilliseconds(50);
    // Fifty milliseconds later the card has taken no sample, which shows the stop took effect.
    EXPECT_TRUE(machine_test::TakeTaps(TapSource::DspSample).empty());
}

TEST_F(DmaOutputTest, WithoutACardNothingStartsAndNothingWaits) {
    // Detection reports no card, so StartSong must not touch any card or DMA port, and
    // StopPlayback must return almost at once.
    PowerOn(NoCard(), DetectionResult::NoCard);
    const InterruptHandler biosTimer = GetInterruptVector(8);
    Player.Device = DeviceSoundBlaster;
    StartPortLog();
    StartSong();
    const uint64_t before = MachineTime();
    StopPlayback();
    EXPECT_LT(MachineTime() - before, 1'000'000u);
    EXPECT_TRUE(DescribeWrites(TakePortLog(), SbConfig.BasePort, {PortGroup::Card, PortGroup::Dma})
                    .empty());
    EXPECT_EQ(GetInterruptVector(8), biosTimer);
}

} // namespace
