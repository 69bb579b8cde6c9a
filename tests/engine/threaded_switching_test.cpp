// Switching devices and rates from the foreground while the machine thread plays, as the user
// does from the dialogs and keys: after every switch the blocks flow on the new device, and
// nothing hangs. The thread sanitizer build runs this too.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "engine/mix_rate.h"
#include "engine/output_hardware.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "platform/host/audio_sink.h"
#include "platform/machine/machine.h"
#include "platform/sound/machine_thread.h"
#include "support/pc_sound_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits in real time until `blocks` block ends have happened, at most ten seconds.
bool WaitForBlocks(int blocks) {
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    for (int seen = 0; seen < blocks;) {
        const uint8_t parity = Player.BlockParity;
        while (Player.BlockParity == parity) {
            if (Clock::now() > limit) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++seen;
    }
    return true;
}

using ThreadedSwitchingTest = PcSoundTest;

TEST_F(ThreadedSwitchingTest, EveryDeviceInTurnWhilePlaying) {
    PowerOn(Sb16Card());
    Player.Device = DeviceSoundBlaster;
    StartSong();
    ASSERT_TRUE(StartMachineThreadSilently());
    ASSERT_TRUE(WaitForBlocks(2));

    constexpr std::array<PlayDevice, 12> Order = {
        DeviceSb16Stereo,    DeviceLptDac,       DeviceSoundBlasterPro, DeviceAdlib,
        DeviceSoundBlaster,  DeviceStereoInOne,  DeviceSb16Mono,        DevicePcSpeaker,
        DeviceSoundBlaster2, DeviceSbPlusLptDac, DeviceLptStereoDac,    DeviceSb16Stereo};
    for (size_t i = 0; i < Order.size(); ++i) {
        SCOPED_TRACE(int{Order[i]});
        Player.Device = Order[i];
        StartOutput();
        // The rate keys at once after the switch, one way or the other.
        if (i % 2 == 0) {
            RaiseMixRateKey();
        } else {
            LowerMixRateKey();
        }
        ASSERT_TRUE(WaitForBlocks(3)) << "blocks stopped after the switch";
        EXPECT_TRUE(Player.Playing);
        EXPECT_EQ(Player.Device.load(), Order[i]);
    }
    StopPlayback();
    EXPECT_FALSE(Player.Playing);
}

// A host too slow for the rate: every block end takes longer in real time than a block lasts.
// As on a slow PC, the next interrupt then arrives inside it, and the rate goes down.
void (*FastBlockMixed)() = nullptr;

void SlowBlockMixed() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FastBlockMixed();
}

class SlowHostTest : public ThreadedSwitchingTest,
                     public testing::WithParamInterface<PlayDevice> {};

TEST_P(SlowHostTest, ABlockEndSlowerThanItsBlockLowersTheRate) {
    PowerOn(Sb16Card());
    Player.Device = GetParam();
    Player.MixRate = 44100;
    StartSong();
    const uint16_t start = Player.MixRate;
    const uint16_t startConstant = Player.TimeConstant16;
    OutputHardware slow = Hardware();
    FastBlockMixed = slow.BlockMixed;
    slow.BlockMixed = SlowBlockMixed;
    SetOutputHardware(slow);
    ASSERT_TRUE(StartMachineThreadSilently());
    // The card's rates go down one step of the 16-bit time constant per overrun, which takes
    // several steps to change the rate itself.
    auto lowered = [&] {
        DisableInterrupts(); // the handlers write the time constant under the CPU
        const bool down = Player.MixRate < start || Player.TimeConstant16 < startConstant;
        EnableInterrupts();
        return down;
    };
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    while (!lowered() && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(lowered()) << "no overrun";
    std::string error;
    ASSERT_TRUE(StopMachineThread(error)) << error;
    StopPlayback();
}

INSTANTIATE_TEST_SUITE_P(Devices, SlowHostTest,
                         testing::Values(DeviceSb16Stereo, DeviceSoundBlaster, DevicePcSpeaker,
                                         DeviceLptStereoDac),
                         [](const testing::TestParamInfo<PlayDevice>& info) {
                             return "device" + std::to_string(int{info.param});
                         });

} // namespace
