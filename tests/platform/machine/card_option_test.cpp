// The `--card` option.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine_control.h"

namespace {

// Expected fields after parsing; NoDmaChannel in Dma16 means no 16-bit DMA channel.
struct GoodCase {
    const char* Text;
    bool Present;
    uint8_t Major, Minor;
    uint16_t Port;
    uint8_t Irq, Dma8, Dma16;
};

TEST(CardOptionTest, ReadsEveryForm) {
    // "none" clears CardPresent and leaves the default 4.05 card's settings. Names pick a DSP
    // version, and names and keys ignore case. The port is hex with or without 0x. "h-" and
    // "hnone" drop the 16-bit channel, which versions below 4 lack anyway.
    const std::vector<GoodCase> cases = {
        {"none", false, 4, 5, 0x220, 5, 1, 5},
        {"NONE", false, 4, 5, 0x220, 5, 1, 5},
        {"sb", true, 1, 5, 0x220, 5, 1, NoDmaChannel},
        {"sb2", true, 2, 1, 0x220, 5, 1, NoDmaChannel},
        {"sbpro", true, 3, 2, 0x220, 5, 1, NoDmaChannel},
        {"sb16", true, 4, 5, 0x220, 5, 1, 5},
        {"4.05@220,i5,d1,h5", true, 4, 5, 0x220, 5, 1, 5},
        {"3.02@240,i7,d3", true, 3, 2, 0x240, 7, 3, NoDmaChannel},
        {"2.1", true, 2, 1, 0x220, 5, 1, NoDmaChannel},
        {"4.13@0x280,i10,d0,h7", true, 4, 13, 0x280, 10, 0, 7},
        {"SB16,H-", true, 4, 5, 0x220, 5, 1, NoDmaChannel},
        {"sb16,hnone,i2", true, 4, 5, 0x220, 2, 1, NoDmaChannel},
        {"sbpro@260", true, 3, 2, 0x260, 5, 1, NoDmaChannel},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.Text);
        MachineConfig config;
        std::string error;
        ASSERT_TRUE(ParseCardOption(c.Text, config, error)) << error;
        EXPECT_EQ(config.CardPresent, c.Present);
        EXPECT_EQ(config.DspMajor, c.Major);
        EXPECT_EQ(config.DspMinor, c.Minor);
        EXPECT_EQ(config.CardPort, c.Port);
        EXPECT_EQ(config.CardIrq, c.Irq);
        EXPECT_EQ(config.CardDma8, c.Dma8);
        EXPECT_EQ(config.CardDma16, c.Dma16);
    }
}

TEST(CardOptionTest, RejectsWhatNoCardCanBeAndChangesNothing) {
    // Covers unknown names, versions out of range or with three minor digits, ports not offered
    // (225, 1F0, 400), IRQs 4 and 11, DMA 2 and 5, h4, a 16-bit channel on a 3.02, an unknown key
    // and empty items.
    const std::vector<const char*> bad = {
        "",         "sb32",     "5.00",     "0.99",     "4.123",   "4.",       "4.05@",
        "4.05@22g", "4.05@225", "4.05@1F0", "4.05@400", "4.05,i4", "4.05,i11", "4.05,d2",
        "4.05,d5",  "4.05,h4",  "3.02,h5",  "4.05,x1",  "4.05,",   "4.05,i",   "sb16@220,,i5",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        MachineConfig config;
        // The port is preset and must survive a failed parse, and CardPresent must keep its
        // default, so a rejected option leaves the config as it was.
        config.CardPort = 0x240;
        std::string error;
        EXPECT_FALSE(ParseCardOption(text, config, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(config.CardPort, 0x240);
        EXPECT_TRUE(config.CardPresent);
    }
}

TEST(CardOptionTest, FormatReadsBackToTheSameCard) {
    // Each text is parsed, formatted, parsed again and formatted, and both formats must agree; the
    // presence and 16-bit channel are compared directly as well.
    for (const char* text : {"none", "sb", "sbpro@240,i7,d3", "4.13@280,i10,d0,h7", "sb16,h-"}) {
        SCOPED_TRACE(text);
        MachineConfig config;
        std::string error;
        ASSERT_TRUE(ParseCardOption(text, config, error));
        MachineConfig again;
        ASSERT_TRUE(ParseCardOption(FormatCardOption(config), again, error)) << error;
        EXPECT_EQ(FormatCardOption(again), FormatCardOption(config));
        EXPECT_EQ(again.CardPresent, config.CardPresent);
        EXPECT_EQ(again.CardDma16, config.CardDma16);
    }
    MachineConfig defaults;
    // The default card formats with the port in hex without 0x and every item spelled out.
    EXPECT_EQ(FormatCardOption(defaults), "4.05@220,i5,d1,h5");
}

} // namespace
