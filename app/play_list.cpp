#include "app/play_list.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "app/load_flow.h"
#include "app/program.h"
#include "engine/playback.h"
#include "engine/player_state.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_paths.h"
#include "platform/host/text_parsing.h"
#include "screens/main_buttons.h"
#include "screens/message_box.h"
#include "screens/screen_state.h"

PlayListRecord PlayList;

namespace {

// Quirk: the search asks for plain files only. Directories matching the mask (a folder named
// "old.mod") and hidden files would join the list only to fail or surprise, and on Linux
// opening a folder succeeds, so it would reach the "Load anyway?" question.
constexpr uint8_t PlayListSearchAttributes = 0;

// The specification as a path and mask: expanded to a full path; ".MOD" added when the last
// component has no extension.
// Linux addition: a folder given by name is searched for its modules, as "folder/*.MOD"; an
// existing file is taken as it is, even without an extension.
std::string SearchSpecification(std::string_view fileSpec) {
    std::string path = ExpandPath(fileSpec);
    switch (KindOfPath(path)) {
    case PathKind::Directory:
        path += path.ends_with('/') ? "*" : "/*";
        break;
    case PathKind::File:
        return path;
    case PathKind::Missing:
    case PathKind::Other:
        break;
    }
    const size_t mark = path.find_last_of("./");
    if (mark == std::string::npos || path[mark] == '/') {
        path += ".MOD";
    }
    return path;
}

const char* SearchErrorMessage(FindError error) {
    switch (error) {
    case FindError::FileNotFound:
    // Quirk: a mask that matches nothing ends the search with "no more files"; that is no
    // reading error, so the user is told that no file was found.
    case FindError::NoMoreFiles:
        return FileNotFoundMessage;
    case FindError::PathNotFound:
        return PathNotFoundMessage;
    default:
        return SearchFailedMessage;
    }
}

// A box on the main screen; standard error when no main screen shows (playing from a
// terminal), since no box can be answered there.
void ShowSearchError(std::string_view message, std::string_view fileSpec) {
    if (!Screen.BigPsycoMode) {
        MessageBox(message);
        return;
    }
    std::fprintf(stderr, "corvantinelle: %.*s:%.*s\n", int(fileSpec.size()), fileSpec.data(),
                 int(message.size()), message.data());
}

// Case-insensitive name order, exact order between names that differ only in case.
bool PlaysBefore(const std::string& a, const std::string& b) {
    const std::string lowerA = AsciiLower(a);
    const std::string lowerB = AsciiLower(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

// Adds what one specification finds, as far as the list has room.
void AddMatches(std::string_view fileSpec, const SearchFailureReport& reportFailure) {
    const std::string spec = SearchSpecification(fileSpec);
    const std::string directory = SplitPath(spec).Directory;
    if (PlayList.PlayListDir.empty()) {
        PlayList.PlayListDir = directory;
    }
    FindState search;
    FindResult entry;
    if (!FindFirst(spec, PlayListSearchAttributes, search, entry)) {
        reportFailure(SearchErrorMessage(search.Error), fileSpec);
        return;
    }
    const auto first = PlayList.PlayListNames.begin() + PlayList.PlayListCount;
    do {
        PlayList.PlayListNames[PlayList.PlayListCount++] = directory + entry.Name;
    } while (PlayList.PlayListCount < PlayListCapacity && FindNext(search, entry));
    FindClose(search);
    // Linux adaptation: a Linux directory lists its names in no meaningful order, so the
    // matches of one specification play in name order; the arguments keep theirs.
    std::sort(first, PlayList.PlayListNames.begin() + PlayList.PlayListCount, PlaysBefore);
}

void LoadEntry() {
    LoadAndStart(PlayList.PlayListNames[PlayList.PlayListIndex - 1]);
}

} // namespace

void CollectPlayListEntries(const std::vector<std::string>& fileSpecs,
                            const SearchFailureReport& reportFailure) {
    PlayList = PlayListRecord{};
    for (const std::string& fileSpec : fileSpecs) {
        if (PlayList.PlayListCount == PlayListCapacity) {
            break;
        }
        AddMatches(fileSpec, reportFailure);
    }
}

void BuildPlayList(const std::vector<std::string>& fileSpecs) {
    CollectPlayListEntries(fileSpecs, ShowSearchError);
    if (!fileSpecs.empty()) {
        NextModule();
    }
}

void NextModule() {
    if (Player.Playing) {
        StopPlayback();
    }
    while (PlayList.PlayListIndex < PlayList.PlayListCount) {
        ++PlayList.PlayListIndex;
        LoadEntry();
        if (!Program.LoadFailed) {
            break;
        }
    }
    UpdatePlayListButtons();
}

void PreviousModule() {
    while (PlayList.PlayListIndex > 1) {
        --PlayList.PlayListIndex;
        LoadEntry();
        if (!Program.LoadFailed) {
            break;
        }
    }
    UpdatePlayListButtons();
}

void UpdatePlayListButtons() {
    if (Screen.BigPsycoMode) {
        return;
    }
    Button& previous = MainButtons[PreviousModuleButton];
    Button& next = MainButtons[NextModuleButton];
    if (PlayList.PlayListCount > 0 && PlayList.PlayListIndex != 1) {
        EnableButton(previous);
    } else {
        DisableButton(previous);
    }
    if (PlayList.PlayListIndex == PlayList.PlayListCount) {
        DisableButton(next);
    } else {
        EnableButton(next);
    }
    if (!Player.Playing) {
        UnhighlightButton(MainButtons[PlayButton]);
    }
}
