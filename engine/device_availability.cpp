/*
 * Answers, per play device, whether the Sound Blaster found at start-up can serve it; any device
 * not listed here is always available.
 */
#include "engine/device_availability.h"

#include "modules/sound_blaster_config.h"

bool DeviceAvailable(PlayDevice device) {
    switch (device) {
    case DeviceSoundBlaster:
    case DeviceSbPlusLptDac:
        return SbConfig.SbPresent;
    case DeviceSoundBlaster2:
        // A present card with a version-1 DSP fails this test.
        return SbConfig.SbPresent && SbConfig.DspMajor >= 2;
    case DeviceSoundBlasterPro:
        return SbConfig.SbPresent && SbConfig.HasProMixer;
    case DeviceSb16Mono:
    case DeviceSb16Stereo:
        return SbConfig.SbPresent && SbConfig.Dsp16Bit;
    default:
        return true;
    }
}
