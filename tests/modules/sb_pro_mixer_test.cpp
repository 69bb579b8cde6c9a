#include "modules/sb_pro_mixer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "modules/sound_blaster_config.h"
#include "support/detected_card.h"
#include "support/machine_fixture.h"

namespace {

using namespace machine_test;

constexpr uint16_t CardBase = 0x220;
constexpr uint8_t MasterRegister = 0x22, VoiceRegister = 0x04, LineRegister = 0x2E;
constexpr uint8_t MicRegister = 0x0A, InputRegister = 0x0C;

// A card at 0x220 with the mixer of the given DSP generation, found by the detection or not.
class SbProMixerTest : public MachineFixture {
protected:
    void SetUp() override { UseCard(3, 2, true); }
    void TearDown() override {
        SbConfig = SoundBlasterConfig{};
        MixerSettings = MixerSettingsRecord{};
        MachineFixture::TearDown();
    }
    void UseCard(uint8_t major, uint8_t minor, bool proMixer) {
        Configure(CardConfig(major, minor, CardBase));
        UseDetectedCard(CardBase, proMixer);
    }
};

// The bytes WriteMixer put into each register, by register.
std::map<uint8_t, uint8_t> WrittenRegisters() {
    std::map<uint8_t, uint8_t> written;
    for (const TapEvent& e : TakeTaps(TapSource::MixerWrite)) {
        written[e.Channel] = static_cast<uint8_t>(e.Extra);
    }
    return written;
}

// A register as the chip holds it becomes the faders' levels: a nibble n shows as 4n + 3. The
// Pro keeps three bits of each nibble and reads the lowest as 1; the SB 16 keeps all four.
TEST_F(SbProMixerTest, ReadingTheChipSetsTheLevelsFromItsNibbles) {
    struct Case {
        uint8_t Major, Minor;
        uint8_t Register, Written;
        uint8_t MixerSettingsRecord::* Left;
        uint8_t MixerSettingsRecord::* Right;
        uint8_t LeftLevel, RightLevel;
    };
    using M = MixerSettingsRecord;
    const Case cases[] = {
        {4, 5, MasterRegister, 0x00, &M::MainLeft, &M::MainRight, 3, 3},
        {3, 2, MasterRegister, 0x00, &M::MainLeft, &M::MainRight, 7, 7},
        {3, 2, MasterRegister, 0xFF, &M::MainLeft, &M::MainRight, 63, 63},
        {3, 2, VoiceRegister, 0xA4, &M::VoiceLeft, &M::VoiceRight, 47, 23},
        {4, 5, VoiceRegister, 0x3C, &M::VoiceLeft, &M::VoiceRight, 15, 51},
        {3, 2, LineRegister, 0x4E, &M::LineLeft, &M::LineRight, 23, 63},
        {4, 5, LineRegister, 0xF0, &M::LineLeft, &M::LineRight, 63, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DSP " << int(c.Major) << ", register "
                                        << int(c.Register) << " = " << int(c.Written));
        UseCard(c.Major, c.Minor, true);
        WriteMixer(CardBase, c.Register, c.Written);
        ReadMixer();
        EXPECT_EQ(MixerSettings.*c.Left, c.LeftLevel);
        EXPECT_EQ(MixerSettings.*c.Right, c.RightLevel);
    }
}

TEST_F(SbProMixerTest, ReadingTheChipSetsMicrophoneLevelAndInput) {
    struct Case {
        uint8_t Mic, Input;
        uint8_t MicLevel, InputSource;
    };
    const Case cases[] = {
        {0, 0, 7, MicrophoneInput},
        {5, 6, 47, LineInput},
        {7, 2, 63, MicrophoneInput}, // bit 1 alone is a microphone too
        {3, 0x20, 31, 6},            // the input filter switched off: no input of the two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mic " << int(c.Mic) << ", input " << int(c.Input));
        WriteMixer(CardBase, MicRegister, c.Mic);
        WriteMixer(CardBase, InputRegister, c.Input);
        ReadMixer();
        EXPECT_EQ(MixerSettings.MicLevel, c.MicLevel);
        EXPECT_EQ(MixerSettings.InputSource, c.InputSource);
    }
}

// The levels go out as level div 4 in a nibble, left high, right low; the microphone's as
// level div 8; the input as 0 or 6, the register's other bits cleared.
TEST_F(SbProMixerTest, WritingPutsTheLevelsIntoTheRegisters) {
    struct Case {
        MixerSettingsRecord Settings;
        uint8_t Master, Voice, Line, Mic;
        int Input; // -1: the input register is not written
    };
    const Case cases[] = {
        {{63, 63, 63, 63, 63, 63, 63, LineInput}, 0xFF, 0xFF, 0xFF, 7, 6},
        {{0, 0, 0, 0, 0, 0, 0, MicrophoneInput}, 0x00, 0x00, 0x00, 0, 0},
        {{18, 40, 47, 23, 3, 62, 8, LineInput}, 0x4A, 0xB5, 0x0F, 1, 6},
        {{4, 7, 60, 1, 33, 32, 7, 0}, 0x11, 0xF0, 0x88, 0, -1},
        {{4, 7, 60, 1, 33, 32, 15, 6}, 0x11, 0xF0, 0x88, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "master " << int(c.Master) << ", input " << int(c.Settings.InputSource));
        WriteMixer(CardBase, InputRegister, 0x2A);
        TakeTaps();
        MixerSettings = c.Settings;
        WriteMixer();
        const std::map<uint8_t, uint8_t> written = WrittenRegisters();
        EXPECT_EQ(written.at(MasterRegister), c.Master);
        EXPECT_EQ(written.at(VoiceRegister), c.Voice);
        EXPECT_EQ(written.at(LineRegister), c.Line);
        EXPECT_EQ(written.at(MicRegister), c.Mic);
        if (c.Input < 0) {
            EXPECT_EQ(written.count(InputRegister), 0u);
            EXPECT_EQ(ReadMixer(CardBase, InputRegister), 0x2A) << "left as it was";
        } else {
            EXPECT_EQ(written.at(InputRegister), c.Input);
            EXPECT_EQ(ReadMixer(CardBase, InputRegister), c.Input);
        }
    }
}

// The chip's levels read and written back unchanged leave it as it was.
TEST_F(SbProMixerTest, ReadThenWrittenTheChipKeepsItsLevels) {
    const std::vector<std::pair<uint8_t, uint8_t>> registers = {
        {MasterRegister, 0xB3}, {VoiceRegister, 0x5D}, {LineRegister, 0x2F},
        {MicRegister, 0x05},    {InputRegister, 0x06},
    };
    for (const auto& [reg, value] : registers) {
        WriteMixer(CardBase, reg, value);
    }
    std::vector<uint8_t> before;
    for (const auto& entry : registers) {
        before.push_back(ReadMixer(CardBase, entry.first));
    }
    ReadMixer();
    WriteMixer();
    for (size_t i = 0; i < registers.size(); ++i) {
        EXPECT_EQ(ReadMixer(CardBase, registers[i].first), before[i]) << int(registers[i].first);
    }
}

// Without a Pro mixer the chip is neither read nor written; the levels stay as kept.
TEST_F(SbProMixerTest, WithoutAProMixerNothingReachesTheCard) {
    UseCard(2, 1, false);
    MixerSettings.MainLeft = 40;
    MixerSettings.InputSource = LineInput;
    TakeTaps();
    ReadMixer();
    WriteMixer();
    EXPECT_EQ(MixerSettings.MainLeft, 40);
    EXPECT_EQ(MixerSettings.MainRight, 0);
    EXPECT_EQ(MixerSettings.InputSource, LineInput);
    EXPECT_TRUE(TakeTaps(TapSource::MixerWrite).empty());
}

} // namespace
