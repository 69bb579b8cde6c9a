// Feeds arbitrary bytes to the help store reader as the program's own file, then reads every
// line of every page it accepted as the Help dialog does, and walks the page list.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "scratch_file.h"
#include "screens/help_store.h"

namespace {

// An accepted page ends within its text after at most one line per byte.
void ReadEveryLine(const HelpPage& page) {
    uint16_t position = 1;
    for (size_t lines = 0;; ++lines) {
        const HelpLine line = NextHelpLine(page, position);
        if (line.Text.size() > LongestHelpLine || position > page.Text.size() + 1 ||
            lines > page.Text.size()) {
            __builtin_trap();
        }
        if (line.EndOfPage) {
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("help", data, size);
    HelpStore = {};
    if (!LoadHelpStore(path)) {
        return 0;
    }
    if (HelpStore.Pages.empty()) {
        __builtin_trap();
    }
    for (const HelpPage& page : HelpStore.Pages) {
        ReadEveryLine(page);
    }
    while (!AtLastHelpPage()) {
        NextHelpPage();
    }
    while (!AtFirstHelpPage()) {
        PreviousHelpPage();
    }
    // The raw bytes read as a page, rules or not, stay inside it too.
    uint16_t position = 1;
    const HelpPage raw = {std::vector<uint8_t>(data, data + std::min<size_t>(size, 4096))};
    for (size_t lines = 0; lines <= raw.Text.size() && !NextHelpLine(raw, position).EndOfPage;) {
        ++lines;
    }
    return 0;
}
