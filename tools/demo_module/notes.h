#pragma once
// Note names and the periods they stand for. Notes are written as in a tracker ("C-1", "F#2",
// "B-3"); note index 0 is C-1 and 35 is B-3, the three octaves a module can address.

#include <array>
#include <cstdint>
#include <string_view>

// The plain scale (finetune 0), one period per note index, lowest note first.
constexpr std::array<uint16_t, 36> ScalePeriods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

constexpr std::array<std::string_view, 12> NoteNames = {
    "C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-",
};

// A period counts cycles of this clock per sample step, so a note plays its sample at
// PeriodClock / period samples per second.
constexpr double PeriodClock = 3579546.0;

// Note index 0..35 of a name such as "A-2"; -1 when the text is not a note name.
int NoteIndex(std::string_view name);

// Samples per second at which a note of the plain scale plays its sample.
double PlaybackRate(std::string_view noteName);
