/*
 * Implements the Stereo-In-One analog model for two printer ports. PowerOn clears both units,
 * Apply updates the addressed unit from each tap event, and Level sums the latched bytes of the
 * plugged units whose printer is present. The three functions are bundled into
 * AnalogStereoInOneModel.
 */
#include "platform/sound/analog_stereo_in_one.h"

#include "platform/sound/analog_output.h"

namespace {

void PowerOn(AnalogOutput& a) {
    a.StereoInOne = {};
}

bool Apply(AnalogOutput& a, const TapEvent& e, uint64_t time) {
    AnalogStereoInOne& device = a.StereoInOne[e.Unit & 1];
    if (e.Source == TapSource::StereoInOne) {
        device.Plugged = true;
        device.LastLatch = time;
        device.Latches[e.Channel & 1] = static_cast<uint8_t>(e.Value);
        return true;
    }
    // A data write arriving more than PlugSwitchTicks after the last latch marks the unit
    // unplugged; checking time > LastLatch first keeps the unsigned subtraction from wrapping.
    if (e.Source == TapSource::LptData && device.Plugged && time > device.LastLatch &&
        time - device.LastLatch > PlugSwitchTicks) {
        device.Plugged = false;
        return true;
    }
    return false;
}

StereoLevel Level(const AnalogOutput& a, uint64_t) {
    StereoLevel level;
    for (size_t unit = 0; unit < a.StereoInOne.size(); ++unit) {
        const AnalogStereoInOne& device = a.StereoInOne[unit];
        if (a.PrinterPresent[unit] && device.Plugged) {
            level.Left += device.Latches[0] * PrinterDacStep;
            level.Right += device.Latches[1] * PrinterDacStep;
        }
    }
    return level;
}

} // namespace

const AnalogModel AnalogStereoInOneModel{PowerOn, Apply, Level, nullptr, nullptr, nullptr};
