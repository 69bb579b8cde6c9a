// The 8254 timer, the BIOS tick count its channel 0 drives, and the speaker's channel 2.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/dos/bios_clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "support/machine_fixture.h"

using namespace machine_test;

namespace {

int TimerInterrupts = 0;

void CountTimerInterrupt() {
    ++TimerInterrupts;
    PortOut(0x20, 0x20);
}

void SetChannel0Divisor(uint16_t divisor) {
    DisableInterrupts();
    PortOut(0x43, 0x36);
    PortOut(0x40, divisor & 0xFF);
    PortOut(0x40, divisor >> 8);
    EnableInterrupts();
}

uint16_t LatchChannel0() {
    PortOut(0x43, 0x00);
    const uint8_t low = PortIn(0x40);
    return static_cast<uint16_t>(low | (PortIn(0x40) << 8));
}

class EmulatedTimerTest : public MachineFixture {};

struct RateCase {
    uint16_t Divisor;
    int PerSecond;
};

TEST_F(EmulatedTimerTest, ChannelZeroInterruptsAtTheProgrammedRate) {
    constexpr std::array<RateCase, 5> cases = {{
        {0, 18}, // 65536: the standard 18.2 Hz
        {66, 18078},
        {596, 2001},
        {27, 44191},
        {1000, 1193},
    }};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.Divisor);
        Configure(TestConfig());
        SetInterruptVector(0x08, CountTimerInterrupt);
        SetChannel0Divisor(c.Divisor);
        TimerInterrupts = 0;
        AdvanceMachine(1'000'000);
        EXPECT_EQ(TimerInterrupts, c.PerSecond);
    }
}

// The FM set-up's wait: latch channel 0 until its count has gone down by 2386 from the first
// reading, with interrupts disabled. In mode 3 the count falls by two per clock, so that is
// 1193 clocks, one millisecond.
TEST_F(EmulatedTimerTest, LatchedCountFallsAsAForegroundLoopReadsIt) {
    SetChannel0Divisor(0);
    DisableInterrupts();
    const double start = MachineMicroseconds();
    const uint16_t first = LatchChannel0();
    uint16_t previous = first;
    int reads = 0;
    bool falling = true;
    while (static_cast<uint16_t>(first - previous) < 2386 && reads < 10000) {
        const uint16_t count = LatchChannel0();
        falling = falling && count < previous;
        previous = count;
        ++reads;
    }
    const double elapsed = MachineMicroseconds() - start;
    EnableInterrupts();
    EXPECT_TRUE(falling);
    EXPECT_LT(reads, 10000);
    // Each pass costs three bus cycles, so the loop overshoots by at most one pass.
    EXPECT_GE(elapsed, 1000.0);
    EXPECT_LE(elapsed, 1006.0);
}

TEST_F(EmulatedTimerTest, LatchHoldsTheCountOfItsMomentUntilRead) {
    SetChannel0Divisor(10000);
    PortOut(0x43, 0x00);
    AdvanceMachine(3000);
    const uint8_t low = PortIn(0x40);
    const uint16_t latched = static_cast<uint16_t>(low | (PortIn(0x40) << 8));
    const uint16_t later = LatchChannel0();
    // Latched one bus cycle (1 us, one clock) after the count was loaded: mode 3 counts in twos.
    // Read 3 ms later it still shows that moment; a new latch shows the count 3584 clocks on.
    EXPECT_EQ(latched, 9998);
    EXPECT_LT(later, latched);
    EXPECT_EQ(later % 2, 0) << "mode 3 counts in twos";
}

TEST_F(EmulatedTimerTest, BiosHandlerCountsTheTickCountFromTheClocksTimeOfDay) {
    // 13:45:30 is 49530 s after midnight: 49530 x 1193182 / 65536 ticks.
    EXPECT_EQ(BiosTickCount(), 901768u);
    AdvanceMachine(1'000'000);
    EXPECT_EQ(BiosTickCount(), 901768u + 18);

    MachineConfig late = TestConfig();
    late.ClockStartSeconds = 946684799; // 1999-12-31 23:59:59
    Configure(late);
    EXPECT_EQ(BiosTickCount(), 1573024u); // 16 ticks before the wrap at 0x1800B0
    AdvanceMachine(2'000'000);
    EXPECT_EQ(BiosTickCount(), 36u - 16u) << "wrapped at midnight";

    // Without a configured machine the count follows the host's clock: ten emulated seconds
    // take far less than a tick of real time.
    ShutdownMachine();
    const uint32_t host = BiosTickCount();
    AdvanceMachine(10'000'000);
    EXPECT_LT(BiosTickCount() - host, 10u);
    Configure(TestConfig());
}

TEST_F(EmulatedTimerTest, SpeakerPulseIsOneShotOfTheWrittenCount) {
    DisableInterrupts();
    PortOut(0x43, 0x90); // channel 2, low byte only, mode 0
    PortOut(0x61, PortIn(0x61) | 0x03);
    EnableInterrupts();
    PortOut(0x42, 64);
    EXPECT_EQ(PortIn(0x61) & 0x20, 0) << "output low while the pulse counts";
    AdvanceMachine(60); // 64 clocks are 53.6 us
    EXPECT_EQ(PortIn(0x61) & 0x20, 0x20);
    PortOut(0x42, 1);
    DisableInterrupts();
    PortOut(0x61, PortIn(0x61) & ~0x03);
    PortOut(0x43, 0xB6);
    EnableInterrupts();

    const std::vector<TapEvent> taps = TakeTaps();
    std::vector<std::pair<TapSource, int32_t>> seen;
    for (const TapEvent& e : taps) {
        if (e.Source == TapSource::SpeakerCount || e.Source == TapSource::SpeakerControl) {
            seen.emplace_back(e.Source, e.Value);
        }
    }
    const std::vector<std::pair<TapSource, int32_t>> expected = {
        {TapSource::SpeakerControl, 3},
        {TapSource::SpeakerCount, 64},
        {TapSource::SpeakerCount, 1},
        {TapSource::SpeakerControl, 0},
    };
    EXPECT_EQ(seen, expected);
}

} // namespace
