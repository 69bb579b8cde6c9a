#pragma once
// The play list: the modules named on the command line, walked forwards and backwards by the
// Enter key, the module buttons and the end of each song, skipping files that do not load.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr uint16_t PlayListCapacity = 500;

// Messages of a command-line specification that finds nothing (leading blank included).
constexpr const char* FileNotFoundMessage = " Error: File not found.";
// Quirk: the misspelling is the program's own message, kept as users have always seen it.
constexpr const char* PathNotFoundMessage = " Erorr: Path not found.";
constexpr const char* SearchFailedMessage = " Error loading file.";

struct PlayListRecord {
    // The full path of each entry, in play order. The directory is kept with every name, since
    // several command-line arguments may name several directories.
    std::array<std::string, PlayListCapacity> PlayListNames;
    uint16_t PlayListCount = 0;
    // 1-based index of the entry last tried; 0 before the first.
    uint16_t PlayListIndex = 0;
    // The directory of the first specification, ending in '/': where "Load MOD" opens.
    std::string PlayListDir;
};

extern PlayListRecord PlayList;

// How a specification that finds nothing is reported: the message above and the
// specification.
using SearchFailureReport =
    std::function<void(std::string_view message, std::string_view fileSpec)>;

// The list of what the specifications find, reporting each that finds nothing; nothing is
// loaded. The index stands before the first entry.
void CollectPlayListEntries(const std::vector<std::string>& fileSpecs,
                            const SearchFailureReport& reportFailure);

// Start-up: builds the list from the command line's file specifications and loads and starts
// its first loadable module. A specification that finds nothing shows its message.
void BuildPlayList(const std::vector<std::string>& fileSpecs);

// The next entry (stopping playback first), or the previous one; each skips entries that do
// not load. Past the last entry nothing is loaded and playback stays stopped.
void NextModule();
void PreviousModule();

// The previous-module and next-module buttons enabled from the list position; the play button
// released when nothing plays. Nothing while the full-screen picture is up.
void UpdatePlayListButtons();
