#include "engine/mix_rate.h"

#include <algorithm>
#include <array>

#include "engine/output_hardware.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/sound_blaster_config.h"
#include "platform/machine/machine.h"

namespace {

constexpr uint32_t DspClock = 1000000;      // the 8-bit time constant's clock, Hz
constexpr uint32_t DspClock16 = 256000000;  // the same, in 1/256 steps of the 16-bit one
constexpr uint32_t PeriodClock = 916363776; // 3579546 x 256: periods to 8.8 steps
constexpr uint16_t LowestLoweredRate = 1000;

// How a device turns a rate into hardware.
enum class RateRule : uint8_t {
    TimeConstant,         // Sound Blaster: 8-bit time constant
    TimeConstant16,       // Sound Blaster 2.0: high byte of a 16-bit constant
    TimeConstant16Stereo, // Sound Blaster Pro: the same for twice the rate
    TimeConstant16Dsp4,   // 16-bit DSP generation: as TimeConstant16, 200 avoided
    TimerDivisor,         // timer-driven devices
};

struct RateRow {
    RateRule Rule;
    uint16_t Lowest;
    uint16_t Highest;
};

constexpr RateRow Dsp16BitRow = {RateRule::TimeConstant16Dsp4, 5100, 46000};

// By PlayDevice, for a card without the 16-bit DSP. Devices 3 and 4 exist only with it.
constexpr std::array<RateRow, PlayDeviceCount> RateRows = {{
    {RateRule::TimeConstant, 4000, 22050},         // Sound Blaster
    {RateRule::TimeConstant16, 4000, 44100},       // Sound Blaster 2.0
    {RateRule::TimeConstant16Stereo, 4000, 22050}, // Sound Blaster Pro
    Dsp16BitRow,                                   // SB 16 ASP Mono
    Dsp16BitRow,                                   // SB 16 ASP Stereo
    {RateRule::TimerDivisor, 2000, 44100},         // DAC on LPT
    {RateRule::TimerDivisor, 2000, 44100},         // Stereo DAC on LPT
    {RateRule::TimerDivisor, 2000, 44100},         // Stereo-In-One
    {RateRule::TimerDivisor, 2000, 19000},         // PC Speaker
    {RateRule::TimerDivisor, 2000, 44100},         // Adlib
    {RateRule::TimerDivisor, 2000, 22050},         // SB + DAC on LPT
}};

uint8_t SelectedDevice() {
    const uint8_t device = Player.Device.load();
    return device < PlayDeviceCount ? device : PlayDeviceCount - 1;
}

const RateRow& RateRowFor(uint8_t device) {
    if (device >= DeviceSoundBlaster2 && device <= DeviceSb16Stereo && SbConfig.Dsp16Bit) {
        return Dsp16BitRow;
    }
    return RateRows[device];
}

// The rate a time constant makes.
uint32_t TimeConstantRate(uint16_t timeConstant) {
    return DspClock / (256 - timeConstant);
}

// Converts a clamped rate with the device's rule, stores the hardware value in the player
// and returns the rate the hardware really makes.
uint32_t ConvertRate(RateRule rule, uint32_t rate) {
    switch (rule) {
    case RateRule::TimeConstant:
        Player.TimeConstant = uint16_t(256 - DspClock / rate);
        return TimeConstantRate(Player.TimeConstant);
    case RateRule::TimeConstant16:
    case RateRule::TimeConstant16Dsp4:
        Player.TimeConstant16 = uint16_t(65536 - DspClock16 / rate);
        Player.TimeConstant = Player.TimeConstant16 >> 8;
        // Quirk: the 16-bit generation is given 201 where the constant comes out as 200.
        if (rule == RateRule::TimeConstant16Dsp4 && Player.TimeConstant == 200) {
            Player.TimeConstant = 201;
        }
        return TimeConstantRate(Player.TimeConstant);
    case RateRule::TimeConstant16Stereo:
        // The DSP alternates the two channels, so it runs at twice the frame rate.
        Player.TimeConstant16Pro = uint16_t(65536 - DspClock16 / (2 * rate));
        Player.TimeConstant = Player.TimeConstant16Pro >> 8;
        return TimeConstantRate(Player.TimeConstant) / 2;
    case RateRule::TimerDivisor:
        Player.TimerDivisor = uint16_t(TimerClockHz / rate);
        return TimerClockHz / Player.TimerDivisor;
    }
    return rate;
}

void RecomputeVoiceSteps() {
    for (Voice& voice : Voices) {
        if (voice.Period != 0) {
            voice.Step = PeriodToStep(voice.Period);
        }
    }
}

} // namespace

void SetMixRate(uint16_t requested) {
    const uint8_t device = SelectedDevice();
    const RateRow& row = RateRowFor(device);
    const uint16_t previousTimeConstant = Player.TimeConstant;

    const uint32_t rate = std::clamp(requested, row.Lowest, row.Highest);
    const uint32_t actual = ConvertRate(row.Rule, rate);

    Player.MixRate = uint16_t(actual);
    Player.StepConstant = PeriodClock / actual;
    Player.BlockLength = uint16_t(std::min<uint32_t>(actual / TicksPerSecond, MaxBlockLength));
    Player.SamplesLeft = Player.BlockLength;
    SoundBlock.Display = ComputeDisplayStepping(Player.BlockLength);
    SoundBlock.Half2 = uint16_t(SoundBlock.Half1 + Player.BlockLength * FrameBytes(device));
    if (Player.TimeConstant != previousTimeConstant) {
        Player.DspReprogram = 1;
    }
    if (Player.RateLive && device >= DeviceLptDac) {
        Hardware().SetTimerDivisor(Player.TimerDivisor);
    }
    RecomputeVoiceSteps();
}

uint16_t LowerMixRate() {
    const uint8_t device = SelectedDevice();
    uint32_t rate = 0;
    switch (RateRowFor(device).Rule) {
    case RateRule::TimeConstant:
        rate = DspClock / (257 - Player.TimeConstant);
        break;
    case RateRule::TimeConstant16:
    case RateRule::TimeConstant16Dsp4:
        rate = DspClock16 / (65537 - Player.TimeConstant16);
        break;
    case RateRule::TimeConstant16Stereo:
        rate = DspClock16 / (2 * (65537 - uint32_t{Player.TimeConstant16Pro}));
        break;
    case RateRule::TimerDivisor: {
        const uint32_t current = std::max<uint16_t>(Player.MixRate.load(), 1);
        rate = TimerClockHz / (TimerClockHz / current + 1);
        break;
    }
    }
    return uint16_t(std::clamp<uint32_t>(rate, LowestLoweredRate, UINT16_MAX));
}

void ApplyMixRate(uint16_t rate) {
    Player.MixRate = rate;
    if (!Player.Playing) {
        return;
    }
    Hardware().HoldCpu();
    SetMixRate(rate);
    Hardware().ReleaseCpu();
}

void RaiseMixRateKey() {
    uint16_t rate = Player.MixRate;
    if (rate > 46000) {
        return;
    }
    rate += 1000;
    if (rate > 31000) {
        rate += 1000; // 2000 Hz steps above 31000 Hz
    }
    ApplyMixRate(rate);
}

void LowerMixRateKey() {
    uint16_t rate = Player.MixRate;
    if (rate <= 2000) {
        return;
    }
    rate -= 1000;
    // Quirk: going down, only the timer-driven devices take 2000 Hz steps in the upper range.
    if (rate > 34000 && Player.DmaDriven == 0) {
        rate -= 1000;
    }
    ApplyMixRate(rate);
}
