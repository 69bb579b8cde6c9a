// The capture buffer's layout, the frame's capture while a song plays and while nothing does,
// the bounded wait for a block that never comes, and ADC input turned into groups.

#include "visual/capture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "engine/playback.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "platform/machine/machine.h"
#include "support/capture_block.h"
#include "support/pc_sound_fixture.h"
#include "support/recording_hardware.h"

namespace {

const uint8_t* CaptureBytes() {
    return reinterpret_cast<const uint8_t*>(&CaptureBuffer);
}

TEST(CaptureBufferTest, HoldsSamplesThenBothEraseListsIn9022BytesAllFFAtStart) {
    FillCaptureWith(920, 5);
    InitCaptureBuffer();
    EXPECT_EQ(sizeof CaptureBuffer, 9022u);
    for (size_t i = 0; i < sizeof CaptureBuffer; ++i) {
        ASSERT_EQ(CaptureBytes()[i], 0xFF) << "byte " << i;
    }
    // Column 3 of channel 2's small scope at 7360 + 8 x 3 + 2; column 7 of the big one at
    // 8512 + 2 x 7.
    CaptureBuffer.EraseList[3 * 4 + 1] = 0x1234;
    CaptureBuffer.BigEraseList[7] = 0xABCD;
    EXPECT_EQ(CaptureBytes()[7386], 0x34);
    EXPECT_EQ(CaptureBytes()[7387], 0x12);
    EXPECT_EQ(CaptureBytes()[8526], 0xCD);
    EXPECT_EQ(CaptureBytes()[8527], 0xAB);
    // Group 2, channel 3 at 8 x 2 + 2 x 2.
    CaptureBuffer.Samples[2 * 4 + 2] = -2;
    EXPECT_EQ(CaptureBytes()[20], 0xFE);
    EXPECT_EQ(CapturedValue(2, 3), -2);
    InitCaptureBuffer();
}

class IdleCaptureTest : public testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
    void TearDown() override {
        ResetEngineForTest();
        InitCaptureBuffer();
    }
};

TEST_F(IdleCaptureTest, NothingPlayingClearsTheSamplesAndCountsOneBlock) {
    InitCaptureBuffer();
    Player.BlockLength = 360;
    Player.FrameTicks = 17;
    EXPECT_FALSE(CaptureFrame());
    for (int16_t value : CaptureBuffer.Samples) {
        ASSERT_EQ(value, 0);
    }
    EXPECT_EQ(CaptureBuffer.EraseList[0], 0xFFFF);
    EXPECT_EQ(CaptureBuffer.BigEraseList[254], 0xFFFF);
    EXPECT_EQ(Player.FrameTicks.load(), 4);
    EXPECT_EQ(CaptureShape.Groups, 360);
}

TEST_F(IdleCaptureTest, ABlockThatNeverComesEndsTheWaitAndKeepsTheLastBlock) {
    FillCaptureWith(360, 1234);
    Player.Playing = 1; // but no device delivers blocks
    Player.FrameTicks = 0;
    EXPECT_FALSE(CaptureFrame());
    EXPECT_EQ(CapturedValue(359, 4), 1234);
    EXPECT_EQ(Player.FrameTicks.load(), 0);
    Player.Playing = 0;
}

class PlayingCaptureTest : public PcSoundTest {
protected:
    void TearDown() override {
        PcSoundTest::TearDown();
        InitCaptureBuffer();
    }
};

TEST_F(PlayingCaptureTest, CopiesTheBlockMixedLastOnceItsBlockEndHasRun) {
    PowerOn(Sb16Card());
    Player.Device = DeviceSoundBlasterPro;
    Player.MixRate = 22050;
    StartSong();
    ASSERT_TRUE(RunBlocks(8)); // past row 0, so the voices sound
    for (int frame = 0; frame < 3; ++frame) {
        const uint32_t ticks = Player.TickCounter;
        ASSERT_TRUE(CaptureFrame());
        EXPECT_EQ(Player.TickCounter, ticks + 1);
        EXPECT_EQ(std::memcmp(CaptureBuffer.Samples.data(), SoundBlock.MixBuffer, 7360), 0);
        EXPECT_EQ(CaptureShape.Groups, Player.BlockLength);
        EXPECT_EQ(CaptureShape.Stepping.SmallScopeStep, SoundBlock.Display.SmallScopeStep);
    }
    bool sounding = false;
    for (uint16_t group = 0; group < CaptureShape.Groups; ++group) {
        sounding = sounding || CapturedValue(group, 1) != 0;
    }
    EXPECT_TRUE(sounding);
}

// The machine thread mixes while the frame waits and copies; the thread sanitizer build checks
// that the copy never meets a block end half-way.
TEST_F(PlayingCaptureTest, EachCaptureTakesAWholeBlockWhileTheMachineThreadPlays) {
    PowerOn(Sb16Card());
    Player.Device = DeviceSb16Stereo;
    StartSong();
    ASSERT_TRUE(StartMachineThreadSilently());
    // A loaded machine may let one wait run out; five captures come well within fifty frames.
    int captured = 0;
    for (int frame = 0; frame < 50 && captured < 5; ++frame) {
        captured += CaptureFrame() ? 1 : 0;
    }
    EXPECT_EQ(captured, 5);
    DisableInterrupts();
    const uint16_t blockLength = Player.BlockLength;
    EnableInterrupts();
    EXPECT_EQ(CaptureShape.Groups, blockLength);
}

struct AdcCase {
    uint8_t Input;
    int16_t Value;
};

TEST(AdcCaptureTest, InputBytesBecomeSixtyFourTimesTheirDistanceFrom127) {
    constexpr std::array<AdcCase, 6> Cases = {
        {{0, -8128}, {1, -8064}, {127, 0}, {128, 64}, {254, 8128}, {255, 8128}}};
    std::array<uint8_t, Cases.size()> input{};
    for (size_t i = 0; i < Cases.size(); ++i) {
        input[i] = Cases[i].Input;
    }
    ConvertAdcBlock(input.data(), uint16_t(input.size()), false);
    for (size_t i = 0; i < Cases.size(); ++i) {
        SCOPED_TRACE(int{Cases[i].Input});
        for (uint8_t channel = 1; channel <= 4; ++channel) {
            EXPECT_EQ(CapturedValue(uint16_t(i), channel), Cases[i].Value);
        }
    }
    EXPECT_EQ(CaptureShape.Groups, Cases.size());
    InitCaptureBuffer();
}

TEST(AdcCaptureTest, StereoInputGivesTheLeftToChannels1And4AndTheRightTo2And3) {
    std::array<uint8_t, 440> input{};
    for (size_t i = 0; i < input.size(); ++i) {
        input[i] = i % 2 == 0 ? 200 : 30;
    }
    ConvertAdcBlock(input.data(), 220, true);
    EXPECT_EQ(CaptureShape.Groups, 220);
    EXPECT_EQ(CaptureShape.Stepping.TriggerSearchLength, 55);
    for (uint16_t group = 0; group < 220; ++group) {
        ASSERT_EQ(CapturedValue(group, 1), 73 * 64);
        ASSERT_EQ(CapturedValue(group, 4), 73 * 64);
        ASSERT_EQ(CapturedValue(group, 2), -97 * 64);
        ASSERT_EQ(CapturedValue(group, 3), -97 * 64);
    }
    InitCaptureBuffer();
}

} // namespace
