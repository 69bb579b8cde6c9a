/*
 * Drives BlockEnd, the work done at the end of each sound block, directly on the tiny test song
 * and checks what it does to the player state, the output halves and the recorded hardware calls.
 * Each test starts the song on one device through StartOn, may preset fields such as BlockReady,
 * FrameTicks or SongEnded to choose a case, and then calls BlockEnd once or more. A BlockReady of
 * 0 stands for a block end that is still mixing when the next one arrives, which is the overrun
 * path. A set SongEnded reduces a block end to acknowledging the interrupt and flipping the
 * parity.
 */
#include "engine/block_end.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/mix_rate.h"
#include "engine/mixer.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "support/engine_song.h"
#include "support/recording_hardware.h"

namespace {

class BlockEndTest : public testing::Test {
protected:
    // Every test begins from a reset engine with the tiny song loaded, and TearDown resets again
    // so no state reaches the next test.
    void SetUp() override {
        ResetEngineForTest();
        InitEngine();
        ASSERT_TRUE(LoadTinySong());
    }
    void TearDown() override { ResetEngineForTest(); }

    static void StartOn(PlayDevice device) {
        Player.Device = device;
        StartSong();
        // The recording hardware goes in after StartSong, so RecordedHardwareCalls holds only what
        // the following block ends did.
        InstallRecordingHardware();
    }

    // Checks the BlockLength bytes that start at offset half of the output area. Here half is a
    // byte offset such as 0 or 361, not a half number.
    static bool HalfIs(uint16_t half, uint8_t value) {
        const uint8_t* start = SoundBlock.OutputArea + half;
        return std::all_of(start, start + Player.BlockLength,
                           [value](uint8_t b) { return b == value; });
    }
};

TEST_F(BlockEndTest, MixesTicksCombinesAndCounts) {
    StartOn(DeviceLptDac);
    Player.FrameTicks = 254;
    // A SamplesLeft of 0 checks that the block end refills it with the block length, which is 361
    // at the starting rate.
    Player.SamplesLeft = 0;
    const uint8_t parity = Player.BlockParity;

    BlockEnd();

    EXPECT_NE(Player.BlockParity, parity);
    EXPECT_EQ(Player.FrameTicks, 2); // + 4, modulo 256
    EXPECT_EQ(Player.TickCounter, 1u);
    // The row countdown began at 6 ticks and this block end used one of them, which fits row 0
    // being read at the sixth block end further down.
    EXPECT_EQ(Player.TickCountdown, 5);
    EXPECT_EQ(Player.SamplesLeft, 361);
    EXPECT_EQ(Player.BlockReady, 1);
    // The halves swap, so the next block is mixed into Half2 while Half1 plays.
    EXPECT_EQ(SoundBlock.WriteHalf, SoundBlock.Half2);
    EXPECT_EQ(SoundBlock.PlayHalf, SoundBlock.Half1);
    const std::vector<std::string> expected = {"EndOfInterrupt", "EnableInterrupts", "ChainTimer"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

TEST_F(BlockEndTest, DmaDevicesDoNotChainTheTimer) {
    // Unlike the LPT DAC above, the Sound Blaster block end finishes without ChainTimer, yet it
    // still counts its tick.
    StartOn(DeviceSoundBlaster);
    BlockEnd();
    const std::vector<std::string> expected = {"EndOfInterrupt", "EnableInterrupts"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
    EXPECT_EQ(Player.TickCounter, 1u);
}

TEST_F(BlockEndTest, OverrunLowersTheRateAndMixesNothing) {
    StartOn(DeviceLptDac);
    Player.BlockReady = 0; // a block end is still mixing
    Player.FrameTicks = 8;
    const uint8_t parity = Player.BlockParity;
    const uint8_t countdown = Player.TickCountdown;

    BlockEnd();

    // The timer divisor goes one step from 66 to 67, and 1193182 / 67 rounds down to 17808 Hz. The
    // block length and SamplesLeft shrink to match at once.
    EXPECT_EQ(Player.MixRate, 17808);
    EXPECT_EQ(Player.TimerDivisor, 67);
    EXPECT_EQ(Player.BlockLength, 356);
    EXPECT_EQ(Player.SamplesLeft, 356);
    // None of the block's own state moves: parity, frame ticks, the tick counter and the countdown
    // all stay as they were, so no tick is counted.
    EXPECT_EQ(Player.BlockParity, parity);
    EXPECT_EQ(Player.FrameTicks, 8);
    EXPECT_EQ(Player.TickCounter, 0u);
    EXPECT_EQ(Player.TickCountdown, countdown);
    EXPECT_EQ(Player.BlockReady, 0); // the interrupted block end sets it when it finishes
    // On this path interrupts are not re-enabled and the timer is not chained. The new divisor is
    // written before the end of interrupt.
    const std::vector<std::string> expected = {"SetTimerDivisor 67", "EndOfInterrupt"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

TEST_F(BlockEndTest, OverrunOnADmaDeviceAsksForTheDspToBeReprogrammed) {
    StartOn(DeviceSoundBlaster);
    Player.DspReprogram = 0;
    Player.BlockReady = 0;
    BlockEnd();
    // 1000000 / (256 - 200) = 17857, so the time constant steps down from 201 (18181 Hz) to 200.
    EXPECT_EQ(Player.MixRate, 17857);
    EXPECT_EQ(Player.TimeConstant, 200);
    // The DSP itself is not written here. DspReprogram leaves the change to a later interrupt,
    // which is why only EndOfInterrupt is recorded.
    EXPECT_EQ(Player.DspReprogram, 1);
    const std::vector<std::string> expected = {"EndOfInterrupt"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

// The interrupted block end finishes with the shape it began with; the lower rate's block
// length and halves apply from the next block end.
TEST_F(BlockEndTest, RateLoweredDuringMixingAppliesFromTheNextBlockEnd) {
    StartOn(DeviceLptDac);
    // The value 0x55 marks bytes that no combine wrote, so the checks below show exactly which
    // bytes the interrupted block filled.
    std::memset(SoundBlock.OutputArea, 0x55, OutputAreaBytes);
    Player.BlockReady = 0;
    MixVoices(); // 361 frames
    BlockEnd();  // the overrun arrives meanwhile
    for (int i = 0; i < 361; ++i) {
        // Each 8128 puts a known value into the first word of a frame's group. Its high byte is
        // 31, and 31 plus 128 gives 159 in the output.
        SoundBlock.MixBuffer[i * MixGroupWords] = 8128;
    }
    CombineVoices();
    Player.BlockReady = 1;

    const uint8_t* area = SoundBlock.OutputArea;
    // The combine still used the old offset of 361 and wrote 361 bytes, 361 through 721, even
    // though BlockLength is already 356.
    EXPECT_EQ(SoundBlock.WriteHalf, 361);
    EXPECT_EQ(area[360], 0x55);
    EXPECT_EQ(area[361], 128 + 31);
    EXPECT_EQ(area[721], 128 + 31);
    EXPECT_EQ(area[722], 0x55);

    // Only from this block end does the shorter length apply: 356 frames are mixed, and the halves
    // restart at offset 0 and then 356.
    BlockEnd();
    EXPECT_EQ(SoundBlock.MixFrames, 356);
    EXPECT_EQ(SoundBlock.WriteHalf, 0);
    EXPECT_EQ(Player.SamplesLeft, 356);
    BlockEnd();
    EXPECT_EQ(SoundBlock.WriteHalf, 356);
}

TEST_F(BlockEndTest, AfterTheSongHasEndedOnlyTheParityMoves) {
    StartOn(DeviceLptDac);
    BlockEnd();
    // With SongEnded set, BlockEnd is a bare acknowledgement, so the fills below must come through
    // untouched.
    Player.SongEnded = 1;
    Player.FrameTicks = 12;
    const uint8_t parity = Player.BlockParity;
    const uint32_t ticks = Player.TickCounter;
    const uint16_t writeHalf = SoundBlock.WriteHalf;
    std::memset(SoundBlock.MixBuffer, 0x11, MixBufferBytes);
    std::memset(SoundBlock.OutputArea, 0x22, OutputAreaBytes);
    RecordedHardwareCalls().clear();

    BlockEnd();

    EXPECT_NE(Player.BlockParity, parity);
    EXPECT_EQ(Player.SamplesLeft, 1);
    EXPECT_EQ(Player.TickCounter, ticks);
    EXPECT_EQ(Player.FrameTicks, 12);
    EXPECT_EQ(Player.BlockReady, 1);
    EXPECT_EQ(SoundBlock.WriteHalf, writeHalf);
    EXPECT_EQ(SoundBlock.MixBuffer[0], 0x1111);
    EXPECT_EQ(SoundBlock.OutputArea[OutputAreaBytes - 1], 0x22);
    // No ChainTimer is recorded either, even though the device is the LPT DAC.
    const std::vector<std::string> expected = {"EndOfInterrupt", "EnableInterrupts"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

// The running counts go on across a restart of the song: a mixed block counts once, an overrun
// once as such, and the block ends after the song's end not at all.
TEST_F(BlockEndTest, CountsMixedBlocksAndOverrunsSinceTheStart) {
    StartOn(DeviceLptDac);
    // StartSong does not reset these counts, so the test compares differences rather than absolute
    // values.
    const BlockEndCounts before = BlockEndsSoFar();
    BlockEnd();
    BlockEnd();
    Player.BlockReady = 0;
    BlockEnd();
    Player.BlockReady = 1;
    StartSong();
    BlockEnd();
    Player.SongEnded = 1;
    BlockEnd();

    const BlockEndCounts after = BlockEndsSoFar();
    // Two block ends before the restart and one after it mixed a block. The one with BlockReady 0
    // counted as the overrun, and the one after SongEnded counted as neither.
    EXPECT_EQ(after.Mixed - before.Mixed, 3u);
    EXPECT_EQ(after.Overruns - before.Overruns, 1u);
    EXPECT_EQ(Player.TickCounter, 1u) << "the song's own count starts again";
}

TEST_F(BlockEndTest, StartSongPlaysSilenceFirstAndReadsRowZeroAtTheSixthBlockEnd) {
    Player.Device = DeviceLptDac;
    StartSong();
    ASSERT_EQ(Player.Playing, 1);
    ASSERT_EQ(Player.BlockLength, 361);
    // StartSong fills the whole output area with silence before any block end runs.
    EXPECT_TRUE(std::all_of(SoundBlock.OutputArea, SoundBlock.OutputArea + OutputAreaBytes,
                            [](uint8_t b) { return b == Silence8Bit; }));

    // Each block end counts one tick. With 6 ticks to a row, the first five come before row 0 is
    // read, so voice 0 has no sample and every mixed half stays at 128.
    for (int block = 1; block <= 5; ++block) {
        BlockEnd();
        EXPECT_EQ(Voices[0].SampleIndex, NoSample) << "block end " << block;
        EXPECT_TRUE(HalfIs(SoundBlock.WriteHalf, 128)) << "block end " << block;
    }
    // Half 1 went out first and stayed silent until now.
    EXPECT_TRUE(HalfIs(SoundBlock.Half1, 128));

    BlockEnd(); // row 0 is read after this block was mixed
    EXPECT_EQ(Voices[0].SampleIndex, 0);
    EXPECT_EQ(Voices[0].Period, TinySongPeriod);
    EXPECT_TRUE(HalfIs(SoundBlock.WriteHalf, 128));

    // The seventh block end is the first to mix the sample that row 0 started.
    BlockEnd();
    // 100 x 64 = 6400, high byte 25, plus 128.
    EXPECT_TRUE(HalfIs(SoundBlock.WriteHalf, 153));
    EXPECT_EQ(Player.TickCounter, 7u);
}

} // namespace
