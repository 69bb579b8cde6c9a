#pragma once
// Framed lists of captions built from one string whose items are separated by backslashes, for
// example "Skip always\Load always\Ask". A RadioGroup marks exactly one item with a dot in a
// ring and changes on the press; a CheckGroup gives each item a box, crossed while the item is
// checked, and toggles it on the release. Both are drawn in black on a background of the
// caller's choice and polled by their dialog.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int OptionItemLimit = 15;
constexpr size_t OptionCaptionLimit = 80;

using OptionCaptions = std::array<std::string, OptionItemLimit>;

// Bit k is item k (items count from 1).
using CheckedSet = std::bitset<256>;

struct RadioGroup {
    uint8_t BackgroundColour = 0; // fill of the list box, and the colour of unmarked dots
    int16_t X = 0, Y = 0;         // top-left corner of the list box
    OptionCaptions Captions;      // items 1..Count in Captions[0..Count - 1]
    uint16_t Width = 0;           // the widest caption's width, rounded up to a multiple of 10
    uint8_t Count = 0;
    uint8_t Selected = 0;   // the marked item, from 1
    uint8_t ItemHeight = 0; // FontHeight when the group was made
    bool Enabled = false;   // polling does nothing while it is clear
};

struct CheckGroup {
    uint8_t BackgroundColour = 0;
    int16_t X = 0, Y = 0;
    OptionCaptions Captions;
    uint16_t Width = 0;
    uint8_t Count = 0;
    uint8_t ItemHeight = 0;
    CheckedSet Checked;
    bool Enabled = false;
};

// Makes the group from the captions string (items spaced FontHeight apart, at most 15 of
// OptionCaptionLimit characters), draws the box, the captions and every item's ring, the
// selected one with its dot. Callers pass a selection from 1 to the item count.
void CreateRadioGroup(uint8_t selected, int16_t x, int16_t y, std::string_view captions,
                      uint8_t backgroundColour, RadioGroup& group);
// True when a press on the list moved the dot. The press is left for others to see, and it
// follows the pointer while held, so dragging over the list moves the dot along.
bool PollRadioGroup(RadioGroup& group);
// Moves the dot to the item; nothing is drawn when it is there already.
void SetRadioSelection(uint8_t item, RadioGroup& group);
uint8_t RadioSelection(const RadioGroup& group);

// The same with boxes, crossed for the items in checked.
void CreateCheckGroup(const CheckedSet& checked, int16_t x, int16_t y, std::string_view captions,
                      uint8_t backgroundColour, CheckGroup& group);
// True when a release on the list toggled an item; the release is taken.
bool PollCheckGroup(CheckGroup& group);
CheckedSet GetCheckedSet(const CheckGroup& group);
