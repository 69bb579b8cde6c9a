// The sound path from the emulated machine to a sink, with the machine stepped by hand as the
// machine thread would step it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/host/audio_sink.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_control.h"
#include "platform/machine/machine_taps.h"
#include "platform/sound/analog_mixer.h"
#include "platform/sound/machine_sound.h"
#include "support/machine_fixture.h"
#include "support/temp_files.h"
#include "support/wav_reader.h"

using namespace machine_test;

namespace {

class MachineSoundTest : public MachineFixture {
protected:
    // Steps the machine `ms` milliseconds, writing `byte(ms)` to LPT1 at the start of each.
    template <typename Byte> void Run(MachineSound& sound, AudioSink& sink, int ms, Byte byte) {
        for (int i = 0; i < ms; ++i) {
            PortOut(0x378, byte(i));
            const uint64_t stepEnd = MachineTime() + 1'000'000;
            AdvanceMachine(1000);
            PlayMachineSound(sound, stepEnd, sink);
        }
    }
    // Opens a sink and joins the machine's sound to it where the machine stands.
    static void Join(const AudioOption& option, AudioSink& sink, MachineSound& sound) {
        std::string error;
        ASSERT_TRUE(OpenAudioSink(sink, option, error)) << error;
        ASSERT_TRUE(BeginMachineSound(sound, sink.Rate));
    }
};

// The gains a card's mixer registers give as the chip holds them now. The SB 16's own
// registers hold its levels exactly; the Pro's view only the top bits.
CardMixerGains GainsTheChipHolds(CardGeneration card) {
    CardMixerGains gains = PowerOnMixerGains(CardGeneration::Sb1); // all 1
    for (const uint8_t reg : {0x22, 0x04, 0x26, 0x0E, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35}) {
        ApplyMixerWrite(gains, card, reg, PeekMixerRegister(reg));
    }
    return gains;
}

// Frames at 48 kHz for a span of emulated time: whole samples of the analog rate, a quarter
// of them (rounded up) after conversion.
uint32_t FramesFor(uint64_t ns) {
    const uint64_t analog = ns * AnalogTicksPerNs / AnalogTicksPerSample;
    return static_cast<uint32_t>((analog + 3) / 4);
}

// Peak of one side of frames [from, to) of a file.
int Peak(const WavContents& wav, int side, uint32_t from, uint32_t to) {
    int peak = 0;
    for (uint32_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(wav.Sample(i, side)));
    }
    return peak;
}

TEST_F(MachineSoundTest, RecordsFortyEightFramesPerMillisecondOfTheMachine) {
    PortOut(0x378, 0x80); // the DAC at rest before the sound starts
    const std::string path = TestTempPath("machine.wav");
    AudioSink sink;
    MachineSound sound;
    ASSERT_NO_FATAL_FAILURE(Join(AudioOption{AudioSinkKind::Wav, path}, sink, sound));
    std::string error;
    const uint64_t start = MachineTime();
    // 250 ms: 100 ms of a 250 Hz square wave on the first port's DAC, then rest.
    Run(sound, sink, 250, [](int ms) -> uint8_t {
        return ms >= 100 ? 0x80 : (ms / 2) % 2 == 0 ? 0xC0 : 0x40;
    });
    ASSERT_TRUE(CloseAudioSink(sink, error)) << error;

    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    EXPECT_EQ(wav.Channels, 2);
    EXPECT_EQ(wav.SampleRate, 48000u);
    // Each step is 1 ms plus the port write's bus cycle.
    EXPECT_EQ(MachineTime() - start, 250 * 1'001'000u);
    ASSERT_EQ(wav.Frames(), FramesFor(250 * 1'001'000));
    ASSERT_EQ(wav.Frames(), 12012u);
    // LPT1 is heard on the right: a swing of +-0.25 around its resting level (a little more
    // at the edges of the band-limited square), through the amplifier's gain of a half.
    EXPECT_GT(Peak(wav, 1, 10 * 48, 90 * 48), 3500);
    EXPECT_LT(Peak(wav, 1, 10 * 48, 90 * 48), 5000);
    EXPECT_EQ(Peak(wav, 0, 0, 250 * 48), 0) << "nothing on the left";
    // Once the byte rests, the coupling lets the level settle back towards silence.
    EXPECT_LT(Peak(wav, 1, 240 * 48, 250 * 48), Peak(wav, 1, 10 * 48, 90 * 48) / 2);
}

TEST_F(MachineSoundTest, JoinsTheMachineWhereItStands) {
    // What happened before the sound starts leaves its state, not its sound.
    PortOut(0x278, 0xFF);
    AdvanceMachine(50'000);
    const std::string path = TestTempPath("join.wav");
    AudioSink sink;
    MachineSound sound;
    ASSERT_NO_FATAL_FAILURE(Join(AudioOption{AudioSinkKind::Wav, path}, sink, sound));
    std::string error;
    const uint64_t start = MachineTime();
    // The first frames find LPT2 already at 0xFF: the coupling starts charged, no click.
    Run(sound, sink, 20, [](int) -> uint8_t { return 0; });
    ASSERT_TRUE(CloseAudioSink(sink, error));
    WavContents wav;
    ASSERT_TRUE(ReadWav(path, wav));
    ASSERT_EQ(wav.Frames(), FramesFor(MachineTime() - start));
    EXPECT_EQ(Peak(wav, 0, 0, 20 * 48), 0);
}

TEST_F(MachineSoundTest, AResetOfTheMachineGoesOnFromTheNewTime) {
    AudioSink sink;
    MachineSound sound;
    ASSERT_NO_FATAL_FAILURE(Join(AudioOption{AudioSinkKind::Null, {}}, sink, sound));
    std::string error;
    AdvanceMachine(500'000);
    EXPECT_EQ(PlayMachineSound(sound, MachineTime(), sink), 24'000u);
    // A step's end taken before the reset (emulated time then starts again at 0).
    const uint64_t stepEnd = MachineTime() + 1'000'000;
    ResetMachine();
    AdvanceMachine(1000);
    EXPECT_LE(PlayMachineSound(sound, stepEnd, sink), 48u);
    const uint64_t next = MachineTime() + 1'000'000;
    AdvanceMachine(1000);
    EXPECT_EQ(PlayMachineSound(sound, next, sink), 48u);
    EXPECT_TRUE(CloseAudioSink(sink, error));
}

// Half a second in one step, as when the machine catches up with a handler that was held up:
// all of it is played, through buffers no larger than a step of a few milliseconds needs.
TEST_F(MachineSoundTest, ALongStepPlaysThroughTheBuffersOfAShortOne) {
    AudioSink sink;
    MachineSound sound;
    ASSERT_NO_FATAL_FAILURE(Join(AudioOption{AudioSinkKind::Null, {}}, sink, sound));
    std::string error;
    const uint64_t start = MachineTime();
    PortOut(0x378, 0xC0);
    AdvanceMachine(500'000);
    EXPECT_EQ(PlayMachineSound(sound, MachineTime(), sink), FramesFor(MachineTime() - start));
    constexpr size_t TwentyMsAnalog = 2 * AnalogRate / 50, TwentyMsHost = 2 * 48'000 / 50;
    EXPECT_LE(sound.Internal.capacity(), TwentyMsAnalog);
    EXPECT_LE(sound.Host.capacity(), TwentyMsHost);
    EXPECT_TRUE(CloseAudioSink(sink, error));
}

TEST_F(MachineSoundTest, MixerGainsStartWhereTheChipStarts) {
    struct Case {
        uint8_t Major;
        CardGeneration Card;
    };
    const Case cases[] = {{3, CardGeneration::SbPro}, {4, CardGeneration::Sb16}};
    for (const Case& c : cases) {
        MachineConfig config = TestConfig();
        config.DspMajor = c.Major;
        config.CardDma16 = c.Major == 4 ? 5 : NoDmaChannel;
        Configure(config);
        // The gains the chip's registers give, against the analog stage's own start values.
        const CardMixerGains chip = GainsTheChipHolds(c.Card);
        const CardMixerGains start = PowerOnMixerGains(c.Card);
        EXPECT_EQ(chip.Master, start.Master) << int{c.Major};
        EXPECT_EQ(chip.Voice, start.Voice) << int{c.Major};
        EXPECT_EQ(chip.Fm, start.Fm) << int{c.Major};
        EXPECT_EQ(chip.OutputFilter, start.OutputFilter) << int{c.Major};
        EXPECT_EQ(start.Master[0], 1.0f) << "at full, as a set-up program leaves it";

        // A mixer reset: the chip's reset levels, on both sides of the record.
        machine_test::WriteMixer(0x220, 0x00, 0x00);
        const CardMixerGains afterReset = GainsTheChipHolds(c.Card);
        const CardMixerGains reset = ResetMixerGains(c.Card);
        EXPECT_EQ(afterReset.Master, reset.Master) << int{c.Major};
        EXPECT_EQ(afterReset.Voice, reset.Voice) << int{c.Major};
        EXPECT_LT(reset.Master[0], 1.0f) << "part way down";
    }
}

TEST_F(MachineSoundTest, JoiningReadsTheMixerAsItIsNow) {
    MachineConfig config = TestConfig(); // an SB 16
    Configure(config);
    // Below the levels the machine starts with.
    machine_test::WriteMixer(0x220, 0x22, 0x99);
    machine_test::WriteMixer(0x220, 0x04, 0x99);
    machine_test::TakeTaps(); // the record of those writes is lost
    AudioSink sink;
    MachineSound sound;
    ASSERT_NO_FATAL_FAILURE(Join(AudioOption{AudioSinkKind::Null, {}}, sink, sound));
    std::string error;
    const float g = Sb16VolumeGain(19); // the Pro view's nibble 9: level 2 x 9 + 1
    EXPECT_EQ(sound.Analog.Card.Mixer.Master, (std::array<float, 2>{g, g}));
    EXPECT_EQ(sound.Analog.Card.Mixer.Voice, (std::array<float, 2>{g, g}));
    EXPECT_TRUE(CloseAudioSink(sink, error));
}

} // namespace
