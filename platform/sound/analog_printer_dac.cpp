#include "platform/sound/analog_printer_dac.h"

#include "platform/sound/analog_output.h"

namespace {

void PowerOn(AnalogOutput& a) {
    a.PrinterDacs = {};
}

bool Apply(AnalogOutput& a, const TapEvent& e, uint64_t) {
    switch (e.Source) {
    case TapSource::LptData:
        a.PrinterDacs[e.Unit & 1].Data = static_cast<uint8_t>(e.Value);
        return true;
    case TapSource::StereoInOne: // the port's device is a Stereo-In-One, no DAC
    case TapSource::DspSample:   // the card's wiring to the left speaker
    case TapSource::DspDirect:
        return true;
    default:
        return false;
    }
}

StereoLevel Level(const AnalogOutput& a, uint64_t) {
    StereoLevel level;
    const bool onePort = a.PrinterPresent[0] != a.PrinterPresent[1];
    const bool cardOnLeft = a.Card.SbPlusDac;
    for (size_t unit = 0; unit < a.PrinterDacs.size(); ++unit) {
        if (!a.PrinterPresent[unit] || a.StereoInOne[unit].Plugged) {
            continue; // nothing to plug a DAC into, or another device there
        }
        const float dac = a.PrinterDacs[unit].Data * PrinterDacStep;
        if (onePort) {
            level.Left += cardOnLeft ? 0 : dac; // with the card on the left, the DAC is right
            level.Right += dac;
        } else if (unit == 0) {
            level.Right += dac;
        } else if (!cardOnLeft) {
            level.Left += dac;
        }
    }
    return level;
}

} // namespace

const AnalogModel AnalogPrinterDacModel{PowerOn, Apply, Level, nullptr, nullptr, nullptr};
