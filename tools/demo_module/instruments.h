#pragma once
// The demo's sample slots: which instrument sits in which slot, its name, volume and finetune.

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/mod_writer/mod_writer.h"

// Sample numbers as they appear in pattern cells.
enum class Instrument : uint8_t {
    Kick = 1,
    Snare,
    HiHat,
    Bass,
    Lead,
    PadMinor,
    PadMajor,
    Pluck,
    Chip,
};

struct InstrumentSlot {
    Instrument Number;
    std::string_view Name;
    uint8_t Volume;
    uint8_t Finetune;
};

// The hi-hat's finetune of +3 is inaudible on noise and keeps the finetune path in use.
constexpr std::array<InstrumentSlot, 9> InstrumentSlots = {{
    {Instrument::Kick, "kick drum", 64, 0},
    {Instrument::Snare, "snare drum", 52, 0},
    {Instrument::HiHat, "hi-hat", 34, 3},
    {Instrument::Bass, "pulse bass", 50, 0},
    {Instrument::Lead, "saw lead", 38, 0},
    {Instrument::PadMinor, "minor chord pad", 36, 0},
    {Instrument::PadMajor, "major chord pad", 36, 0},
    {Instrument::Pluck, "plucked string", 44, 0},
    {Instrument::Chip, "chip square", 18, 0},
}};

// Names of empty slots, read by whoever looks at the sample list.
constexpr std::array<std::string_view, 4> CreditLines = {
    "",
    "Corvantinelle demo",
    "composed in code:",
    "no recorded sounds",
};

// Fills the slots with the synthesised samples and the credit lines.
void MakeInstruments(std::array<ModSample, SampleSlots>& samples);
