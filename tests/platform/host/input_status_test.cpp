// The display adapter's input status register on the 60 Hz clock: vertical blanking first in
// every refresh, then visible lines that each end in a horizontal blanking.

#include "platform/host/display.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase {
    uint64_t Microseconds;
    uint8_t Status;
};

TEST(InputStatusTest, BlankingAndRetraceBitsFollowTheBeam) {
    // 31,500 lines a second, 525 a refresh; the first 45 blank, then each line shows for
    // four fifths of its 31.746 us.
    constexpr StatusCase Cases[] = {
        {0, 0x09},     {1428, 0x09}, // line 44.98, the last blanking line
        {1429, 0x00},                // line 45.01, the first visible line
        {1453, 0x00},                // 0.77 of it
        {1454, 0x01},                // 0.80: its horizontal blanking
        {1460, 0x01},  {1461, 0x00}, // the next line
        {16666, 0x01},               // line 524.98, blanking at its end
        {16667, 0x09},               // the next refresh
    };
    for (const StatusCase& c : Cases) {
        EXPECT_EQ(InputStatusAt(c.Microseconds), c.Status) << c.Microseconds;
    }
}

} // namespace
