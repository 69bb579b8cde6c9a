// Interrupt controllers, vectors and the emulated CPU's interrupt flag: the detection's line
// probe, masking, end-of-interrupt, nesting, HLT and a machine thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/dos/bios_clock.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "support/machine_fixture.h"

using namespace machine_test;

namespace {

// --- The start-up probe for the card's interrupt line, as the detection runs it.

uint8_t IrqCode = 0;
uint16_t StatusPort = 0x22E;
int ProbeCalls = 0;
double ProbeInterruptAt = 0;

template <uint8_t Code> void ProbeHandler() {
    ProbeInterruptAt = MachineMicroseconds();
    ++ProbeCalls;
    IrqCode = Code;
    if (Code == 0x6A) {
        PortOut(0xA0, 0x20);
    }
    PortOut(0x20, 0x20);
    PortIn(StatusPort);
}

constexpr std::array<uint8_t, 5> ProbeVectors = {0x0A, 0x0B, 0x0D, 0x0F, 0x72};
constexpr std::array<InterruptHandler, 5> ProbeHandlers = {
    ProbeHandler<2>, ProbeHandler<3>, ProbeHandler<5>, ProbeHandler<7>, ProbeHandler<0x6A>};

// Returns the time from the silence command to the interrupt, in microseconds.
double ProbeInterruptLine(uint16_t base) {
    StatusPort = base + 0xE;
    const uint8_t mask1 = PortIn(0x21), mask2 = PortIn(0xA1);
    std::array<InterruptHandler, 5> saved{};
    for (size_t i = 0; i < ProbeVectors.size(); ++i) {
        saved[i] = GetInterruptVector(ProbeVectors[i]);
        SetInterruptVector(ProbeVectors[i], ProbeHandlers[i]);
    }
    IrqCode = 0;
    ProbeCalls = 0;
    EXPECT_TRUE(DspCommand(base, {0x40, 0xCE}));
    DisableInterrupts();
    PortOut(0x21, PortIn(0x21) & 0x53);
    PortOut(0xA1, PortIn(0xA1) & 0xFB);
    EnableInterrupts();
    EXPECT_TRUE(DspCommand(base, {0x80, 0x00, 0x00}));
    const double commandAt = MachineMicroseconds();
    for (int i = 0; i < 10 && IrqCode == 0; ++i) {
        HaltUntilInterrupt();
    }
    for (size_t i = 0; i < ProbeVectors.size(); ++i) {
        SetInterruptVector(ProbeVectors[i], saved[i]);
    }
    PortOut(0x21, mask1);
    PortOut(0xA1, mask2);
    return ProbeInterruptAt - commandAt;
}

uint8_t InServiceOf(uint16_t commandPort) {
    PortOut(commandPort, 0x0B); // OCW3: read the in-service register
    const uint8_t isr = PortIn(commandPort);
    PortOut(commandPort, 0x0A);
    return isr;
}

// --- Handlers that write down what happens.

std::vector<int> Events;

template <int Line, bool SendsEndOfInterrupt> void RecordingHandler() {
    Events.push_back(Line);
    if (SendsEndOfInterrupt) {
        if (Line >= 8) {
            PortOut(0xA0, 0x20);
        }
        PortOut(0x20, 0x20);
    }
}

// A handler on line 10 that forgets the second controller.
void MasterOnlyHandler10() {
    Events.push_back(10);
    PortOut(0x20, 0x20);
}

int Depth = 0;

// Like the block end: end-of-interrupt, then interrupts enabled while it works.
void BlockEndLikeHandler() {
    ++Depth;
    Events.push_back(Depth);
    PortOut(0x20, 0x20);
    EnableInterrupts();
    Events.push_back(-Depth);
    --Depth;
}

bool InSlowHandler = false;
int TimerCalls = 0, NestedTimerCalls = 0;

void CountingTimerHandler() {
    ++TimerCalls;
    if (InSlowHandler) {
        ++NestedTimerCalls;
    }
    PortOut(0x20, 0x20);
}

// Works for about 100 us of port accesses with interrupts enabled.
void SlowHandler() {
    InSlowHandler = true;
    PortOut(0x20, 0x20);
    EnableInterrupts();
    for (int i = 0; i < 100; ++i) {
        PortIn(0x61);
    }
    InSlowHandler = false;
}

void Unmask(uint8_t line) {
    if (line < 8) {
        PortOut(0x21, PortIn(0x21) & ~(1 << line));
    } else {
        PortOut(0xA1, PortIn(0xA1) & ~(1 << (line - 8)));
    }
}

class MachineInterruptTest : public MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        Events.clear();
        Depth = 0;
        TimerCalls = NestedTimerCalls = 0;
    }
};

struct LineCase {
    uint8_t Line;
    uint8_t Code;
    double Delay; // from the silence command to the handler, in microseconds
};

TEST_F(MachineInterruptTest, LineProbeFindsTheCardOnEachSupportedLine) {
    // One sample of silence at 20000 Hz: 50 us. Line 2 goes through the BIOS's redirection,
    // whose end-of-interrupt to the second controller comes first.
    constexpr std::array<LineCase, 5> cases = {
        {{2, 2, 51.0}, {3, 3, 50.0}, {5, 5, 50.0}, {7, 7, 50.0}, {10, 0x6A, 50.0}}};
    for (const LineCase& c : cases) {
        SCOPED_TRACE(int{c.Line});
        Configure(CardConfig(4, 5, 0x240, c.Line, 1, 5));
        ASSERT_TRUE(DspReset(0x240));
        const uint8_t mask1 = PortIn(0x21), mask2 = PortIn(0xA1);
        const double delay = ProbeInterruptLine(0x240);
        EXPECT_EQ(IrqCode, c.Code);
        EXPECT_EQ(ProbeCalls, 1);
        EXPECT_NEAR(delay, c.Delay, 0.01);
        EXPECT_EQ(InServiceOf(0x20), 0);
        EXPECT_EQ(InServiceOf(0xA0), 0);
        EXPECT_EQ(PortIn(0x21), mask1);
        EXPECT_EQ(PortIn(0xA1), mask2);
    }
}

TEST_F(MachineInterruptTest, MaskedRequestWaitsUntilTheLineIsUnmasked) {
    SetInterruptVector(0x0D, RecordingHandler<5, true>);
    InjectInterrupt(5); // line 5 is masked at power-on
    AdvanceMachine(1000);
    EXPECT_TRUE(Events.empty());
    Unmask(5); // served right after the port access that opens the line
    EXPECT_EQ(Events, std::vector<int>{5});
}

TEST_F(MachineInterruptTest, LineInServiceHoldsBackItselfAndLowerLinesUntilItsEnd) {
    SetInterruptVector(0x0B, RecordingHandler<3, true>);
    SetInterruptVector(0x0D, RecordingHandler<5, false>);
    SetInterruptVector(0x0F, RecordingHandler<7, true>);
    for (const uint8_t line : {3, 5, 7}) {
        Unmask(line);
    }
    InjectInterrupt(5);
    InjectInterrupt(5);
    InjectInterrupt(7);
    EXPECT_EQ(Events, std::vector<int>{5});
    InjectInterrupt(3); // higher priority: gets through
    EXPECT_EQ(Events, (std::vector<int>{5, 3}));
    PortOut(0x20, 0x20); // ends line 5: the waiting 5 runs and again sends none
    EXPECT_EQ(Events, (std::vector<int>{5, 3, 5}));
    PortOut(0x20, 0x20);
    EXPECT_EQ(Events, (std::vector<int>{5, 3, 5, 7}));
}

TEST_F(MachineInterruptTest, SecondControllerNeedsItsOwnEndOfInterrupt) {
    SetInterruptVector(0x72, MasterOnlyHandler10);
    Unmask(10);
    InjectInterrupt(10);
    InjectInterrupt(10);
    EXPECT_EQ(Events, std::vector<int>{10});
    EXPECT_EQ(InServiceOf(0xA0), 0x04);
    PortOut(0xA0, 0x20);
    EXPECT_EQ(Events, (std::vector<int>{10, 10}));

    SetInterruptVector(0x72, RecordingHandler<10, true>);
    PortOut(0xA0, 0x20);
    InjectInterrupt(10);
    InjectInterrupt(10);
    EXPECT_EQ(Events, (std::vector<int>{10, 10, 10, 10}));
    EXPECT_EQ(InServiceOf(0xA0), 0);
    EXPECT_EQ(InServiceOf(0x20), 0);
}

TEST_F(MachineInterruptTest, CardOnLine2ArrivesThroughTheBiosRedirection) {
    Configure(CardConfig(4, 5, 0x220, 2, 1, 5));
    StatusPort = 0x22E;
    SetInterruptVector(0x0A, ProbeHandler<2>);
    ProbeCalls = 0;
    ASSERT_TRUE(DspReset(0x220));
    ASSERT_TRUE(DspWrite(0x220, 0xF2)); // the DSP raises its interrupt on request
    EXPECT_EQ(ProbeCalls, 1);
    EXPECT_EQ(InServiceOf(0x20), 0);
    EXPECT_EQ(InServiceOf(0xA0), 0);
}

TEST_F(MachineInterruptTest, InjectedInterruptNestsInAHandlerThatEnablesInterrupts) {
    SetInterruptVector(0x0D, BlockEndLikeHandler);
    Unmask(5);
    InjectInterruptOnNextEnable(5);
    InjectInterrupt(5);
    EXPECT_EQ(Events, (std::vector<int>{1, 2, -2, -1}));
    Events.clear();
    InjectInterrupt(5); // the injection was used up
    EXPECT_EQ(Events, (std::vector<int>{1, -1}));
}

TEST_F(MachineInterruptTest, DeviceInterruptsWaitUntilTheRunningHandlerReturns) {
    SetInterruptVector(0x08, CountingTimerHandler);
    SetInterruptVector(0x0D, SlowHandler);
    Unmask(5);
    DisableInterrupts();
    PortOut(0x43, 0x36);
    PortOut(0x40, 27); // a timer interrupt every 22.6 us
    PortOut(0x40, 0);
    EnableInterrupts();
    InjectInterrupt(5);
    EXPECT_EQ(NestedTimerCalls, 0);
    EXPECT_EQ(TimerCalls, 1) << "the requests made meanwhile are served once, afterwards";
}

TEST_F(MachineInterruptTest, DisabledInterruptsHoldTheTimerOff) {
    const uint32_t before = BiosTickCount();
    DisableInterrupts();
    AdvanceMachine(500000); // nine ticks' worth
    EXPECT_EQ(BiosTickCount(), before);
    EnableInterrupts();
    EXPECT_EQ(BiosTickCount(), before + 1) << "one request is remembered";
    AdvanceMachine(60000);
    EXPECT_EQ(BiosTickCount(), before + 2);
}

TEST_F(MachineInterruptTest, HaltReturnsAfterTheNextInterruptOrTwoTicks) {
    const uint32_t before = BiosTickCount();
    HaltUntilInterrupt();
    // The first timer interrupt comes 65536 timer clocks after power-on.
    EXPECT_NEAR(MachineMicroseconds(), 54925.4, 2.0);
    EXPECT_EQ(BiosTickCount(), before + 1);

    DisableInterrupts();
    const double haltedAt = MachineMicroseconds();
    HaltUntilInterrupt();
    EXPECT_NEAR(MachineMicroseconds() - haltedAt, 2 * 54925.4, 2.0);
    EXPECT_EQ(BiosTickCount(), before + 1);
    EnableInterrupts();
    EXPECT_EQ(BiosTickCount(), before + 2);
}

TEST_F(MachineInterruptTest, VectorsStartWithTheBiosHandlersAndNullEndsTheInterrupt) {
    EXPECT_NE(GetInterruptVector(0x08), nullptr);
    EXPECT_NE(GetInterruptVector(0x71), nullptr);
    EXPECT_NE(GetInterruptVector(0x0D), nullptr);
    EXPECT_EQ(GetInterruptVector(0x81), nullptr);
    SetInterruptVector(0x81, BlockEndLikeHandler);
    EXPECT_EQ(GetInterruptVector(0x81), BlockEndLikeHandler);

    SetInterruptVector(0x0D, nullptr);
    Unmask(5);
    InjectInterrupt(5);
    EXPECT_EQ(InServiceOf(0x20), 0);

    ResetMachine();
    EXPECT_EQ(GetInterruptVector(0x81), nullptr);
    EXPECT_NE(GetInterruptVector(0x0D), nullptr);
}

TEST_F(MachineInterruptTest, MachineThreadServesWhileTheForegroundHalts) {
    SetMachineThreadDriven(true);
    std::atomic<bool> stop{false};
    std::thread runner([&stop] {
        while (!stop.load()) {
            AdvanceMachine(1000);
        }
    });
    const uint32_t before = BiosTickCount();
    for (int i = 0; i < 100 && BiosTickCount() == before; ++i) {
        HaltUntilInterrupt();
    }
    const uint32_t after = BiosTickCount();
    // Foreground port work while the thread runs: the CPU lock keeps the two apart.
    for (int i = 0; i < 100; ++i) {
        DisableInterrupts();
        PortOut(0x43, 0x00);
        PortIn(0x40);
        PortIn(0x40);
        EnableInterrupts();
    }
    stop.store(true);
    runner.join();
    SetMachineThreadDriven(false);
    EXPECT_NE(after, before);
}

// A wake-up lost between a wait's start and the interrupt it waits for leaves the foreground
// asleep for its whole bound although the other thread keeps serving interrupts. Thousands of
// waits against a thread that serves without pause make that race likely; none may sleep
// anywhere near its bound.
TEST_F(MachineInterruptTest, EveryIdleWaitIsWokenByTheNextServedInterrupt) {
    PortOut(0x43, 0x36); // timer channel 0 at about 20 kHz
    PortOut(0x40, 60);
    PortOut(0x40, 0);
    SetMachineThreadDriven(true);
    std::atomic<bool> stop{false};
    std::thread runner([&stop] {
        while (!stop.load()) {
            AdvanceMachine(10);
        }
    });
    using Clock = std::chrono::steady_clock;
    Clock::duration longest{};
    for (int wait = 0; wait < 60000; ++wait) {
        const Clock::time_point start = Clock::now();
        IdleUntilInterrupt(5'000'000);
        longest = std::max(longest, Clock::now() - start);
    }
    stop.store(true);
    runner.join();
    SetMachineThreadDriven(false);
    EXPECT_LT(longest, std::chrono::seconds(1)) << "a wake-up was lost";
}

} // namespace
