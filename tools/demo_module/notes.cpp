#include "tools/demo_module/notes.h"

// The octave digit 1 to 3, counted from 0, times 12, plus the tone's place in NoteNames: "F#2"
// gives 12 + 6 = 18, which is period 302.
int NoteIndex(std::string_view name) {
    if (name.size() != 3 || name[2] < '1' || name[2] > '3') {
        return -1;
    }
    for (size_t tone = 0; tone < NoteNames.size(); ++tone) {
        if (name.substr(0, 2) == NoteNames[tone]) {
            return int(name[2] - '1') * 12 + int(tone);
        }
    }
    return -1;
}

double PlaybackRate(std::string_view noteName) {
    const int index = NoteIndex(noteName);
    // A-2 is index 21, period 254, about 14093 samples a second; an unknown name gives 0.
    return index < 0 ? 0.0 : PeriodClock / ScalePeriods[size_t(index)];
}
