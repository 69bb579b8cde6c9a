// Configuring, powering on and resetting the emulated machine.

#include "platform/machine/machine_control.h"

#include <atomic>
#include <mutex>

#include "platform/machine/devices/bios.h"
#include "platform/machine/private/bus.h"
#include "platform/machine/private/cpu.h"
#include "platform/machine/private/device_table.h"
#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine {

// The configuration in use; PowerOn stores it, ShutdownMachine puts back the defaults, and
// Generation and CardPicLine read it.
MachineConfig Config;

namespace {

// Powered lets EnsurePowered power on once, while Active is set only by ConfigureMachine, so a
// machine powered on by EnsurePowered alone still reports MachineActive false.
bool Powered = false;
std::atomic<bool> Active{false};

// Every device to its power-on state, in the table's order, in which each finds what it
// builds on.
void PowerOn(const MachineConfig& config) {
    Config = config;
    Now = 0;
    // The record is emptied before the reset event goes in, so a reader finds MachineReset as its
    // first event.
    ClearTaps();
    RecordTap(TapSource::MachineReset, 0, 0, 0, 0);
    // The vectors and any armed injection are cleared before the devices power on, so whatever a
    // device's PowerOn puts in the vector table stays.
    ResetCpu();
    for (const EmulatedDevice& device : EmulatedDevices) {
        device.PowerOn();
    }
    Powered = true;
}

// A linear search of the list; an empty list gives false.
bool OneOf(uint8_t value, std::initializer_list<uint8_t> allowed) {
    for (const uint8_t a : allowed) {
        if (value == a) {
            return true;
        }
    }
    return false;
}

} // namespace

CardGeneration Generation() {
    return GenerationOf(Config);
}

uint8_t CardPicLine() {
    return Config.CardIrq == 2 ? 9 : Config.CardIrq;
}

void EnsurePowered() {
    if (!Powered) {
        // A port or vector access before any ConfigureMachine powers on with the default
        // configuration, without switching the BIOS to emulated ticks.
        PowerOn(MachineConfig{});
    }
}

} // namespace machine

using namespace machine;

CardGeneration GenerationOf(const MachineConfig& config) {
    if (!config.CardPresent) {
        return CardGeneration::None;
    }
    // GenerationOf does not validate, so any DspMajor other than 1, 2 or 3 counts as an SB 16.
    switch (config.DspMajor) {
    case 1:
        return CardGeneration::Sb1;
    case 2:
        return CardGeneration::Sb2;
    case 3:
        return CardGeneration::SbPro;
    default:
        return CardGeneration::Sb16;
    }
}

bool ValidateMachineConfig(const MachineConfig& config, std::string& error) {
    if (!config.CardPresent) {
        return true;
    }
    if (config.DspMajor < 1 || config.DspMajor > 4 || config.DspMinor > 99) {
        error = "DSP version must be 1.00 to 4.99";
        return false;
    }
    // The base must end in hex 0: 0x240 passes, 0x225 fails.
    if (config.CardPort < 0x200 || config.CardPort > 0x3F0 || (config.CardPort & 0xF) != 0) {
        error = "card port must be 200 to 3F0 in steps of 10 (hexadecimal)";
        return false;
    }
    if (!OneOf(config.CardIrq, {2, 3, 5, 7, 10})) {
        error = "interrupt line must be 2, 3, 5, 7 or 10";
        return false;
    }
    if (!OneOf(config.CardDma8, {0, 1, 3})) {
        error = "8-bit DMA channel must be 0, 1 or 3";
        return false;
    }
    // NoDmaChannel skips both checks, so a 4.x card may also go without a 16-bit channel.
    if (config.CardDma16 != NoDmaChannel) {
        if (config.DspMajor != 4) {
            error = "only a 4.x card has a 16-bit DMA channel";
            return false;
        }
        if (!OneOf(config.CardDma16, {5, 6, 7})) {
            error = "16-bit DMA channel must be 5, 6 or 7";
            return false;
        }
    }
    return true;
}

bool ConfigureMachine(const MachineConfig& config) {
    std::string error;
    if (!ValidateMachineConfig(config, error)) {
        return false;
    }
    // The lock is recursive, so ResetMachine, which already holds it, can call in here.
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    PowerOn(config);
    Active.store(true);
    bios::UseEmulatedTicks(true);
    return true;
}

void ResetMachine() {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    // The stored configuration was validated when set, or is the default, so this ConfigureMachine
    // succeeds.
    const MachineConfig config = Config;
    ConfigureMachine(config);
}

void ShutdownMachine() {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    Active.store(false);
    bios::UseEmulatedTicks(false);
    UnmapAllMemory();
    Config = MachineConfig{};
    Powered = false; // the next use powers on afresh
}

bool MachineActive() {
    return Active.load();
}

const MachineConfig& CurrentMachineConfig() {
    return Config;
}

uint64_t MachineTime() {
    // Taken under the lock so that Now is not read while another thread moves it on.
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    return Now;
}

void SetDspInputSource(DspInputSource source) {
    const std::lock_guard<std::recursive_mutex> hold(CpuLock());
    dsp::SetInputSource(source);
}
