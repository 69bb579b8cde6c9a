/*
 * Checks the sound block's layout and its per-device constants. It covers where PlaceSoundBlock
 * puts the output area next to the mix buffer so that the output area never crosses a 64 KiB
 * boundary, the frame size and silence byte of each play device, and how ComputeDisplayStepping
 * packs its scope steps. Each test resets the engine before and after, so globals set by one case
 * cannot reach the next.
 */
#include "engine/sound_block.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/recording_hardware.h"

namespace {

class SoundBlockTest : public testing::Test {
protected:
    void SetUp() override { ResetEngineForTest(); }
    void TearDown() override { ResetEngineForTest(); }
};

struct PlacementCase {
    const char* Name;
    uint32_t Address;
    bool OutputFirst;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.Name;
}

class Placement : public SoundBlockTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, KeepsTheOutputAreaWithinOne64KiBPage) {
    const PlacementCase& c = GetParam();
    PlaceSoundBlock(c.Address);

    EXPECT_EQ(SoundBlock.OutputAreaFirst, c.OutputFirst);
    const uint32_t output = SoundBlock.OutputAreaAddress;
    // With the output area second it begins 7360 bytes in, after the mix buffer. 0x1E340 + 7360 =
    // 0x20000, so from 0x1E340 an area placed first ends on the page edge, and one byte later the
    // layout flips.
    EXPECT_EQ(output, c.Address + (c.OutputFirst ? 0 : 7360));
    // Equal upper 16 bits for the first and last byte mean both lie in the same 64 KiB page.
    EXPECT_EQ(output >> 16, (output + OutputAreaBytes - 1) >> 16);
    // The two areas share one 14720-byte block without overlapping.
    const auto* out = SoundBlock.OutputArea;
    const auto* mix = reinterpret_cast<const uint8_t*>(SoundBlock.MixBuffer);
    EXPECT_EQ(c.OutputFirst ? mix - out : out - mix, 7360);
}

INSTANTIATE_TEST_SUITE_P(Addresses, Placement,
                         testing::Values(PlacementCase{"Default", DefaultSoundBlockAddress, true},
                                         PlacementCase{"PageStart", 0x30000, true},
                                         PlacementCase{"EndsExactlyAtThePage", 0x1E340, true},
                                         PlacementCase{"OneByteOver", 0x1E341, false},
                                         PlacementCase{"NearThePageEnd", 0x1FFF0, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundBlockTest, FrameSizeAndSilenceFollowTheDevice) {
    // One entry per device, in device-number order.
    const uint16_t frames[PlayDeviceCount] = {1, 1, 2, 2, 4, 1, 2, 2, 1, 1, 2};
    for (uint8_t d = 0; d < PlayDeviceCount; ++d) {
        EXPECT_EQ(FrameBytes(d), frames[d]) << "device " << int(d);
        EXPECT_EQ(SilenceByte(d), d == 3 || d == 4 ? 0 : 0x80) << "device " << int(d);
    }
}

TEST_F(SoundBlockTest, DisplaySteppingValuesArePackedPerGroup) {
    // 361 frames: W = 90, (361 - 90) x 256 = 69376; / 180 = 385, / 255 = 272.
    DisplayStepping d = ComputeDisplayStepping(361);
    // 2888 = 361 x 8.
    EXPECT_EQ(d.MixBytesInUse, 2888);
    EXPECT_EQ(d.TriggerSearchLength, 90);
    // The steps are packed as a fraction byte plus the whole part times 2048: 385 = 1 x 256 + 129
    // and 272 = 1 x 256 + 16.
    EXPECT_EQ(d.SmallScopeStep, 129 + 1 * 2048);
    EXPECT_EQ(d.BigScopeStep, 16 + 1 * 2048);
    // 909 frames: W = 227, 682 x 256 = 174592; / 180 = 969, / 255 = 684.
    d = ComputeDisplayStepping(909);
    // 969 = 3 x 256 + 201 and 684 = 2 x 256 + 172.
    EXPECT_EQ(d.SmallScopeStep, 201 + 3 * 2048);
    EXPECT_EQ(d.BigScopeStep, 172 + 2 * 2048);
}

} // namespace
