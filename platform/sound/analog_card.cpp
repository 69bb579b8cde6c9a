#include "platform/sound/analog_card.h"

#include "platform/sound/analog_output.h"

namespace {

constexpr float DspFullScale = 32768;
constexpr uint8_t Both = 2; // the channel of a mono sample

// Time from `since` to `now`; none when an event recorded a little behind another comes later.
uint64_t Elapsed(uint64_t now, uint64_t since) {
    return now > since ? now - since : 0;
}

void PowerOn(AnalogOutput& a) {
    AnalogCard& card = a.Card;
    card.DspHeld = {};
    card.DspSpeakerOn = false;
    card.Mixer = PowerOnMixerGains(a.Generation);
    card.SbPlusDac = false;
    card.LastDirect = 0;
}

bool Apply(AnalogOutput& a, const TapEvent& e, uint64_t time) {
    AnalogCard& card = a.Card;
    switch (e.Source) {
    case TapSource::DspSample: {
        const float level = static_cast<float>(e.Value) / DspFullScale;
        if (e.Channel == Both) {
            card.DspHeld = {level, level};
        } else {
            card.DspHeld[e.Channel & 1] = level;
        }
        card.SbPlusDac = false; // the card plays as a card again
        return true;
    }
    case TapSource::DspDirect: {
        const float level = static_cast<float>(e.Value) / DspFullScale;
        card.DspHeld = {level, level};
        card.SbPlusDac = true;
        card.LastDirect = time;
        return true;
    }
    case TapSource::DspSpeaker:
        card.DspSpeakerOn = e.Value != 0;
        return true;
    case TapSource::DspReset:
        // Quirk: the DSP's start-up sets the converter to the middle (silence), so after a reset
        // it no longer holds the last sample it played.
        card.DspHeld = {};
        return true;
    case TapSource::MixerWrite:
        ApplyMixerWrite(card.Mixer, a.Generation, e.Channel, static_cast<uint8_t>(e.Value));
        return true;
    case TapSource::LptData:
        // LPT2 written on its own for a while: its DAC has the left speaker back.
        if ((e.Unit & 1) == 1 && card.SbPlusDac &&
            Elapsed(time, card.LastDirect) > PlugSwitchTicks) {
            card.SbPlusDac = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Per side, before the output filter.
StereoLevel Level(const AnalogOutput& a, uint64_t) {
    const AnalogCard& card = a.Card;
    const bool muted = a.Generation != CardGeneration::Sb16 && !card.DspSpeakerOn;
    if (muted) {
        return {};
    }
    const CardMixerGains& m = card.Mixer;
    const float left = card.DspHeld[0] * m.Voice[0] * m.Master[0];
    if (card.SbPlusDac) {
        return {left, 0}; // wired to the left speaker only
    }
    return {left, card.DspHeld[1] * m.Voice[1] * m.Master[1]};
}

StereoLevel Filter(AnalogOutput& a, StereoLevel mean) {
    if (a.Generation != CardGeneration::SbPro) {
        return mean;
    }
    // On a Pro the filter runs all the time, so switching it keeps its state continuous.
    LowPassFilter& filter = a.Card.OutputFilter;
    const StereoLevel filtered{FilterLowPass(filter, 0, mean.Left),
                               FilterLowPass(filter, 1, mean.Right)};
    return a.Card.Mixer.OutputFilter ? filtered : mean;
}

void SettleFilter(AnalogOutput& a, StereoLevel level) {
    PrimeLowPass(a.Card.OutputFilter, 0, level.Left);
    PrimeLowPass(a.Card.OutputFilter, 1, level.Right);
}

} // namespace

LowPassFilter ProOutputFilter() {
    LowPassFilter filter;
    ConfigureLowPass(filter, ProFilterHz, AnalogRate);
    return filter;
}

const AnalogModel AnalogCardModel{PowerOn, Apply, Level, nullptr, Filter, SettleFilter};
