#include "platform/host/text_parsing.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
    const char* Text;
    int Base;
    int64_t Lowest, Highest;
    bool Accepted;
    int64_t Value;
};

TEST(TextParsingTest, WholeNumbersAreReadWithNothingAroundThem) {
    constexpr NumberCase Cases[] = {
        {"18000", 10, 1, 65535, true, 18000},
        {"65536", 10, 1, 65535, false, 0}, // above the range
        {"0", 10, 1, 65535, false, 0},     // below it
        {"-5", 10, -100, 100, true, -5},   // a sign where negatives are allowed
        {"-0", 10, 0, 100, false, 0},      // and not where they are not
        {"+5", 10, 0, 100, false, 0},
        {" 5", 10, 0, 100, false, 0},
        {"5 ", 10, 0, 100, false, 0},
        {"12ab", 10, 0, 100000, false, 0},
        {"", 10, 0, 100, false, 0},
        {"2aF", 16, 0, 0xFFFF, true, 0x2AF}, // hexadecimal digits in either case
        {"0x220", 16, 0, 0xFFFF, false, 0},
        {"99999999999999999999", 10, 0, INT64_MAX, false, 0}, // too long for any range
    };
    for (const NumberCase& c : Cases) {
        int64_t value = 7;
        EXPECT_EQ(ParseWholeNumber(c.Text, c.Base, c.Lowest, c.Highest, value), c.Accepted)
            << c.Text;
        EXPECT_EQ(value, c.Accepted ? c.Value : 7) << c.Text;
    }
}

TEST(TextParsingTest, CaseFoldingTouchesOnlyAsciiLetters) {
    EXPECT_EQ(AsciiLower("SB16-Stereo"), "sb16-stereo");
    EXPECT_EQ(AsciiLower("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89"); // UTF-8 bytes stay
    EXPECT_TRUE(SameIgnoringCase("PC Speaker", "pc speaker"));
    EXPECT_FALSE(SameIgnoringCase("speaker", "speakers"));
    EXPECT_FALSE(SameIgnoringCase("\xC3\x89", "\xC3\xA9")); // not folded beyond ASCII
}

} // namespace
