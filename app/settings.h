#pragma once
// The user's choices the program runs with: the display switches and the playback options
// that have no other owner, their defaults, and the configuration file that carries the
// palette. Every setting but the palette starts from its default on every run.

#include <array>
#include <cstdint>
#include <string>

// What a defective module does to the play list (the Misc page's choice).
enum class DefectiveModChoice : uint8_t {
    SkipAlways = 0,
    LoadAlways = 1,
    Ask = 2,
};

// The display switches, one byte each, 1 = on. Scope and trigger switches are numbered in
// screen order: the scopes show channels 1, 4, 2 and 3 from left to right.
struct DisplayOptionsBlock {
    std::array<uint8_t, 4> ScopeSwitch{1, 1, 1, 1};
    std::array<uint8_t, 4> TriggerSwitch{1, 1, 1, 1};
    uint8_t BigScopeTrigger = 1;
    uint8_t BigScopeSwitch = 1;
    uint8_t SpectrumSwitch = 1;
    uint8_t LightsSwitch = 1;
    uint8_t VuSwitch = 1;
    uint8_t LogScale = 1;
    DefectiveModChoice DefectiveModPolicy = DefectiveModChoice::Ask;
};

extern DisplayOptionsBlock DisplayOptions;

// Start-up: every setting of this file back to its default.
void SetDefaultSettings();
