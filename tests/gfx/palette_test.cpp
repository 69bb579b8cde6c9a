/*
 * Checks that loading three packed RGB triples into the DAC from entry 254 fills entries 254 and
 * 255, wraps to entry 0, and leaves entry 1 unchanged.
 */
#include "gfx/palette.h"
#include "platform/dos/video_memory.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(PaletteTest, LoadsConsecutiveEntriesWrappingAfter255) {
    SetVideoMode(PlanarMode);
    // Entry 1 is read before the load so the test can show the block stops after entry 0.
    const DacColour untouched = Video.Dac[1];
    const std::array<uint8_t, 9> rgb = {1, 2, 3, 63, 0, 32, 0x7F, 0x40, 10};
    SetPaletteBlock(rgb.data(), 254, 3);
    EXPECT_EQ(Video.Dac[254].Red, 1);
    EXPECT_EQ(Video.Dac[254].Blue, 3);
    EXPECT_EQ(Video.Dac[255].Red, 63);
    EXPECT_EQ(Video.Dac[255].Blue, 32);
    // The DAC keeps six bits of each component.
    EXPECT_EQ(Video.Dac[0].Red, 63);
    // Green 0x40 keeps six bits, leaving 0, just as red 0x7F leaves 63.
    EXPECT_EQ(Video.Dac[0].Green, 0);
    EXPECT_EQ(Video.Dac[0].Blue, 10);
    EXPECT_EQ(Video.Dac[1].Red, untouched.Red);
    EXPECT_EQ(Video.Dac[1].Green, untouched.Green);
    EXPECT_EQ(Video.Dac[1].Blue, untouched.Blue);
}

} // namespace
