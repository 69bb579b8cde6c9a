// The OPL2's phase generator advances once per chip sample (72 clocks of 3.579545 MHz) by
// (frequency number << block) x multiple / 2 in a 20-bit phase, the top 10 bits of which index
// the sine; key-on starts the phase at 0. The timers are not emulated: the status register
// reads 0x06 (no timer flags, the OPL2's fixed low bits).

#include "platform/machine/devices/opl2.h"

#include <array>

#include "platform/machine/private/machine_state.h"
#include "platform/machine/private/tap_record.h"

namespace machine::opl2 {

namespace {

// Twice the frequency multiple of each MULT setting (0 means one half).
constexpr std::array<uint32_t, 16> MultipleTimes2 = {1,  2,  4,  6,  8,  10, 12, 14,
                                                     16, 18, 20, 20, 24, 24, 30, 30};
constexpr uint32_t PhaseMask = (1u << 20) - 1;
constexpr uint8_t IdleStatus = 0x06;

std::array<uint8_t, 256> Registers;
uint8_t Address = 0;
// Channel 0's first operator.
uint32_t Phase = 0;
uint32_t Step = 0;
uint64_t PhaseSample = 0; // chip sample at which Phase was taken
bool KeyOn = false;

__extension__ using Wide = unsigned __int128;

uint64_t ChipSampleAt(uint64_t t) {
    return static_cast<uint64_t>(Wide{t} * FmClockHz / (uint64_t{FmClocksPerSample} * NsPerSecond));
}

void UpdateChannel0() {
    const uint64_t sample = ChipSampleAt(Now);
    Phase = static_cast<uint32_t>((Phase + Step * (sample - PhaseSample)) & PhaseMask);
    PhaseSample = sample;
    const bool keyOn = (Registers[0xB0] & 0x20) != 0;
    if (keyOn && !KeyOn) {
        Phase = 0;
    }
    KeyOn = keyOn;
    const uint32_t number = Registers[0xA0] | ((Registers[0xB0] & 3u) << 8);
    const uint32_t block = (Registers[0xB0] >> 2) & 7;
    Step = ((number << block) * MultipleTimes2[Registers[0x20] & 0x0F]) / 2;
    RecordTap(TapSource::FmFrequency, 0, 0, static_cast<int32_t>(Phase),
              static_cast<int32_t>(Step));
}

} // namespace

void PowerOn() {
    Registers.fill(0);
    Address = 0;
    Phase = 0;
    Step = 0;
    PhaseSample = 0;
    KeyOn = false;
}

bool Claims(uint16_t port) {
    return Config.FmPresent && (port == 0x388 || port == 0x389);
}

void Write(uint16_t port, uint8_t value) {
    if (port == 0x388) {
        Address = value;
        return;
    }
    Registers[Address] = value;
    if (Address >= 0x40 && Address <= 0x55) {
        RecordTap(TapSource::FmLevel, 0, static_cast<uint8_t>(Address - 0x40), value & 0x3F, value);
    }
    if (Address == 0x20 || Address == 0xA0 || Address == 0xB0) {
        UpdateChannel0();
    }
}

uint8_t Read(uint16_t port) {
    return port == 0x388 ? IdleStatus : 0xFF;
}

} // namespace machine::opl2
