// The display adapter's input status register on the 60 Hz clock: vertical blanking first in
// every refresh, then visible lines that each end in a horizontal blanking.

#include "platform/host/display.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    uint64_t Nanoseconds;
    uint8_t Status;
};

TEST(InputStatusTest, BlankingAndRetraceBitsFollowTheBeam) {
    // 16,666,666 ns a refresh, 31,746 ns a line, the first 25,396 ns of a visible line shown.
    constexpr StatusCase Cases[] = {
        {0, 0x09},
        {44 * 31746 + 31745, 0x09}, // the last blanking line
        {45 * 31746, 0x00},         // the first visible line starts
        {45 * 31746 + 25395, 0x00},
        {45 * 31746 + 25396, 0x01}, // its horizontal blanking
        {46 * 31746 - 1, 0x01},
        {46 * 31746, 0x00},
        {524 * 31746 + 25396, 0x01},
        {16'666'666, 0x09}, // the next refresh
        {16'666'666 + 45 * 31746 + 10, 0x00},
    };
    for (const StatusCase& c : Cases)
        EXPECT_EQ(InputStatusAt(c.Nanoseconds), c.Status) << c.Nanoseconds;
}

} // namespace
