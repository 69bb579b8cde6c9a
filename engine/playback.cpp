#include "engine/playback.h"

#include "engine/mix_rate.h"
#include "engine/output_hardware.h"
#include "engine/player_state.h"
#include "engine/sequencer.h"
#include "engine/sound_block.h"
#include "modules/sound_blaster_config.h"

namespace {

// The flags every device start sets, then the device's own start. The timer-driven devices
// get their rate last, once their handler is in place.
void StartSelectedDevice(const OutputHardware& hw) {
    const uint8_t device = Player.Device.load();
    const OutputForm& form = DeviceForm(device);
    Player.DmaDriven = form.Dma;
    Player.StereoOutput = form.Stereo;
    Player.WideOutput = form.Wide;
    if (form.Dma) {
        Player.StopRequest = 0;
    }
    hw.StartDevice(PlayDevice(device));
    if (!form.Dma) {
        hw.SetTimerDivisor(Player.TimerDivisor);
    }
}

} // namespace

void InitEngine() {
    for (std::atomic<uint8_t>& enabled : Player.VoiceEnabled) {
        enabled = 1;
    }
    PlaceSoundBlock(DefaultSoundBlockAddress);
    Player.Playing = 0;
    Player.TickCounter = 0;
    Player.StereoMixing = 0;
    Player.BlockLength = FirstBlockLength;
}

void StartSong() {
    const OutputHardware& hw = Hardware();
    if (Player.Playing) {
        StopPlayback();
    }

    hw.HoldCpu();
    hw.SaveVectors();
    ResetSongState();
    ResetOutputHalves();
    FillSoundBlock(SilenceByte(Player.Device.load()));
    Player.BlockReady = 1;
    hw.ReleaseCpu();

    StartOutput();
    Player.Playing = 1;
}

void ResumePlayback() {
    if (Player.Playing) {
        StopPlayback();
    }
    Hardware().HoldCpu();
    SoundBlock.WriteHalf = SoundBlock.Half1;
    Hardware().ReleaseCpu();
    StartOutput();
    Player.Playing = 1;
}

void StartOutput() {
    const OutputHardware& hw = Hardware();

    // Stop what runs. A Sound Blaster device is stopped through its handler; a timer-driven
    // one only after the block end in progress has passed, so the timer is not taken from
    // under it.
    if (Player.Playing && Player.DmaDriven) {
        hw.StopDmaDevice(Player.StereoOutput != 0);
        hw.HoldCpu();
    } else {
        hw.HoldCpu();
        hw.SpeakerOff();
        if (Player.Playing && Player.BlockReady.load()) {
            hw.ReleaseCpu();
            hw.WaitForBlockEnd();
            hw.HoldCpu();
        }
        hw.StopTimerDevice();
    }

    // The first block every device plays is silence.
    const uint8_t device = Player.Device.load();
    ResetOutputHalves();
    FillSoundBlock(SilenceByte(device));
    if (SbConfig.Dsp16Bit) {
        hw.ResetDsp();
    }

    // With no time constant in use yet, the rate always counts as changed, so a Sound Blaster
    // device re-arms at its first interrupt; the timer is programmed by the device start.
    Player.TimeConstant = 0;
    Player.DspReprogram = 1;
    // Quirk: a device start sets the output filter from OutFilter itself, so a toggle asked for
    // while nothing played is dropped here, on a resume as on a new song, rather than flipping
    // the filter back at the first block.
    Player.FilterToggleRequest = 0;
    Player.Playing = 0;
    Player.RateLive = 0;
    SetMixRate(Player.MixRate.load());
    Player.RateLive = 1;
    Player.Playing = 1;
    Player.WideOutput = 0;

    StartSelectedDevice(hw);
    hw.ReleaseCpu();
}

void StopPlayback() {
    const OutputHardware& hw = Hardware();
    const uint8_t device = Player.Device.load();
    const bool dmaDevice = DeviceForm(device).Dma != 0;

    if (dmaDevice) {
        hw.StopDmaDevice(device == DeviceSoundBlasterPro);
    }
    hw.HoldCpu();
    if (!dmaDevice) {
        hw.StopTimerDevice();
    }
    // The clock was only kept approximately while the timer ran at the mixing rate; it is
    // set again after every device alike.
    hw.ResyncClock();
    if (device == DevicePcSpeaker) {
        hw.SpeakerOff();
    } else if (device == DeviceAdlib) {
        hw.SilenceFm();
    }
    Player.Playing = 0;
    hw.ReleaseCpu();
}
