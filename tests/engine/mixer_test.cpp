/*
 * Tests the mixer's two stages. MixVoices writes each voice's sample-times-volume product into
 * that voice's slot of a per-frame group of words in the mix buffer. CombineVoices then folds each
 * group into one output frame, in whichever half of the output area is due next, in the device's
 * byte or word form. Each test starts from a freshly reset engine with a mono parallel-port DAC,
 * 16-frame blocks and default voices, and the engine is reset again afterwards. Tests either fill
 * the groups directly to check combining alone, or attach sample data to voices and read the
 * products back.
 */
#include "engine/mixer.h"

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/sound_blaster_config.h"
#include "support/recording_hardware.h"

namespace {

// Block length for every test: one MixVoices call advances a voice at step 0x100 by this many
// bytes, and one CombineVoices call writes this many frames.
constexpr uint16_t Frames = 16;

class MixerTest : public testing::Test {
protected:
    void SetUp() override {
        // The engine is reset before any device is chosen, so no state is left from an earlier
        // test.
        ResetEngineForTest();
        UseDevice(DeviceLptDac);
        ResetOutputHalves();
        // Default voices have no sample data, so only the voices a test sets up with Play produce
        // products.
        for (Voice& voice : Voices) {
            voice = Voice{};
        }
    }
    void TearDown() override { ResetEngineForTest(); }

    // The block shape and output form of a device, as a start gives them.
    static void UseDevice(PlayDevice device) {
        Player.Device = device;
        Player.BlockLength = Frames;
        Player.StereoOutput = DeviceForm(device).Stereo;
        Player.WideOutput = DeviceForm(device).Wide;
        // Half 2 starts one block of frames into the output area: 16 stereo 8-bit frames of 2
        // bytes each put it at 32, the halfBytes used in the alternation test.
        SoundBlock.Half2 = uint16_t(Frames * FrameBytes(device));
        // Runs only after the length, form flags and half offset above are set, as a start sets
        // them before mixing.
        LatchBlockShape();
    }

    // Copies exactly four 16-bit words (8 bytes), one per voice. Groups lie MixGroupWords words
    // apart, so any words after the fourth in a group are left as they were.
    static void SetGroup(int group, std::array<int16_t, 4> words) {
        std::memcpy(SoundBlock.MixBuffer + group * MixGroupWords, words.data(), 8);
    }
    // The word MixVoices writes for `voice` in frame `group`, and the word CombineVoices reads
    // back.
    static int16_t Product(int group, int voice) {
        return SoundBlock.MixBuffer[group * MixGroupWords + voice];
    }
    // One voice's products over the whole block, so a silent voice can be compared with a vector
    // of Frames zeros.
    static std::vector<int16_t> Column(int voice) {
        std::vector<int16_t> column;
        for (int i = 0; i < Frames; ++i) {
            column.push_back(Product(i, voice));
        }
        return column;
    }

    // A voice playing `data` from its start at `step`.
    Voice& Play(int v, std::vector<int8_t>& data, uint16_t step, uint8_t volume = 64) {
        Voice& voice = Voices[v];
        // Only a pointer into the caller's vector is kept, so the vector must stay alive and
        // unresized while the voice is mixed.
        voice.SampleData = data.data();
        voice.SampleSize = uint16_t(data.size());
        // The play end is the full length, so the sample ends after its last byte unless a test
        // narrows PlayEnd.
        voice.PlayEnd = uint16_t(data.size());
        // Step is fixed point with 8 fraction bits: 0x100 is one byte per output frame, 0x180 is
        // 1.5 and 0x280 is 2.5.
        voice.Step = step;
        // At the default volume of 64, a full-scale byte of 127 gives 8128 and -128 gives -8192,
        // the products the form cases use.
        voice.Volume = volume;
        return voice;
    }

    // Byte i holds i + 1, so an expected product is (index + 1) x 64 and a wrong index shows in
    // the value. This only holds for lengths up to 127, since int8_t cannot hold larger values.
    static std::vector<int8_t> Ramp(int length) {
        std::vector<int8_t> data;
        for (int i = 0; i < length; ++i) {
            data.push_back(int8_t(i + 1));
        }
        return data;
    }
};

// ---- CombineVoices: the four output forms ----

struct FormCase {
    const char* Name;
    PlayDevice Device;
    // Copied into SbConfig.Dsp16Bit, which swaps the left-right order for the Sound Blaster Pro.
    bool Dsp16;
    uint8_t StereoMixing;
    // The four products that every frame of the block gets.
    std::array<int16_t, 4> Group;
    std::vector<int> Frame; // bytes, or words for the 16-bit devices
};

// Names each case by Name in test output.
void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.Name;
}

// A mono 8-bit frame is the high byte of the four-product sum plus 32768: 4 x 8128 = 32512 gives
// 65280, byte 255, and -1 gives 32767, byte 127. In 8-bit stereo, voices 0 and 3 are left and 1
// and 2 are right, and each side's sum is doubled: one 8128 gives 16256 + 32768 = 49024, byte 191.
// The 16-bit forms write the sums with no offset, left first. With stereo mixing, the own side
// takes three floored halves and the other side one: 8128 gives 3 x 4064 = 12192 and 4064.
const FormCase FormCases[] = {
    {"MonoAllVoicesFullPositive", DeviceLptDac, false, 0, {8128, 8128, 8128, 8128}, {255}},
    {"MonoAllVoicesFullNegative", DeviceLptDac, false, 0, {-8192, -8192, -8192, -8192}, {0}},
    {"MonoSilence", DevicePcSpeaker, false, 0, {0, 0, 0, 0}, {128}},
    {"MonoHighByteOfNegativeSum", DeviceSoundBlaster, false, 0, {-1, 0, 0, 0}, {127}},
    // Volumes above 64: 4 x 12700 = 50800 wraps to -14736, it is not clipped.
    {"MonoSumWraps", DeviceAdlib, false, 0, {12700, 12700, 12700, 12700}, {70}},
    {"Mono16Sum", DeviceSb16Mono, true, 0, {8128, 8128, 8128, 8128}, {32512}},
    {"Mono16Negative", DeviceSb16Mono, true, 0, {-8192, -8192, -8192, -8192}, {-32768}},
    {"Mono16Wraps", DeviceSb16Mono, true, 0, {12700, 12700, 12700, 12700}, {-14736}},
    // 8-bit stereo: right byte first, then left.
    {"StereoVoice0IsLeft", DeviceLptStereoDac, false, 0, {8128, 0, 0, 0}, {128, 191}},
    {"StereoVoice3IsLeft", DeviceStereoInOne, false, 0, {0, 0, 0, 8128}, {128, 191}},
    {"StereoVoice1IsRight", DeviceSbPlusLptDac, false, 0, {0, 8128, 0, 0}, {191, 128}},
    {"StereoVoice2IsRight", DeviceLptStereoDac, false, 0, {0, 0, -8192, 0}, {64, 128}},
    {"StereoDoubledSideWraps", DeviceLptStereoDac, false, 0, {12700, 0, 0, 12700}, {128, 70}},
    {"SbProRightFirst", DeviceSoundBlasterPro, false, 0, {8128, 0, 0, 0}, {128, 191}},
    {"SbProOnDsp16LeftFirst", DeviceSoundBlasterPro, true, 0, {8128, 0, 0, 0}, {191, 128}},
    {"StereoMixingSilence8", DeviceLptStereoDac, false, 1, {0, 0, 0, 0}, {128, 128}},
    {"StereoMixingSilence8LeftFirst", DeviceSoundBlasterPro, true, 1, {0, 0, 0, 0}, {128, 128}},
    // Right side sent first: 1.5 x 0 + 0.5 x 8128 + 32768 = 36832 (143), then
    // 1.5 x 8128 + 0.5 x 0 + 32768 = 44960 (175).
    {"StereoMixing8", DeviceLptStereoDac, false, 1, {8128, 0, 0, 0}, {143, 175}},
    {"StereoMixing8LeftFirst", DeviceSoundBlasterPro, true, 1, {8128, 0, 0, 0}, {175, 143}},
    {"Stereo16Doubled", DeviceSb16Stereo, true, 0, {8128, -8192, -8192, 0}, {16256, -32768}},
    {"StereoMixingSilence16", DeviceSb16Stereo, true, 1, {0, 0, 0, 0}, {0, 0}},
    {"StereoMixing16", DeviceSb16Stereo, true, 1, {8128, 0, 0, 0}, {12192, 4064}},
    // Halves round toward minus infinity: -8191 / 2 gives -4096.
    {"StereoMixing16FloorsHalves", DeviceSb16Stereo, true, 1, {0, -8191, 0, 0}, {-4096, -12288}},
};

class CombineForms : public MixerTest, public testing::WithParamInterface<FormCase> {};

// One block is combined with every frame built from the same group, so every frame of the written
// half must equal the expected units.
TEST_P(CombineForms, WritesTheFrameOfTheDevice) {
    const FormCase& c = GetParam();
    SbConfig.Dsp16Bit = c.Dsp16;
    Player.StereoMixing = c.StereoMixing;
    UseDevice(c.Device);
    for (int i = 0; i < Frames; ++i) {
        SetGroup(i, c.Group);
    }

    CombineVoices();

    // After a start, half 1 counts as written last, so the first combine goes to half 2 and
    // WriteHalf then names it.
    ASSERT_EQ(SoundBlock.WriteHalf, SoundBlock.Half2);
    const uint8_t* half = SoundBlock.OutputArea + SoundBlock.Half2;
    // One unit per frame for mono and two for stereo, in output order.
    const int units = int(c.Frame.size());
    for (int i = 0; i < Frames; ++i) {
        for (int u = 0; u < units; ++u) {
            int got = 0;
            // Wide devices are read as 16-bit words and the others as bytes, matching the units in
            // Frame.
            if (DeviceForm(c.Device).Wide) {
                got = reinterpret_cast<const int16_t*>(half)[i * units + u];
            } else {
                got = half[i * units + u];
            }
            ASSERT_EQ(got, c.Frame[u]) << "frame " << i << " unit " << u;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, CombineForms, testing::ValuesIn(FormCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MixerTest, CombineAlternatesHalvesStartingWithHalfTwo) {
    UseDevice(DeviceLptStereoDac);
    // 0x55 is never a value these groups produce, so any byte the combine does not touch keeps it.
    std::memset(SoundBlock.OutputArea, 0x55, OutputAreaBytes);
    for (int i = 0; i < Frames; ++i) {
        SetGroup(i, {8128, 0, 0, 0});
    }
    const uint8_t* area = SoundBlock.OutputArea;
    const int halfBytes = Frames * 2;

    CombineVoices(); // after a start, half 1 is the one written last
    EXPECT_EQ(area[0], 0x55);
    EXPECT_EQ(area[halfBytes - 1], 0x55);
    EXPECT_EQ(area[halfBytes], 128);
    EXPECT_EQ(area[2 * halfBytes - 1], 191);
    // The byte just past half 2 keeps 0x55, so one combine writes exactly one block of frames.
    EXPECT_EQ(area[2 * halfBytes], 0x55);

    for (int i = 0; i < Frames; ++i) {
        SetGroup(i, {0, 8128, 0, 0});
    }
    // The second combine takes the other half, half 1, and writes voice 1's value to the right
    // byte, which comes first in each frame.
    CombineVoices();
    EXPECT_EQ(SoundBlock.WriteHalf, SoundBlock.Half1);
    EXPECT_EQ(area[0], 191);
    EXPECT_EQ(area[halfBytes - 1], 128);
    EXPECT_EQ(area[halfBytes], 128); // half 2 keeps the previous block
}

// ---- MixVoices ----

TEST_F(MixerTest, EachVoiceFillsItsOwnColumnWithSampleTimesVolume) {
    std::vector<int8_t> a = {127, -128, 5, -1};
    std::vector<int8_t> b = {10, 20, 30, 40};
    // Zero padding makes each sample one block long, so the positions after the mix can be checked
    // against Frames.
    a.resize(Frames, 0);
    b.resize(Frames, 0);
    Play(1, a, 0x100);
    // At volume 32 and step 2, products are byte x 32 taken from every other byte: 10 x 32 = 320,
    // then 30 x 32 = 960.
    Play(3, b, 0x200, 32);

    MixVoices();

    // 127 x 64 = 8128, -128 x 64 = -8192, 5 x 64 = 320 and -1 x 64 = -64.
    EXPECT_EQ(Product(0, 1), 8128);
    EXPECT_EQ(Product(1, 1), -8192);
    EXPECT_EQ(Product(2, 1), 320);
    EXPECT_EQ(Product(3, 1), -64);
    EXPECT_EQ(Product(0, 3), 320);
    EXPECT_EQ(Product(1, 3), 960); // step 2: every other byte
    EXPECT_EQ(Column(0), std::vector<int16_t>(Frames, 0));
    EXPECT_EQ(Column(2), std::vector<int16_t>(Frames, 0));
    // Sixteen steps of one byte reach 16, which is also the sample's end.
    EXPECT_EQ(Voices[1].Position, Frames);
    EXPECT_EQ(Voices[3].Position, Frames); // the end after 8 samples: it stays there
}

TEST_F(MixerTest, FractionalStepCarriesIntoThePosition) {
    std::vector<int8_t> data = Ramp(64);
    Voice& voice = Play(0, data, 0x0180); // 1.5 bytes per sample
    // 0x80 is half a byte, so the first frame reads byte 0 (value 1) and each later frame adds
    // 1.5.
    voice.PosFraction = 0x80;
    MixVoices();
    // Positions 0.5, 2.0, 3.5, 5.0, ...
    EXPECT_EQ(Product(0, 0), 1 * 64);
    EXPECT_EQ(Product(1, 0), 3 * 64);
    EXPECT_EQ(Product(2, 0), 4 * 64);
    EXPECT_EQ(Product(3, 0), 6 * 64);
    EXPECT_EQ(voice.Position, 24); // 0.5 + 16 x 1.5 = 24.5
    // Sixteen fractions of 0x80 add to 0x800, which carries whole into the position and leaves the
    // fraction at 0x80.
    EXPECT_EQ(voice.PosFraction, 0x80);
}

TEST_F(MixerTest, DisabledVoiceIsSilentAndResumesWhereItWas) {
    std::vector<int8_t> data = Ramp(100);
    Voice& voice = Play(2, data, 0x100);
    MixVoices();
    ASSERT_EQ(voice.Position, Frames);

    // Clearing the enable flag silences voice 2's column. The position stays put, so no sample
    // data is skipped while the voice is off.
    Player.VoiceEnabled[2] = 0;
    MixVoices();
    EXPECT_EQ(Column(2), std::vector<int16_t>(Frames, 0));
    EXPECT_EQ(voice.Position, Frames);

    Player.VoiceEnabled[2] = 1;
    MixVoices();
    // Byte 16 is the first one not yet played, so mixing continues exactly where the first block
    // stopped.
    EXPECT_EQ(Product(0, 2), data[Frames] * 64);
    EXPECT_EQ(voice.Position, 2 * Frames);
}

TEST_F(MixerTest, VoiceWithoutDataIsSilentAndKeepsItsPosition) {
    Voices[0].SampleData = nullptr;
    Voices[0].Volume = 64;
    Voices[0].Step = 0x100;
    Voices[0].Position = 7;
    Voices[0].PlayEnd = 100;
    // A nonzero value placed before mixing shows that MixVoices writes zeros for a voice with no
    // data, rather than leaving its slot alone.
    SetGroup(3, {1, 1, 1, 1});
    MixVoices();
    EXPECT_EQ(Column(0), std::vector<int16_t>(Frames, 0));
    // The position stays at 7 even though the play end is far away.
    EXPECT_EQ(Voices[0].Position, 7);
}

TEST_F(MixerTest, SampleEndingMidBlockIsSilentFromThereOn) {
    std::vector<int8_t> data = Ramp(10);
    Voice& voice = Play(0, data, 0x100);
    MixVoices();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Product(i, 0), (i + 1) * 64) << i;
    }
    for (int i = 10; i < Frames; ++i) {
        EXPECT_EQ(Product(i, 0), 0) << i;
    }
    // Only a lower bound is checked: the position stays at or past the end of the sample, but its
    // exact value is not fixed.
    EXPECT_GE(voice.Position, 10);

    // Another stale value proves the ended voice keeps writing zeros in every later block.
    SetGroup(0, {99, 99, 99, 99});
    MixVoices();
    EXPECT_EQ(Column(0), std::vector<int16_t>(Frames, 0));
    EXPECT_GE(voice.Position, 10);
}

TEST_F(MixerTest, LoopEndWithLargeStepRestartsExactlyAtLoopStart) {
    std::vector<int8_t> data = Ramp(16);
    Voice& voice = Play(0, data, 0x300); // 3 bytes per sample
    voice.LoopStart = 4;
    voice.LoopEnd = 10;
    // With the play end at 10, position 10 itself counts as past the end, as the restart from 10
    // to 4 in the expected list shows.
    voice.PlayEnd = 10;
    MixVoices();
    // 0, 3, 6, 9, then 12 is past the end: 4, not 4 + 2; 7, then 10: 4 again.
    const int expected[] = {0, 3, 6, 9, 4, 7, 4, 7, 4, 7};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Product(i, 0), data[expected[i]] * 64) << i;
    }
}

TEST_F(MixerTest, LoopRestartKeepsTheFraction) {
    std::vector<int8_t> data = Ramp(16);
    // 0x0280 is 2 whole bytes plus a half.
    Voice& voice = Play(0, data, 0x0280); // 2.5 bytes per sample
    voice.PosFraction = 0x80;
    voice.LoopStart = 4;
    voice.LoopEnd = 10;
    voice.PlayEnd = 10;
    MixVoices();
    // 0.5, 3.0, 5.5, 8.0, 10.5 -> 4.5, 7.0, 9.5, 12.0 -> 4.0, 6.5
    const int expected[] = {0, 3, 5, 8, 4, 7, 9, 4, 6};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Product(i, 0), data[expected[i]] * 64) << i;
    }
}

TEST_F(MixerTest, MixingFlipsTheParityAndHandsOverTheHalfWrittenLast) {
    Player.BlockParity = 0;
    // WriteHalf is set by hand to half 2, as after a combine into half 2.
    SoundBlock.WriteHalf = SoundBlock.Half2;
    MixVoices();
    EXPECT_EQ(Player.BlockParity, 1);
    // MixVoices hands the half written last to playback, with the play position at the start of
    // that half.
    EXPECT_EQ(SoundBlock.PlayHalf, SoundBlock.Half2);
    EXPECT_EQ(SoundBlock.PlayPosition, SoundBlock.Half2);
    // This combine writes half 1, so the next mix hands half 1 over and flips the parity back.
    CombineVoices();
    MixVoices();
    EXPECT_EQ(Player.BlockParity, 0);
    EXPECT_EQ(SoundBlock.PlayHalf, SoundBlock.Half1);
}

} // namespace
