#pragma once
// A test fixture that powers the emulated machine on with a fixed clock and shuts it down
// afterwards, so no test sees another's state.

#include <gtest/gtest.h>

#include "platform/machine/machine_control.h"
#include "support/machine_driver.h"

namespace machine_test {

// Friday 2024-03-15 13:45:30 on the emulated clock.
constexpr int64_t TestClockStart = 1710510330;

inline MachineConfig TestConfig() {
    MachineConfig config;
    config.ClockStartSeconds = TestClockStart;
    return config;
}

inline MachineConfig CardConfig(uint8_t major, uint8_t minor, uint16_t port = 0x220,
                                uint8_t irq = 5, uint8_t dma8 = 1, uint8_t dma16 = NoDmaChannel) {
    MachineConfig config = TestConfig();
    config.DspMajor = major;
    config.DspMinor = minor;
    config.CardPort = port;
    config.CardIrq = irq;
    config.CardDma8 = dma8;
    config.CardDma16 = dma16;
    return config;
}

class MachineFixture : public ::testing::Test {
protected:
    void SetUp() override { Configure(TestConfig()); }
    void TearDown() override {
        SetDspInputSource(nullptr);
        ShutdownMachine();
    }
    // Powers on afresh with another configuration; the record starts empty.
    void Configure(const MachineConfig& config) {
        ASSERT_TRUE(ConfigureMachine(config));
        TakeTaps();
    }
};

} // namespace machine_test
