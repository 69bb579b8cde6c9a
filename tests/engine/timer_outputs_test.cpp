/*
 * Exercises the timer-driven outputs on the emulated machine: the printer-port DACs, the
 * stereo-in-one latch, the PC speaker, the Adlib level and the SB-plus-LPT split. Most tests power
 * on a machine, choose Player.Device, start a song and run emulated time. They then compare what
 * the output taps or the port log recorded with what the engine wrote into the sound block. Values
 * filters tap events, and ExpectPrefix accepts any sent stream that matches the expected one from
 * its start, since emulation may stop partway through. Several tests also check that interrupt 8
 * and the timer rate return to their BIOS values.
 */
#include "engine/timer_outputs.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mix_rate.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "platform/dos/bios_clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_taps.h"
#include "support/output_probe.h"
#include "support/pc_sound_fixture.h"
#include "support/port_trace.h"

namespace {

using Lines = std::vector<std::string>;
using machine_test::TakeTaps;

// One spot-checked index of both lookup tables; the indices sit on either side of places where a
// table value changes.
struct TableEntry {
    int Index;
    int Speaker;
    int Adlib;
};

TEST(TimerOutputTables, HoldTheRunsAtTheirEdges) {
    const TableEntry entries[] = {
        {0, 64, 63},  {1, 64, 63},  {2, 64, 62},  {3, 64, 54},  {9, 64, 38},  {10, 63, 38},
        {11, 63, 37}, {21, 63, 29}, {22, 62, 28}, {88, 56, 12}, {89, 55, 12}, {112, 48, 9},
        {113, 47, 9}, {128, 32, 8}, {129, 31, 8}, {130, 30, 7}, {142, 18, 6}, {143, 17, 6},
        {153, 13, 6}, {154, 12, 5}, {187, 8, 3},  {188, 7, 3},  {234, 3, 1},  {235, 3, 0},
        {244, 2, 0},  {245, 1, 0},  {255, 1, 0},
    };
    for (const TableEntry& e : entries) {
        EXPECT_EQ(SpeakerTable[e.Index], e.Speaker) << e.Index;
        EXPECT_EQ(AdlibLevelTable[e.Index], e.Adlib) << e.Index;
    }
    // Louder samples never give a longer pulse or a stronger attenuation.
    for (int i = 1; i < 256; ++i) {
        EXPECT_LE(SpeakerTable[i], SpeakerTable[i - 1]) << i;
        EXPECT_LE(AdlibLevelTable[i], AdlibLevelTable[i - 1]) << i;
    }
}

// The bytes a device sends per frame, in the frame's order, from what its output recorded.
struct DeviceCase {
    const char* Name;
    PlayDevice Device;
    // Bytes per frame for the device; it steps through the expected byte stream and sizes the
    // silent lead-in.
    int FrameSize;
};

void PrintTo(const DeviceCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each entry becomes one TimerDevices instance, named by Name through the generator lambda and
// PrintTo.
const DeviceCase DeviceCases[] = {
    {"LptDac", DeviceLptDac, 1},
    {"StereoLptDac", DeviceLptStereoDac, 2},
    {"StereoInOne", DeviceStereoInOne, 2},
    {"Speaker", DevicePcSpeaker, 1},
    {"Adlib", DeviceAdlib, 1},
    {"SbPlusLptDac", DeviceSbPlusLptDac, 2},
};

// Keeps the order of the events, since the checks compare streams; a negative unit or channel
// matches any. DspDirect taps carry their byte in Extra rather than Value, so that field is taken
// for them.
std::vector<int> Values(const std::vector<TapEvent>& events, TapSource source, int unit,
                        int channel) {
    std::vector<int> values;
    for (const TapEvent& e : events) {
        if (e.Source == source && (unit < 0 || e.Unit == unit) &&
            (channel < 0 || e.Channel == channel)) {
            values.push_back(source == TapSource::DspDirect ? e.Extra : e.Value);
        }
    }
    return values;
}

// expected must begin with what the output received.
void ExpectPrefix(const std::vector<int>& received, const std::vector<int>& expected,
                  size_t atLeast) {
    // The output may have sent any number of frames between atLeast and all that were written, but
    // never more than expected, and what it sent must match from the first value.
    ASSERT_GE(received.size(), atLeast);
    ASSERT_LE(received.size(), expected.size());
    EXPECT_TRUE(std::equal(received.begin(), received.end(), expected.begin()));
}

class TimerDevices : public PcSoundTest, public testing::WithParamInterface<DeviceCase> {};

TEST_P(TimerDevices, SendExactlyTheHalvesTheEngineWrote) {
    const DeviceCase& c = GetParam();
    PowerOn(Sb16Card());
    const InterruptHandler bios = GetInterruptVector(8);
    Player.Device = c.Device;
    StartSong();
    // StartSong installs its own interrupt 8 handler for these devices; the end of the test checks
    // that the BIOS handler comes back.
    ASSERT_NE(GetInterruptVector(8), bios);
    TakeTaps(); // the set-up's own writes
    WatchHandler(8);
    ASSERT_TRUE(RunBlocks(14));
    const std::vector<TapEvent> taps = TakeTaps();

    // The frames in the order the device was given them: half 1 twice (silent), then every
    // half the block ends wrote.
    const int n = Player.BlockLength;
    // The silent lead-in: two halves of n frames, every byte 0x80.
    std::vector<uint8_t> frames(size_t(2 * n * c.FrameSize), 0x80);
    const std::vector<uint8_t> written = AllWrittenHalves();
    frames.insert(frames.end(), written.begin(), written.end());
    std::vector<int> first, second; // byte 0 and byte 1 of each frame (right and left)
    // For a one-byte device first and second get the same byte, because i + FrameSize - 1 is i.
    for (size_t i = 0; i < frames.size(); i += size_t(c.FrameSize)) {
        first.push_back(frames[i]);
        second.push_back(frames[i + size_t(c.FrameSize) - 1]);
    }
    const size_t sent = size_t(12 * n); // at least: the silence and ten blocks

    switch (c.Device) {
    case DeviceLptDac:
        // The mono DAC sends the same byte to both printer ports.
        ExpectPrefix(Values(taps, TapSource::LptData, 0, -1), first, sent);
        ExpectPrefix(Values(taps, TapSource::LptData, 1, -1), first, sent);
        break;
    case DeviceLptStereoDac:
        ExpectPrefix(Values(taps, TapSource::LptData, 0, -1), first, sent);
        // Stereo: byte 0 goes to port unit 0 and byte 1 to unit 1.
        ExpectPrefix(Values(taps, TapSource::LptData, 1, -1), second, sent);
        break;
    case DeviceStereoInOne: {
        // The left latch fires from the second frame on: the port's control register starts
        // with the strobe line high. Within a frame the left side is latched first.
        ExpectPrefix(Values(taps, TapSource::StereoInOne, 0, 1), first, sent);
        // The first frame's left byte is never latched, so the expected left stream starts at the
        // second frame.
        const std::vector<int> left(second.begin() + 1, second.end());
        ExpectPrefix(Values(taps, TapSource::StereoInOne, 0, 0), left, sent);
        const std::vector<int> sides = [&] {
            std::vector<int> s;
            for (const TapEvent& e : taps) {
                if (e.Source == TapSource::StereoInOne) {
                    s.push_back(e.Channel);
                }
            }
            return s;
        }();
        // From index 1 on the sides alternate left (0) then right (1); index 0 is the first right
        // latch, which has no left before it.
        for (size_t i = 1; i < sides.size(); ++i) {
            ASSERT_EQ(sides[i], i % 2 == 1 ? 0 : 1) << i;
        }
        break;
    }
    case DevicePcSpeaker: {
        std::vector<int> pulses;
        for (const int byte : first) {
            // A byte's pulse length is its SpeakerTable entry.
            pulses.push_back(SpeakerTable[byte]);
        }
        ExpectPrefix(Values(taps, TapSource::SpeakerCount, -1, -1), pulses, sent);
        for (const TapEvent& e : taps) {
            if (e.Source == TapSource::SpeakerCount) {
                // Every speaker count tap must have Extra 0, which the message calls one-shot.
                ASSERT_EQ(e.Extra, 0) << "one-shot";
            }
        }
        break;
    }
    case DeviceAdlib: {
        std::vector<int> levels;
        // The model starts at level 8 and moves toward the table value by at most 7 a frame; from
        // 8 toward 63 it gives 15, as the Adlib test below also expects.
        int level = 8;
        for (const int byte : first) {
            level += std::clamp(AdlibLevelTable[byte] - level, -7, 7);
            levels.push_back(level);
        }
        ExpectPrefix(Values(taps, TapSource::FmLevel, -1, 0), levels, sent);
        break;
    }
    case DeviceSbPlusLptDac:
        // The DSP gets byte 1 of each frame directly, and both printer ports get byte 0.
        ExpectPrefix(Values(taps, TapSource::DspDirect, -1, -1), second, sent);
        ExpectPrefix(Values(taps, TapSource::LptData, 0, -1), first, sent);
        ExpectPrefix(Values(taps, TapSource::LptData, 1, -1), first, sent);
        break;
    default:
        FAIL();
    }
    // What was compared carried the song, not silence.
    EXPECT_GT(std::set<uint8_t>(written.end() - n, written.end()).size(), 20u);

    StopWatching();
    StopPlayback();
    EXPECT_EQ(GetInterruptVector(8), bios);
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, TimerDevices, testing::ValuesIn(DeviceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class TimerOutputTest : public PcSoundTest {};

TEST_F(TimerOutputTest, TheTimerRunsAtTheRateAndComesBackToTheBiosRate) {
    PowerOn(Sb16Card());
    Player.Device = DeviceLptDac;
    StartPortLog();
    StartSong();
    const Lines start = DescribeWrites(TakePortLog(), 0x220, {PortGroup::Timer});
    ASSERT_GE(start.size(), 3u);
    // Channel 0 in mode 3 (0x36) with divisor 0x0042 = 66, sent low byte then high byte; 1193182 /
    // 66 gives 18078 interrupts a second.
    EXPECT_EQ(Lines(start.end() - 3, start.end()), (Lines{"PIT 43 36", "PIT 40 42", "PIT 40 00"}));
    EXPECT_EQ(Player.BlockLength, 361);

    TakeTaps();
    RunMilliseconds(100);
    // 18078 interrupts a second.
    const size_t frames = Values(TakeTaps(), TapSource::LptData, 0, -1).size();
    // 100 ms at 18078 a second is 1807.8, one LPT write per interrupt.
    EXPECT_GE(frames, 1807u);
    EXPECT_LE(frames, 1808u);

    StopPlayback();
    const Lines stop = DescribeWrites(TakePortLog(), 0x220, {PortGroup::Timer});
    // Divisor 0 counts as 65536 on the PIT, the BIOS rate.
    EXPECT_EQ(stop, (Lines{"PIT 43 36", "PIT 40 00", "PIT 40 00"}));
}

TEST_F(TimerOutputTest, TheSavedTimerHandlerKeepsItsRateWhilePlaying) {
    PowerOn(Sb16Card());
    Player.Device = DeviceLptStereoDac;
    StartSong();
    const uint32_t ticks = BiosTickCount();
    ASSERT_TRUE(RunBlocks(50));
    // 50 x 23863 / 65536 = 18.2: the BIOS counts 18 ticks in 50 blocks.
    EXPECT_EQ(BiosTickCount() - ticks, 18u);
}

// The writes to the timer's own ports; port 0x61 is read, changed and written back, so what
// is written there carries whatever it read.
Lines TimerWrites(const std::vector<PortAccess>& log) {
    Lines lines;
    for (const std::string& line : DescribeWrites(log, 0x220, {PortGroup::Timer})) {
        // rfind at position 0 matches only at the start, so each line beginning with PORTB shrinks
        // to the bare name.
        lines.push_back(line.rfind("PORTB", 0) == 0 ? "PORTB" : line);
    }
    return lines;
}

TEST_F(TimerOutputTest, SpeakerPulsesFollowTheSamples) {
    PowerOn(NoCard(), DetectionResult::NoCard);
    Player.Device = DevicePcSpeaker;
    StartPortLog();
    StartSong();
    const Lines start = TimerWrites(TakePortLog());
    // Off first (the engine stops whatever ran), then one-shot pulses with gate and data on.
    const Lines expectedStart = {"PORTB",     "PIT 43 B6", "PIT 43 36", "PIT 40 00", "PIT 40 00",
                                 "PIT 43 90", "PORTB",     "PIT 43 36", "PIT 40 42", "PIT 40 00"};
    EXPECT_EQ(start, expectedStart);
    // Bits 0 and 1 of port 0x61 are the timer 2 gate and the speaker data enable; both are on
    // while pulses play.
    EXPECT_EQ(PortIn(0x61) & 3, 3);

    // Three bytes at the play position map through SpeakerTable to pulses: 0 gives 64, 255 gives 1
    // and 128 gives 32.
    SoundBlock.OutputArea[SoundBlock.PlayPosition] = 0;
    SoundBlock.OutputArea[SoundBlock.PlayPosition + 1] = 255;
    SoundBlock.OutputArea[SoundBlock.PlayPosition + 2] = 128;
    TakeTaps();
    RunMilliseconds(1);
    const std::vector<int> pulses = Values(TakeTaps(), TapSource::SpeakerCount, -1, -1);
    ASSERT_GE(pulses.size(), 3u);
    EXPECT_EQ(pulses[0], 64);
    EXPECT_EQ(pulses[1], 1);
    EXPECT_EQ(pulses[2], 32);

    // Drops the log of the 1 ms run so only the stop writes are compared.
    TakePortLog();
    StopPlayback();
    const Lines stop = TimerWrites(TakePortLog());
    EXPECT_EQ(stop, (Lines{"PIT 43 36", "PIT 40 00", "PIT 40 00", "PORTB", "PIT 43 B6"}));
    // Both bits are clear again: the speaker is off.
    EXPECT_EQ(PortIn(0x61) & 3, 0);
    StopPortLog();
}

TEST_F(TimerOutputTest, AdlibSetsUpAFrozenOperatorAndSlewsItsLevel) {
    PowerOn(Sb16Card());
    Player.Device = DeviceAdlib;
    TakeTaps();
    StartSong();
    const std::vector<TapEvent> setUp = TakeTaps();

    // Silence: both operators of all nine channels, from the last channel to the first.
    std::vector<int> slots, levels;
    for (const TapEvent& e : setUp) {
        // The 20 writes checked are the 18 silencing writes plus two more for slots 3 and 0. All
        // of them are 63 except the last, slot 0 at level 0.
        if (e.Source == TapSource::FmLevel && slots.size() < 20) {
            slots.push_back(e.Channel);
            levels.push_back(e.Value);
        }
    }
    const std::vector<int> expectedSlots = {18, 21, 17, 20, 16, 19, 10, 13, 9, 12,
                                            8,  11, 2,  5,  1,  4,  0,  3,  3, 0};
    EXPECT_EQ(slots, expectedSlots);
    EXPECT_EQ(levels.back(), 0);
    EXPECT_TRUE(std::all_of(levels.begin(), levels.end() - 1, [](int v) { return v == 63; }));

    // The sine runs for 2386 timer counts (1193 clocks in mode 3) and is then frozen.
    std::vector<TapEvent> frequency;
    for (const TapEvent& e : setUp) {
        if (e.Source == TapSource::FmFrequency) {
            frequency.push_back(e);
        }
    }
    // Key-on is the first frequency write with Extra set, and the freeze is the next one after it
    // with Extra clear; the time between them must fall in a window.
    const auto keyOn = std::find_if(frequency.begin(), frequency.end(),
                                    [](const TapEvent& e) { return e.Extra != 0; });
    ASSERT_NE(keyOn, frequency.end());
    const auto frozen =
        std::find_if(keyOn, frequency.end(), [](const TapEvent& e) { return e.Extra == 0; });
    ASSERT_NE(frozen, frequency.end());
    const uint64_t ran = frozen->Time - keyOn->Time;
    EXPECT_GE(ran, 1'000'000u);
    EXPECT_LT(ran, 1'200'000u);
    EXPECT_GT(frozen->Value, 0);

    // A jump from 0 to 255 takes the level down by 7 a frame: 9 frames from 63 to 0.
    uint8_t* half = SoundBlock.OutputArea + SoundBlock.PlayPosition;
    // Ten bytes of 0, then twelve of 255, one frame each from the play position.
    std::fill(half, half + 10, 0);
    std::fill(half + 10, half + 22, 255);
    RunMilliseconds(2);
    const std::vector<int> sent = Values(TakeTaps(), TapSource::FmLevel, -1, 0);
    // From 8 the level climbs 7 a frame to 63, the table value for byte 0, and holds there. It
    // then falls 7 a frame to 0, the value for 255: 10 values plus 12.
    const std::vector<int> expected = {15, 22, 29, 36, 43, 50, 57, 63, 63, 63, 56,
                                       49, 42, 35, 28, 21, 14, 7,  0,  0,  0,  0};
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + long(expected.size())), expected);

    // Stopping silences every operator again.
    StopPlayback();
    const std::vector<int> stopLevels = Values(TakeTaps(), TapSource::FmLevel, -1, -1);
    // 18 writes: two operators for each of nine channels.
    EXPECT_EQ(stopLevels.size(), 18u);
    EXPECT_TRUE(std::all_of(stopLevels.begin(), stopLevels.end(), [](int v) { return v == 63; }));
}

struct PrinterCase {
    const char* Name;
    std::array<uint16_t, 2> Bios;
    uint16_t A, B;
};

TEST_F(TimerOutputTest, PrinterPortsComeFromTheBios) {
    const PrinterCase cases[] = {
        {"both", {0x378, 0x278}, 0x378, 0x278},
        {"first only", {0x3BC, 0}, 0x3BC, 0x278},
        {"swapped", {0x278, 0x378}, 0x278, 0x378},
        {"none", {0, 0}, 0x378, 0x278},
    };
    for (const PrinterCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The ports are globals, so they are set back to their defaults before each case. A BIOS
        // entry of 0 leaves the default in place, as the first-only and none cases show.
        LptPortA = 0x378;
        LptPortB = 0x278;
        MachineConfig config = NoCard();
        config.PrinterPorts = c.Bios;
        Configure(config);
        ReadPrinterPorts();
        EXPECT_EQ(LptPortA, c.A);
        EXPECT_EQ(LptPortB, c.B);
    }
}

TEST_F(TimerOutputTest, DacWritesGoToThePortsTheBiosNamed) {
    MachineConfig config = NoCard();
    config.PrinterPorts = {0x3BC, 0x378};
    // The BIOS names 0x3BC and 0x378, so the DAC must use those and leave the default 0x278 alone.
    PowerOn(config, DetectionResult::NoCard);
    Player.Device = DeviceLptStereoDac;
    StartSong();
    SoundBlock.OutputArea[0] = 0x11; // right
    SoundBlock.OutputArea[1] = 0x22; // left
    StartPortLog();
    RunMilliseconds(1);
    const std::vector<PortAccess> log = TakePortLog();
    StopPortLog();
    // The right byte goes to the first BIOS port and the left byte to the second.
    EXPECT_EQ(WritesTo(log, 0x3BC).front(), 0x11);
    EXPECT_EQ(WritesTo(log, 0x378).front(), 0x22);
    EXPECT_TRUE(WritesTo(log, 0x278).empty());
}

TEST_F(TimerOutputTest, AfterTheSongEndsOneFramePerInterruptWithinTheOutputArea) {
    PowerOn(Sb16Card());
    Player.Device = DeviceLptStereoDac;
    Player.MixRate = 44100;
    StartSong();
    ASSERT_TRUE(RunBlocks(2));
    Player.SongEnded = 1;
    const uint32_t ticks = Player.TickCounter;
    TakeTaps();
    for (int ms = 0; ms < 400; ++ms) { // 17,600 frames: more than the output area holds
        AdvanceMachine(1000);
        // PlayPosition must wrap inside the area, never passing OutputAreaBytes.
        ASSERT_LE(SoundBlock.PlayPosition, OutputAreaBytes);
    }
    // With the song ended the tick counter stands still and SamplesLeft stays at 1, yet frames
    // keep going out: over 17000 LPT writes in 400 ms.
    EXPECT_EQ(Player.TickCounter, ticks);
    EXPECT_EQ(Player.SamplesLeft, 1);
    EXPECT_GT(Values(TakeTaps(), TapSource::LptData, 0, -1).size(), 17000u);
}

TEST_F(TimerOutputTest, AnInterruptDuringABlockEndLowersTheTimerRateOneStep) {
    PowerOn(Sb16Card());
    Player.Device = DeviceLptDac;
    StartSong();
    ASSERT_TRUE(RunBlocks(2));
    const uint32_t ticks = Player.TickCounter;

    StartPortLog();
    // BlockReady 0 makes the injected interrupt arrive while a block end is still mixing, and
    // SamplesLeft 1 puts it at the block's last sample.
    Player.BlockReady = 0; // a block end still mixing
    Player.SamplesLeft = 1;
    InjectInterrupt(0);
    Player.BlockReady = 1;
    const Lines log = DescribeWrites(TakePortLog(), 0x220, {PortGroup::Timer});
    StopPortLog();

    EXPECT_EQ(Player.TickCounter, ticks);
    // One step down from divisor 66 to 67: 1193182 / 67 = 17808, and the PIT write carries 0x43 =
    // 67.
    EXPECT_EQ(Player.MixRate, 17808); // divisor 67
    EXPECT_EQ(Player.SamplesLeft, 356);
    EXPECT_EQ(log, (Lines{"PIT 43 36", "PIT 40 43", "PIT 40 00"}));
}

TEST_F(TimerOutputTest, SwitchingAwayWaitsForTheBlockEndThenGivesTheTimerBack) {
    PowerOn(Sb16Card());
    const InterruptHandler biosTimer = GetInterruptVector(8);
    Player.Device = DevicePcSpeaker;
    StartSong();
    ASSERT_TRUE(RunBlocks(2));
    RunMilliseconds(5); // in the middle of a block
    const uint8_t parity = Player.BlockParity;

    Player.Device = DeviceSoundBlaster;
    StartOutput();
    // The parity has changed by the time StartOutput returns, so the switch waited for a block
    // end.
    EXPECT_NE(Player.BlockParity, parity);
    // With the Sound Blaster playing, interrupt 8 is the BIOS handler again and the speaker bits
    // of port 0x61 are clear.
    EXPECT_EQ(GetInterruptVector(8), biosTimer);
    EXPECT_EQ(PortIn(0x61) & 3, 0) << "speaker off";
    EXPECT_TRUE(RunBlocks(3));
}

} // namespace
