/*
 * Builds each sample slot from InstrumentSlots. The slot's name, volume and finetune are paired
 * with the data and loop from the matching synthesis routine, and the slots that follow get the
 * credit lines as names.
 */
#include "tools/demo_module/instruments.h"

#include "tools/demo_module/synthesis.h"

namespace {

SynthSample Synthesize(Instrument instrument) {
    switch (instrument) {
    case Instrument::Kick:
        return SynthesizeKick();
    case Instrument::Snare:
        return SynthesizeSnare();
    case Instrument::HiHat:
        return SynthesizeHiHat();
    case Instrument::Bass:
        return SynthesizeBass();
    case Instrument::Lead:
        return SynthesizeLead();
    case Instrument::PadMinor:
        return SynthesizeChordPad(true);
    case Instrument::PadMajor:
        return SynthesizeChordPad(false);
    case Instrument::Pluck:
        return SynthesizePluck();
    case Instrument::Chip:
        return SynthesizeChipSquare();
    }
    // Reached only by a value outside the enum; the empty sample has no data and no loop.
    return {};
}

} // namespace

void MakeInstruments(std::array<ModSample, SampleSlots>& samples) {
    for (const InstrumentSlot& slot : InstrumentSlots) {
        // Instrument numbers start at 1, so Kick fills index 0 and Chip index 8.
        ModSample& sample = samples[size_t(slot.Number) - 1];
        SynthSample synth = Synthesize(slot.Number);
        sample.Name = std::string(slot.Name);
        sample.Volume = slot.Volume;
        sample.Finetune = slot.Finetune;
        sample.Data = std::move(synth.Data);
        sample.LoopStart = synth.LoopStart;
        sample.LoopLength = synth.LoopLength;
    }
    const size_t firstCredit = InstrumentSlots.size();
    for (size_t i = 0; i < CreditLines.size(); ++i) {
        // With nine instruments the credits go to indices 9 to 12, and only their names are set.
        samples[firstCredit + i].Name = std::string(CreditLines[i]);
    }
}
