/*
 * Tests the player's output control: starting a device from rest, switching devices while a song
 * plays, stopping, starting a song and resuming a paused one. Each test resets the engine, runs
 * InitEngine and loads a small song. Tests that check hardware order install a recording hardware
 * layer just before the call under test and compare the named calls it recorded, in order. In
 * these recordings, device work sits between HoldCpu and ReleaseCpu, and DMA devices are stopped
 * with StopDmaDevice before the CPU is held. Other tests check the player flags, the output halves
 * and the silence byte that fills both buffers after a start.
 */
#include "engine/playback.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/block_end.h"
#include "engine/player_state.h"
#include "engine/sound_block.h"
#include "engine/voice.h"
#include "modules/sound_blaster_config.h"
#include "support/engine_song.h"
#include "support/recording_hardware.h"

namespace {

using Calls = std::vector<std::string>;

class PlaybackTest : public testing::Test {
protected:
    void SetUp() override {
        ResetEngineForTest();
        InitEngine();
        // An assert here ends the test before its body if the song fails to load.
        ASSERT_TRUE(LoadTinySong());
    }
    void TearDown() override { ResetEngineForTest(); }

    // True only if every byte of both the output area and the mix buffer equals `value`. A start
    // fills both with the device's silence.
    static bool WholeBlockIs(uint8_t value) {
        const uint8_t* area = SoundBlock.OutputArea;
        const uint8_t* mix = reinterpret_cast<const uint8_t*>(SoundBlock.MixBuffer);
        auto is = [value](uint8_t b) { return b == value; };
        return std::all_of(area, area + OutputAreaBytes, is) &&
               std::all_of(mix, mix + MixBufferBytes, is);
    }
};

TEST_F(PlaybackTest, InitEngineSetsTheStartValues) {
    // Every value set here differs from what InitEngine sets, so each expectation below proves a
    // reset.
    Player.VoiceEnabled[2] = 0;
    Player.Playing = 1;
    Player.TickCounter = 99;
    Player.StereoMixing = 1;
    Player.BlockLength = 500;
    InitEngine();
    for (const auto& enabled : Player.VoiceEnabled) {
        EXPECT_EQ(enabled, 1);
    }
    EXPECT_EQ(Player.Playing, 0);
    EXPECT_EQ(Player.TickCounter, 0u);
    EXPECT_EQ(Player.StereoMixing, 0);
    // The block length returns to 32 whatever it was before.
    EXPECT_EQ(Player.BlockLength, 32);
    EXPECT_NE(SoundBlock.OutputArea, nullptr);
    EXPECT_NE(SoundBlock.MixBuffer, nullptr);
}

struct StartCase {
    const char* Name;
    PlayDevice Device;
    bool Dsp16;
    // Expected player flags, and the silence byte: 0x80 for the 8-bit forms, 0x00 for the 16-bit
    // ones.
    uint8_t Dma, Stereo, Wide, Silence;
    Calls Expected; // from a stopped player
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.Name;
}

// In these cases, ResetDsp is recorded exactly when Dsp16 is true, even for the timer-driven
// StereoInOne. Devices with Dma 0 end their start with SetTimerDivisor 66 inside the CPU hold, and
// DMA devices set no divisor.
const StartCase StartCases[] = {
    {"Sb",
     DeviceSoundBlaster,
     false,
     1,
     0,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 0", "ReleaseCpu"}},
    {"Sb2",
     DeviceSoundBlaster2,
     true,
     1,
     0,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "ResetDsp", "StartDevice 1", "ReleaseCpu"}},
    {"SbPro",
     DeviceSoundBlasterPro,
     false,
     1,
     1,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 2", "ReleaseCpu"}},
    {"Sb16Mono",
     DeviceSb16Mono,
     true,
     1,
     0,
     1,
     0x00,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "ResetDsp", "StartDevice 3", "ReleaseCpu"}},
    {"Sb16Stereo",
     DeviceSb16Stereo,
     true,
     1,
     1,
     1,
     0x00,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "ResetDsp", "StartDevice 4", "ReleaseCpu"}},
    {"LptDac",
     DeviceLptDac,
     false,
     0,
     0,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 5", "SetTimerDivisor 66",
      "ReleaseCpu"}},
    {"StereoDac",
     DeviceLptStereoDac,
     false,
     0,
     1,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 6", "SetTimerDivisor 66",
      "ReleaseCpu"}},
    {"StereoInOne",
     DeviceStereoInOne,
     true,
     0,
     1,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "ResetDsp", "StartDevice 7", "SetTimerDivisor 66",
      "ReleaseCpu"}},
    {"Speaker",
     DevicePcSpeaker,
     false,
     0,
     0,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 8", "SetTimerDivisor 66",
      "ReleaseCpu"}},
    {"Adlib",
     DeviceAdlib,
     false,
     0,
     0,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 9", "SetTimerDivisor 66",
      "ReleaseCpu"}},
    {"SbPlusDac",
     DeviceSbPlusLptDac,
     false,
     0,
     1,
     0,
     0x80,
     {"HoldCpu", "SpeakerOff", "StopTimerDevice", "StartDevice 10", "SetTimerDivisor 66",
      "ReleaseCpu"}},
};

class StartOutputDevices : public PlaybackTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartOutputDevices, SetsTheOutputFormAndStartsTheDevice) {
    const StartCase& c = GetParam();
    SbConfig.Dsp16Bit = c.Dsp16;
    Player.Device = c.Device;
    Player.WideOutput = 1; // left from an earlier device
    // A DMA start clears this request and a timer start leaves it, as the StopRequest check below
    // expects.
    Player.StopRequest = 1;
    // 0x33 is neither silence byte, so the silence check proves the start overwrote both buffers.
    FillSoundBlock(0x33);
    InstallRecordingHardware();

    StartOutput();

    EXPECT_EQ(RecordedHardwareCalls(), c.Expected);
    EXPECT_EQ(Player.DmaDriven, c.Dma);
    EXPECT_EQ(Player.StereoOutput, c.Stereo);
    EXPECT_EQ(Player.WideOutput, c.Wide);
    // Only DMA-driven devices clear the stop request.
    EXPECT_EQ(Player.StopRequest, c.Dma ? 0 : 1);
    EXPECT_TRUE(WholeBlockIs(c.Silence));
    EXPECT_EQ(Player.Playing, 1);
    EXPECT_EQ(Player.RateLive, 1);
    EXPECT_EQ(Player.DspReprogram, 1);
    // After a start, half 1 counts as written last, so the first combine fills half 2.
    EXPECT_EQ(SoundBlock.WriteHalf, SoundBlock.Half1);
    // Half 2 begins one block into the output area.
    EXPECT_EQ(SoundBlock.Half2, Player.BlockLength * FrameBytes(c.Device));
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, StartOutputDevices, testing::ValuesIn(StartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlaybackTest, SwitchingFromSbProToLptDacRestoresTheCardBeforeTakingTheTimer) {
    Player.Device = DeviceSoundBlasterPro;
    // The song is started on the Sound Blaster Pro before recording begins, so only the switch is
    // recorded.
    StartSong();
    Player.Device = DeviceLptDac;
    InstallRecordingHardware();

    StartOutput();

    // The card is stopped, with the mixer named, before the CPU is held. SpeakerOff and
    // StopTimerDevice, which a start from rest records, do not appear.
    const Calls expected = {"StopDmaDevice mixer", "HoldCpu", "StartDevice 5", "SetTimerDivisor 66",
                            "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
    EXPECT_EQ(Player.DmaDriven, 0);
    EXPECT_EQ(Player.StereoOutput, 0);
    // The mix rate follows the new device.
    EXPECT_EQ(Player.MixRate, 18078);
}

TEST_F(PlaybackTest, SwitchingFromAMonoDmaDeviceLeavesTheMixerAlone) {
    SbConfig.Dsp16Bit = true;
    Player.Device = DeviceSb16Mono;
    StartSong();
    Player.Device = DeviceSb16Stereo;
    InstallRecordingHardware();

    StartOutput();

    // Unlike the Sound Blaster Pro, stopping this card records no mixer. The new device's DSP
    // reset and start follow under one CPU hold.
    const Calls expected = {"StopDmaDevice", "HoldCpu", "ResetDsp", "StartDevice 4", "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
    EXPECT_EQ(Player.WideOutput, 1);
    EXPECT_EQ(Player.StereoOutput, 1);
}

TEST_F(PlaybackTest, SwitchingFromATimerDeviceWaitsForTheBlockEndWithoutTheCpu) {
    Player.Device = DevicePcSpeaker;
    StartSong();
    Player.Device = DeviceSoundBlaster;
    InstallRecordingHardware();

    StartOutput();

    // The speaker is turned off under a short CPU hold. The wait for the block end runs with the
    // CPU released, and the timer stop and device start come under a second hold.
    const Calls expected = {"HoldCpu", "SpeakerOff",      "ReleaseCpu",    "WaitForBlockEnd",
                            "HoldCpu", "StopTimerDevice", "StartDevice 0", "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
    EXPECT_EQ(Player.DmaDriven, 1);
    EXPECT_EQ(Player.MixRate, 18181);
}

TEST_F(PlaybackTest, NoWaitWhileABlockEndIsUnderWay) {
    Player.Device = DeviceLptDac;
    StartSong();
    // A cleared BlockReady marks a block end as under way. The start then records the same calls
    // as a start from rest, with no release and no wait.
    Player.BlockReady = 0;
    InstallRecordingHardware();
    StartOutput();
    const Calls expected = {"HoldCpu",       "SpeakerOff",         "StopTimerDevice",
                            "StartDevice 5", "SetTimerDivisor 66", "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

struct StopCase {
    const char* Name;
    PlayDevice Device;
    Calls Expected;
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.Name;
}

class StopPlaybackDevices : public PlaybackTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopPlaybackDevices, GivesTheHardwareBack) {
    const StopCase& c = GetParam();
    // Dsp16 is on for every stop case, so differences in the recorded list come from the device
    // alone.
    SbConfig.Dsp16Bit = true;
    Player.Device = c.Device;
    StartSong();
    InstallRecordingHardware();

    StopPlayback();

    EXPECT_EQ(RecordedHardwareCalls(), c.Expected);
    EXPECT_EQ(Player.Playing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, StopPlaybackDevices,
    testing::Values(
        StopCase{
            "Sb", DeviceSoundBlaster, {"StopDmaDevice", "HoldCpu", "ResyncClock", "ReleaseCpu"}},
        StopCase{"SbPro",
                 DeviceSoundBlasterPro,
                 {"StopDmaDevice mixer", "HoldCpu", "ResyncClock", "ReleaseCpu"}},
        StopCase{"Sb16Stereo",
                 DeviceSb16Stereo,
                 {"StopDmaDevice", "HoldCpu", "ResyncClock", "ReleaseCpu"}},
        StopCase{
            "LptDac", DeviceLptDac, {"HoldCpu", "StopTimerDevice", "ResyncClock", "ReleaseCpu"}},
        StopCase{"Speaker",
                 DevicePcSpeaker,
                 {"HoldCpu", "StopTimerDevice", "ResyncClock", "SpeakerOff", "ReleaseCpu"}},
        StopCase{"Adlib",
                 DeviceAdlib,
                 {"HoldCpu", "StopTimerDevice", "ResyncClock", "SilenceFm", "ReleaseCpu"}},
        StopCase{"SbPlusDac",
                 DeviceSbPlusLptDac,
                 {"HoldCpu", "StopTimerDevice", "ResyncClock", "ReleaseCpu"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlaybackTest, StartSongResetsTheSongAndStartsFromSilence) {
    Player.Device = DeviceSb16Stereo;
    SbConfig.Dsp16Bit = true;
    Player.SongEnded = 1;
    Player.FilterToggleRequest = 1;
    Player.BlockReady = 0;
    Player.TickCounter = 500;
    Player.VoiceEnabled[1] = 0;
    Voices[2].Period = 123;
    // Playing and DmaDriven are set by hand, so StartSong first takes the stop path for a running
    // DMA song.
    Player.Playing = 1;
    Player.DmaDriven = 1;
    InstallRecordingHardware();

    StartSong();

    // Three CPU holds in order: stopping the running song, saving vectors with the song state, and
    // starting the device.
    const Calls expected = {"StopDmaDevice", "HoldCpu",       "ResyncClock",
                            "ReleaseCpu",                                   // the running song
                            "HoldCpu",       "SaveVectors",   "ReleaseCpu", // the song state
                            "HoldCpu",       "SpeakerOff",    "StopTimerDevice",
                            "ResetDsp",      "StartDevice 4", "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
    EXPECT_EQ(Player.Playing, 1);
    EXPECT_EQ(Player.SongEnded, 0);
    EXPECT_EQ(Player.FilterToggleRequest, 0);
    EXPECT_EQ(Player.BlockReady, 1);
    EXPECT_EQ(Player.TickCounter, 0u);
    EXPECT_EQ(Player.VoiceEnabled[1], 1);
    // Voice periods return to StartPeriod.
    EXPECT_EQ(Voices[2].Period, StartPeriod);
    EXPECT_EQ(Player.MixRate, 18181);
    EXPECT_TRUE(WholeBlockIs(0)); // silence of the 16-bit devices
}

TEST_F(PlaybackTest, ResumeContinuesWhereTheSongWasPaused) {
    Player.Device = DeviceLptDac;
    StartSong();
    // Eight block ends move the song on, so a resume that restarted the song would show in the
    // counters and positions below.
    for (int i = 0; i < 8; ++i) {
        BlockEnd();
    }
    StopPlayback();
    // A filter toggle asked for while paused is dropped: the device start sets the filter.
    Player.FilterToggleRequest = 1;
    const uint32_t ticks = Player.TickCounter;
    const uint32_t rowAddress = Player.RowAddress;
    const uint16_t position = Voices[0].Position;
    const uint8_t countdown = Player.TickCountdown;
    // Voice 0 must still have a sample for the resume to have a note to continue.
    ASSERT_EQ(Voices[0].SampleIndex, 0);

    ResumePlayback();

    EXPECT_EQ(Player.Playing, 1);
    EXPECT_EQ(Player.TickCounter, ticks);
    EXPECT_EQ(Player.RowAddress, rowAddress);
    EXPECT_EQ(Player.TickCountdown, countdown);
    EXPECT_EQ(Voices[0].Position, position);
    EXPECT_EQ(Voices[0].SampleIndex, 0);
    // Resume leaves half 1 as written last, as a fresh start does.
    EXPECT_EQ(SoundBlock.WriteHalf, SoundBlock.Half1);
    EXPECT_TRUE(WholeBlockIs(Silence8Bit));
    EXPECT_EQ(Player.FilterToggleRequest, 0);

    BlockEnd(); // the note goes on sounding at once
    // Half 2 holds a byte other than the 8-bit silence: the first block after resume already
    // carries the voice.
    EXPECT_EQ(SoundBlock.OutputArea[SoundBlock.Half2], 153);
}

TEST_F(PlaybackTest, ResumeWhilePlayingStopsFirst) {
    Player.Device = DeviceAdlib;
    StartSong();
    InstallRecordingHardware();
    ResumePlayback();
    // The first five calls are the full Adlib stop. Then come an empty CPU hold and release, and
    // the start of the same device.
    const Calls expected = {"HoldCpu",    "StopTimerDevice", "ResyncClock",   "SilenceFm",
                            "ReleaseCpu", "HoldCpu",         "ReleaseCpu",    "HoldCpu",
                            "SpeakerOff", "StopTimerDevice", "StartDevice 9", "SetTimerDivisor 66",
                            "ReleaseCpu"};
    EXPECT_EQ(RecordedHardwareCalls(), expected);
}

} // namespace
