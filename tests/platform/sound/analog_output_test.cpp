// The analog stage: what each device sounds like, rebuilt from recorded events fed by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sound/analog_output.h"

namespace {

constexpr uint64_t Ms = 1'000'000; // ns
constexpr uint8_t Left = 0, Right = 1, Both = 2;

TapEvent Event(uint64_t ns, TapSource source, uint8_t unit, uint8_t channel, int32_t value,
               int32_t extra = 0) {
    return TapEvent{ns, source, unit, channel, value, extra};
}

TapEvent Mixer(uint64_t ns, uint8_t reg, uint8_t readBack) {
    return Event(ns, TapSource::MixerWrite, 0, reg, readBack, readBack);
}

MachineConfig ConfigWith(CardGeneration card) {
    MachineConfig config;
    config.CardPresent = card != CardGeneration::None;
    config.DspMajor = card == CardGeneration::Sb1     ? 1
                      : card == CardGeneration::Sb2   ? 2
                      : card == CardGeneration::SbPro ? 3
                                                      : 4;
    config.CardDma16 = config.DspMajor == 4 ? 5 : NoDmaChannel;
    return config;
}

// Interleaved frames split by side.
struct Sides {
    std::vector<float> L, R;
};

class AnalogOutputTest : public ::testing::Test {
protected:
    // Powers on with both printer ports' pins at 0 (they start at the middle, 0x80), so that
    // the DACs there add nothing to what a test listens to, settled there.
    void Power(CardGeneration card) {
        ResetAnalogOutput(analog, ConfigWith(card));
        Feed({Event(0, TapSource::LptData, 0, 0, 0), Event(0, TapSource::LptData, 1, 0, 0)});
        SkipAnalogOutput(analog, 0);
    }
    void Feed(const std::vector<TapEvent>& events) { QueueAnalogEvents(analog, events); }
    Sides Render(uint64_t untilNs) {
        std::vector<float> frames;
        RenderAnalogOutput(analog, untilNs, frames);
        Sides sides;
        for (size_t i = 0; i + 1 < frames.size(); i += 2) {
            sides.L.push_back(frames[i]);
            sides.R.push_back(frames[i + 1]);
        }
        return sides;
    }
    // Card with its speaker on and both volumes at the top.
    void FullVolumeCard(CardGeneration card) {
        Power(card);
        Feed({Event(0, TapSource::DspSpeaker, 0, Both, 1)});
        if (card == CardGeneration::SbPro || card == CardGeneration::Sb16) {
            Feed({Mixer(0, 0x22, 0xFF), Mixer(0, 0x04, 0xFF)});
        }
        SkipAnalogOutput(analog, 0);
    }

    AnalogOutput analog;
};

// The sound comes out this many samples after the events that make it, and a step has settled
// this many samples after its time.
constexpr size_t Delay = BlepHalfWidth;
constexpr size_t Settled = BlepHalfWidth;

size_t SamplesIn(uint64_t ns) {
    return static_cast<size_t>(ns * AnalogRate / 1'000'000'000);
}

double Rms(const std::vector<float>& x, size_t from) {
    double sum = 0;
    for (size_t i = from; i < x.size(); ++i) {
        sum += double{x[i]} * x[i];
    }
    return std::sqrt(sum / static_cast<double>(x.size() - from));
}

TEST_F(AnalogOutputTest, RendersWholeSamplesUpToTheTimeAsked) {
    Power(CardGeneration::None);
    EXPECT_EQ(Render(1 * Ms).L.size(), 192u);
    // 10 us is not a whole sample period: the rest waits for the next call.
    EXPECT_EQ(Render(1 * Ms + 10'000).L.size(), 1u);
    EXPECT_EQ(Render(2 * Ms).L.size(), 191u);
}

TEST_F(AnalogOutputTest, PrinterPortDacHoldsEachByteOnItsSide) {
    struct Case {
        uint8_t Unit, Byte;
        float Left, Right;
    };
    const Case cases[] = {
        {0, 0x00, 0, 0},    {0, 0xC0, 0, 0.75f},      {0, 0xFF, 0, 255 / 256.0f},
        {1, 0x80, 0.5f, 0}, {1, 0x01, 1 / 256.0f, 0},
    };
    for (const Case& c : cases) {
        Power(CardGeneration::None);
        Feed({Event(0, TapSource::LptData, c.Unit, 0, c.Byte)});
        const Sides out = Render(2 * Ms);
        for (size_t i = Delay + Settled; i < out.L.size(); ++i) {
            ASSERT_FLOAT_EQ(out.L[i], c.Left) << "unit " << int{c.Unit} << " byte " << int{c.Byte};
            ASSERT_FLOAT_EQ(out.R[i], c.Right) << "unit " << int{c.Unit} << " byte " << int{c.Byte};
        }
    }
}

TEST_F(AnalogOutputTest, TheOnlyPrinterPortIsHeardOnBothSides) {
    MachineConfig config = ConfigWith(CardGeneration::None);
    config.PrinterPorts = {0x3BC, 0};
    ResetAnalogOutput(analog, config);
    Feed({Event(0, TapSource::LptData, 0, 0, 0x40)});
    const Sides out = Render(1 * Ms);
    EXPECT_FLOAT_EQ(out.L.back(), 0.25f);
    EXPECT_FLOAT_EQ(out.R.back(), 0.25f);
}

TEST_F(AnalogOutputTest, AByteChangesTheLevelByABandLimitedStepAtItsExactTime) {
    Power(CardGeneration::None);
    // 1 us into the first sample period (5.208 us long), then exactly on sample 96 (500 us).
    Feed({Event(1000, TapSource::LptData, 0, 0, 0x80),
          Event(500'000, TapSource::LptData, 0, 0, 0x40)});
    const Sides out = Render(1 * Ms);
    // The first step passes its middle between samples 0 and 1, nearer the first.
    EXPECT_LT(out.R[Delay], 0.25f);
    EXPECT_GT(out.R[Delay + 1], 0.25f);
    EXPECT_GT(out.R[Delay] - 0.0f, 0.25f - out.R[Delay + 1]) << "closer to sample 0";
    for (size_t i = Delay + Settled + 1; i <= Delay + 96 - Settled; ++i) {
        ASSERT_FLOAT_EQ(out.R[i], 0.5f) << i;
    }
    // The second is centred on sample 96: half-way there, and symmetric around it.
    EXPECT_NEAR(out.R[Delay + 96], 0.375f, 1e-6);
    for (size_t k = 1; k <= Settled; ++k) {
        EXPECT_NEAR(out.R[Delay + 96 - k] + out.R[Delay + 96 + k], 0.75f, 1e-5) << k;
    }
    EXPECT_FLOAT_EQ(out.R[Delay + 96 + Settled], 0.25f);
    EXPECT_FLOAT_EQ(out.R.back(), 0.25f);
}

TEST_F(AnalogOutputTest, EventsRecordedOutOfOrderTakeEffectAtTheirTimes) {
    Power(CardGeneration::None);
    Feed(
        {Event(500'000, TapSource::LptData, 1, 0, 0x40), Event(0, TapSource::LptData, 1, 0, 0x80)});
    const Sides out = Render(1 * Ms);
    EXPECT_FLOAT_EQ(out.L[Delay + 10], 0.5f);
    EXPECT_FLOAT_EQ(out.L[Delay + 96 + Settled], 0.25f);
}

// One frame of the Stereo-In-One output: the latches fire on the strobes; the data pins carry
// the left byte, the right byte and 0xFF in turn.
void StereoInOneFrame(std::vector<TapEvent>& events, uint64_t ns, uint8_t left, uint8_t right) {
    events.push_back(Event(ns, TapSource::LptData, 0, 0, left));
    events.push_back(Event(ns + 1000, TapSource::StereoInOne, 0, Left, left));
    events.push_back(Event(ns + 3000, TapSource::LptData, 0, 0, right));
    events.push_back(Event(ns + 4000, TapSource::StereoInOne, 0, Right, right));
    events.push_back(Event(ns + 5000, TapSource::LptData, 0, 0, 0xFF));
}

TEST_F(AnalogOutputTest, StereoInOnePlaysItsLatchesAndNotItsDataPins) {
    Power(CardGeneration::None);
    std::vector<TapEvent> events;
    for (uint64_t t = 0; t < 10 * Ms; t += 50'000) {
        StereoInOneFrame(events, t, 0x40, 0xC0);
    }
    Feed(events);
    const Sides out = Render(10 * Ms);
    // Past the first frame both sides hold their latch; the 0xFF on the pins is not heard.
    for (size_t i = SamplesIn(100'000); i < out.L.size(); ++i) {
        ASSERT_FLOAT_EQ(out.L[i], 0.25f) << i;
        ASSERT_FLOAT_EQ(out.R[i], 0.75f) << i;
    }

    // Plain DAC bytes on the same port: after PlugSwitchNs without a latch it is a DAC again.
    std::vector<TapEvent> plain;
    for (uint64_t t = 10 * Ms; t < 30 * Ms; t += 50'000) {
        plain.push_back(Event(t, TapSource::LptData, 0, 0, 0x20));
    }
    Feed(plain);
    const Sides later = Render(30 * Ms);
    EXPECT_FLOAT_EQ(later.R[SamplesIn(2 * Ms)], 0.75f) << "still the latch";
    EXPECT_FLOAT_EQ(later.R.back(), 0.125f);
    EXPECT_FLOAT_EQ(later.L.back(), 0.0f);
}

TEST_F(AnalogOutputTest, SbPlusDacPutsTheCardLeftAndTheFirstPortRight) {
    FullVolumeCard(CardGeneration::Sb16);
    std::vector<TapEvent> events;
    // Each frame: the left byte to the DSP's direct output, the right byte to both ports.
    for (uint64_t t = 0; t < 10 * Ms; t += 50'000) {
        events.push_back(Event(t, TapSource::DspDirect, 0, Both, (0xC0 - 128) * 256, 0xC0));
        events.push_back(Event(t + 2000, TapSource::LptData, 0, 0, 0x40));
        events.push_back(Event(t + 3000, TapSource::LptData, 1, 0, 0x40));
    }
    Feed(events);
    const Sides out = Render(10 * Ms);
    EXPECT_FLOAT_EQ(out.L.back(), 0.5f) << "only the card, not the second port";
    EXPECT_FLOAT_EQ(out.R.back(), 0.25f) << "only the first port";

    // The stereo DAC after it: once the second port has been written for a while without
    // direct output, it is heard on the left again.
    std::vector<TapEvent> stereo;
    for (uint64_t t = 10 * Ms; t < 30 * Ms; t += 50'000) {
        stereo.push_back(Event(t, TapSource::LptData, 0, 0, 0x40));
        stereo.push_back(Event(t + 1000, TapSource::LptData, 1, 0, 0x60));
    }
    Feed(stereo);
    const Sides later = Render(30 * Ms);
    EXPECT_FLOAT_EQ(later.L.back(), 0.375f + 0.5f) << "the second port, and the card's held byte";
    EXPECT_FLOAT_EQ(later.R.back(), 0.25f + 0.5f);
}

// Counts written every `period` timer clocks, as the speaker output's interrupt does.
std::vector<TapEvent> SpeakerPulses(uint32_t period, uint32_t count, uint64_t untilNs) {
    std::vector<TapEvent> events = {Event(0, TapSource::SpeakerControl, 0, 0, 3)};
    for (uint64_t k = 1;; ++k) {
        const uint64_t ns = k * period * 1'000'000'000 / TimerClockHz;
        if (ns >= untilNs) {
            return events;
        }
        events.push_back(Event(ns, TapSource::SpeakerCount, 0, 0, static_cast<int32_t>(count), 0));
    }
}

TEST_F(AnalogOutputTest, SpeakerLevelIsTheDutyOfEachSamplePeriod) {
    struct Case {
        uint32_t Period, Count;
    };
    const Case cases[] = {{66, 1}, {66, 32}, {66, 64}, {66, 80}, {132, 33}, {596, 300}};
    for (const Case& c : cases) {
        Power(CardGeneration::None);
        Feed(SpeakerPulses(c.Period, c.Count, 20 * Ms));
        const Sides out = Render(20 * Ms);
        const float duty = c.Count >= c.Period ? 0.0f : 1.0f - float(c.Count) / float(c.Period);
        // From the second count on the period is known and the duty is held.
        for (size_t i = SamplesIn(3 * Ms); i < SamplesIn(19 * Ms); ++i) {
            ASSERT_NEAR(out.L[i], duty, 2e-4) << c.Period << "/" << c.Count << " at " << i;
            ASSERT_EQ(out.L[i], out.R[i]);
        }
    }
}

TEST_F(AnalogOutputTest, SpeakerFollowsTheDataBitAndPlaysSquareWaves) {
    Power(CardGeneration::None);
    Feed(SpeakerPulses(66, 33, 4 * Ms));
    Feed({Event(4 * Ms, TapSource::SpeakerControl, 0, 0, 0)});
    const Sides off = Render(8 * Ms);
    EXPECT_NEAR(off.L[SamplesIn(3 * Ms)], 0.5f, 2e-4);
    EXPECT_EQ(off.L.back(), 0.0f) << "data bit clear: the speaker is off";

    // Square-wave mode, count 1193: about 1 kHz, high for the first half of each period.
    Power(CardGeneration::None);
    Feed({Event(0, TapSource::SpeakerControl, 0, 0, 3),
          Event(0, TapSource::SpeakerCount, 0, 0, 1193, 3)});
    const Sides square = Render(10 * Ms);
    EXPECT_EQ(square.L[SamplesIn(200'000)], 1.0f);
    EXPECT_EQ(square.L[SamplesIn(700'000)], 0.0f);
    EXPECT_EQ(square.L[SamplesIn(1'200'000)], 1.0f);
    double sum = 0;
    for (float x : square.L) {
        sum += x;
    }
    EXPECT_NEAR(sum / static_cast<double>(square.L.size()), 0.5, 0.01);

    // Before any count the output rests high; a mode-0 control word takes it low until one.
    Power(CardGeneration::None);
    Feed(
        {Event(0, TapSource::SpeakerControl, 0, 0, 3), Event(Ms, TapSource::SpeakerMode, 0, 0, 0)});
    const Sides programmed = Render(2 * Ms);
    EXPECT_EQ(programmed.L[SamplesIn(Ms / 2)], 1.0f);
    EXPECT_EQ(programmed.L.back(), 0.0f);
}

TEST_F(AnalogOutputTest, FmOperatorIsAHeldSineInStepsOfThreeQuartersOfADecibel) {
    const uint8_t levels[] = {0, 1, 8, 40, 63};
    for (const uint8_t level : levels) {
        Power(CardGeneration::None);
        // A quarter turn, frozen: the sine's top.
        Feed({Event(0, TapSource::FmFrequency, 0, 0, 1 << 18, 0),
              Event(0, TapSource::FmLevel, 0, 0, level, level),
              Event(0, TapSource::FmLevel, 0, 3, 0, 0)}); // another operator: not heard
        const Sides out = Render(1 * Ms);
        const double expected = std::pow(10.0, -0.75 * level / 20);
        EXPECT_NEAR(out.L.back(), expected, 1e-5) << int{level};
        EXPECT_NEAR(out.R.back(), expected, 1e-5) << int{level};
    }

    // On an SB 16 the chip is the card's and goes through its FM and master volumes (24 of 31
    // after a mixer reset: -14 dB each).
    Power(CardGeneration::Sb16);
    Feed({Event(0, TapSource::FmFrequency, 0, 0, 1 << 18, 0), Mixer(0, 0x00, 0x00)});
    EXPECT_NEAR(Render(1 * Ms).L.back(), std::pow(10.0, -28.0 / 20), 1e-5);
}

TEST_F(AnalogOutputTest, RunningFmOperatorPlaysItsFrequency) {
    Power(CardGeneration::None);
    // Frequency number 0x28F, block 3, multiple 1: 655 << 3 per chip sample, about 248 Hz.
    const uint32_t step = 655 << 3;
    Feed({Event(0, TapSource::FmFrequency, 0, 0, 0, static_cast<int32_t>(step))});
    const Sides out = Render(100 * Ms);
    // Crossings of the middle, each counted once however the steps ripple around it.
    int crossings = 0;
    bool high = out.L[Delay + Settled] > 0;
    for (size_t i = Delay + Settled; i < out.L.size(); ++i) {
        if (high ? out.L[i] < -0.5f : out.L[i] > 0.5f) {
            high = !high;
            ++crossings;
        }
    }
    const double hz = step * (double(FmClockHz) / FmClocksPerSample) / (1 << 20);
    EXPECT_NEAR(crossings, 2 * hz / 10, 2);
    // Stopped at a quarter turn: held from then on.
    Feed({Event(100 * Ms, TapSource::FmFrequency, 0, 0, 1 << 18, 0)});
    const Sides held = Render(101 * Ms);
    EXPECT_FLOAT_EQ(held.L.back(), 1.0f);
}

// DSP samples at `rate`, alternating between two levels each sample.
std::vector<TapEvent> DspSquare(uint32_t rate, int32_t a, int32_t b, uint64_t untilNs,
                                uint8_t channel = Both) {
    std::vector<TapEvent> events;
    for (uint64_t k = 0;; ++k) {
        const uint64_t ns = k * 1'000'000'000 / rate;
        if (ns >= untilNs) {
            return events;
        }
        events.push_back(Event(ns, TapSource::DspSample, 0, channel, k % 2 == 0 ? a : b));
    }
}

TEST_F(AnalogOutputTest, DspHoldsEachSampleForItsPeriod) {
    FullVolumeCard(CardGeneration::Sb2);
    Feed(DspSquare(8000, 16384, -16384, 5 * Ms));
    const Sides out = Render(5 * Ms);
    // 8000 Hz: 24 samples of the analog rate per DSP sample; in the middle of each, the steps
    // at its ends have settled.
    for (size_t k = 0; Delay + 24 * k + 12 < out.L.size(); ++k) {
        const size_t i = Delay + 24 * k + 12;
        const float expected = k % 2 == 0 ? 0.5f : -0.5f;
        ASSERT_FLOAT_EQ(out.L[i], expected) << i;
        ASSERT_FLOAT_EQ(out.R[i], expected) << i;
    }

    // A stereo sample changes its side only.
    FullVolumeCard(CardGeneration::Sb16);
    Feed({Event(0, TapSource::DspSample, 0, Left, 8192),
          Event(0, TapSource::DspSample, 0, Right, -8192),
          Event(Ms / 2, TapSource::DspSample, 0, Left, 0)});
    const Sides stereo = Render(1 * Ms);
    EXPECT_FLOAT_EQ(stereo.L[Delay + 10], 0.25f);
    EXPECT_FLOAT_EQ(stereo.R[Delay + 10], -0.25f);
    EXPECT_FLOAT_EQ(stereo.L.back(), 0.0f);
    EXPECT_FLOAT_EQ(stereo.R.back(), -0.25f);

    // A reset puts the converter back at its middle, on both sides.
    Feed({Event(1 * Ms, TapSource::DspReset, 0, Both, 0)});
    const Sides reset = Render(2 * Ms);
    EXPECT_FLOAT_EQ(reset.L.back(), 0.0f);
    EXPECT_FLOAT_EQ(reset.R.back(), 0.0f);
}

TEST_F(AnalogOutputTest, SpeakerSwitchMutesTheDspBeforeTheSb16) {
    struct Case {
        CardGeneration Card;
        bool Heard;
    };
    const Case cases[] = {
        {CardGeneration::Sb1, false}, {CardGeneration::SbPro, false}, {CardGeneration::Sb16, true}};
    for (const Case& c : cases) {
        FullVolumeCard(c.Card);
        Feed({Event(0, TapSource::DspSpeaker, 0, Both, 0),
              Event(0, TapSource::DspSample, 0, Both, 16384)});
        EXPECT_EQ(Render(1 * Ms).L.back() != 0.0f, c.Heard) << int(c.Card);
    }
}

TEST_F(AnalogOutputTest, MixerVolumesScaleTheDsp) {
    struct Case {
        CardGeneration Card;
        std::vector<TapEvent> Writes;
        float LeftDb, RightDb;
    };
    const Case cases[] = {
        {CardGeneration::Sb16, {}, 0, 0},                         // as the machine starts: at full
        {CardGeneration::Sb16, {Mixer(0, 0x00, 0x00)}, -28, -28}, // reset: 24 of 31
        {CardGeneration::Sb16,
         {Mixer(0, 0x00, 0x00), Mixer(0, 0x30, 0xF8), Mixer(0, 0x32, 0xF8)},
         0,
         -28},
        {CardGeneration::Sb16, {Mixer(0, 0x22, 0xFF), Mixer(0, 0x04, 0xF7)}, 0, -32},
        {CardGeneration::SbPro, {}, 0, 0},
        {CardGeneration::SbPro, {Mixer(0, 0x22, 0xFF), Mixer(0, 0x04, 0xBB)}, -8, -8},
        {CardGeneration::SbPro, {Mixer(0, 0x22, 0xF3)}, 0, -24},
        {CardGeneration::SbPro, {Mixer(0, 0x22, 0xFF), Mixer(0, 0x00, 0x00)}, -24, -24},
        {CardGeneration::Sb2, {}, 0, 0}, // no mixer
    };
    for (const Case& c : cases) {
        Power(c.Card);
        Feed({Event(0, TapSource::DspSpeaker, 0, Both, 1)});
        Feed(c.Writes);
        Feed({Event(0, TapSource::DspSample, 0, Both, 16384)});
        const Sides out = Render(20 * Ms); // long enough for the Pro's filter to settle
        EXPECT_NEAR(out.L.back(), 0.5 * std::pow(10.0, c.LeftDb / 20), 1e-4) << int(c.Card);
        EXPECT_NEAR(out.R.back(), 0.5 * std::pow(10.0, c.RightDb / 20), 1e-4) << int(c.Card);
    }
}

// The level of a DSP sine at `hz` played at 44100 Hz, relative to full scale, in dB.
double DspSineDb(AnalogOutput& analog, double hz, const std::vector<TapEvent>& setup) {
    QueueAnalogEvents(analog, setup);
    std::vector<TapEvent> events;
    const uint32_t rate = 44100;
    for (uint64_t k = 0; k < rate / 5; ++k) {
        const double x = std::sin(2 * std::numbers::pi * hz * static_cast<double>(k) / rate);
        events.push_back(Event(k * 1'000'000'000 / rate, TapSource::DspSample, 0, Both,
                               static_cast<int32_t>(std::lround(x * 16384))));
    }
    QueueAnalogEvents(analog, events);
    std::vector<float> frames;
    RenderAnalogOutput(analog, 200 * Ms, frames);
    std::vector<float> left;
    for (size_t i = 0; i < frames.size(); i += 2) {
        left.push_back(frames[i]);
    }
    return 20 * std::log10(Rms(left, left.size() / 2) * std::sqrt(2.0) / 0.5);
}

TEST_F(AnalogOutputTest, ProOutputFilterIsALowPassWhileSwitchedOn) {
    const std::vector<TapEvent> filterOff = {Mixer(0, 0x0E, 0x20)};
    auto db = [this](CardGeneration card, double hz, const std::vector<TapEvent>& setup) {
        FullVolumeCard(card);
        return DspSineDb(analog, hz, setup);
    };
    // Filter off: the held samples pass as they are.
    const double plain1k = db(CardGeneration::SbPro, 1000, filterOff);
    const double plain10k = db(CardGeneration::SbPro, 10000, filterOff);
    EXPECT_NEAR(plain1k, 0, 0.1);
    // On (after reset): nothing lost at 1 kHz, 10 kHz well down (second order at 3.2 kHz).
    EXPECT_NEAR(db(CardGeneration::SbPro, 1000, {}) - plain1k, 0, 0.2);
    EXPECT_NEAR(db(CardGeneration::SbPro, 3200, {}) - db(CardGeneration::SbPro, 3200, filterOff),
                -3, 0.5);
    EXPECT_LT(db(CardGeneration::SbPro, 10000, {}) - plain10k, -18);
    // The SB 16 has no such filter, whatever the bit says.
    EXPECT_NEAR(db(CardGeneration::Sb16, 10000, {}) - plain10k, 0, 0.1);
}

TEST_F(AnalogOutputTest, MachineResetRestartsTimeAndPowersTheDevicesOn) {
    Power(CardGeneration::None);
    Feed({Event(0, TapSource::LptData, 0, 0, 0x80), Event(5 * Ms, TapSource::LptData, 1, 0, 0x80)});
    EXPECT_EQ(Render(3 * Ms).R.back(), 0.5f);
    // The reset drops what was pending and starts emulated time again at 0.
    Feed({Event(0, TapSource::MachineReset, 0, 0, 0), Event(Ms, TapSource::LptData, 1, 0, 0x40)});
    const Sides out = Render(2 * Ms);
    ASSERT_EQ(out.L.size(), 384u);
    // Powered on again: both ports' pins at their start byte, the middle.
    EXPECT_EQ(out.R.back(), 0.5f);
    EXPECT_EQ(out.L[100], 0.5f);
    EXPECT_EQ(out.L.back(), 0.25f);
}

TEST_F(AnalogOutputTest, SkippingAppliesEventsWithoutSound) {
    Power(CardGeneration::None);
    Feed({Event(Ms, TapSource::LptData, 0, 0, 0x80),
          Event(20 * Ms, TapSource::LptData, 0, 0, 0x40)});
    SkipAnalogOutput(analog, 10 * Ms);
    const Sides out = Render(21 * Ms);
    ASSERT_EQ(out.R.size(), SamplesIn(11 * Ms));
    EXPECT_EQ(out.R.front(), 0.5f);
    EXPECT_EQ(out.R.back(), 0.25f);
}

} // namespace
