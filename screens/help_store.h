#pragma once
// The help pages the program carries (`HelpStore`), read once at start-up, and the coding of
// their lines. The Help dialog shows them a page at a time.
//
// A page's text is a run of lines, each a run of coded characters ended by an uncoded carriage
// return; the page's last line is followed by an uncoded form feed, and the record may hold one
// more byte after it. The character at position i of a line is stored XOR ((i + HelpLineKey)
// mod 256), and decoded the same way.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint16_t HelpEndMark = 0xFB3A; // in place of a page length: no more pages
constexpr uint8_t HelpLineKey = 0x8E;
constexpr uint8_t HelpLineEnd = 13;
constexpr uint8_t HelpPageEnd = 12;
constexpr int LongestHelpLine = 255; // characters

// One page record: its text, exactly as many bytes as the record held.
struct HelpPage {
    std::vector<uint8_t> Text;
};

// The pages in the order of the store: a page's next and previous pages are its neighbours, and
// the first and last have none. The current page is the one the Help dialog shows; it stays
// where it was when the dialog closes.
struct HelpStoreState {
    std::vector<HelpPage> Pages;
    size_t CurrentPage = 0;
};

extern HelpStoreState HelpStore;

// Reads the help store of the file into HelpStore and makes the first page current. False, with
// HelpStore as it was, when the file is missing or unreadable, has no trailer, or its store
// breaks the layout (a length running past the data, no end mark, no page, a page whose lines
// do not end as described above).
bool LoadHelpStore(std::string_view fileName);

// Start-up: the help store of the first of AppendedDataPlaces that holds a sound one, which
// becomes AppendedDataPath. On false "Help file not found" is on the text screen and the
// program is to end.
bool LoadProgramHelpStore();

struct HelpLine {
    std::string Text;       // decoded, at most LongestHelpLine characters
    bool EndOfPage = false; // this was the page's last line
};

// Decodes the line that starts at position (1-based, into the page's text) and advances position
// past its carriage return.
HelpLine NextHelpLine(const HelpPage& page, uint16_t& position);

// Moves and tests on the page list, for the Help dialog.
const HelpPage& CurrentHelpPage();
void NextHelpPage();
void PreviousHelpPage();
bool AtFirstHelpPage();
bool AtLastHelpPage();
