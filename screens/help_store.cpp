#include "screens/help_store.h"

#include <algorithm>
#include <utility>

#include "platform/dos/file_reading.h"
#include "platform/dos/video_memory.h"
#include "screens/appended_data.h"

HelpStoreState HelpStore;

namespace {

constexpr std::string_view HelpFileNotFoundMessage = "Help file not found";

// The viewer reads a page line by line until a line is followed by the form feed.
// Quirk: a page of which that reading would run off the end, or leave more than the one spare
// byte unread, is refused with the whole store, so the viewer never reads outside a page.
bool PageIsSound(const HelpPage& page) {
    const size_t size = page.Text.size();
    size_t at = 0;
    while (true) {
        const size_t lineStart = at;
        while (at < size && page.Text[at] != HelpLineEnd) {
            ++at;
        }
        if (at >= size || at - lineStart > LongestHelpLine) {
            return false;
        }
        ++at;
        if (at < size && page.Text[at] == HelpPageEnd) {
            return size - (at + 1) <= 1;
        }
    }
}

// Quirk: every length is checked against the data before the trailer before anything is
// allocated or read, so a store that lies about its lengths is refused instead of read past.
bool ReadPages(const ReadOnlyFile& file, uint64_t offset, std::vector<HelpPage>& pages) {
    const uint64_t end = AppendedDataEnd(file);
    while (true) {
        uint8_t word[2];
        if (offset > end || end - offset < sizeof word || !ReadFileAt(file, offset, word, 2)) {
            return false;
        }
        offset += sizeof word;
        const uint16_t length = LittleEndianWord(word);
        if (length == HelpEndMark) {
            return !pages.empty();
        }
        if (length > end - offset) {
            return false;
        }
        HelpPage page;
        page.Text.resize(length);
        if (!ReadFileAt(file, offset, page.Text.data(), length) || !PageIsSound(page)) {
            return false;
        }
        offset += length;
        pages.push_back(std::move(page));
    }
}

const HelpPage NoPage;

} // namespace

bool LoadHelpStore(std::string_view fileName) {
    ReadOnlyFile file;
    AppendedTrailer trailer;
    if (!OpenReadOnly(fileName, file) || !ReadAppendedTrailer(file, trailer)) {
        return false;
    }
    std::vector<HelpPage> pages;
    if (!ReadPages(file, trailer.HelpStoreOffset, pages)) {
        return false;
    }
    HelpStore = {std::move(pages), 0};
    return true;
}

bool LoadProgramHelpStore() {
    for (const std::string& place : AppendedDataPlaces()) {
        if (LoadHelpStore(place)) {
            AppendedDataPath = place;
            return true;
        }
    }
    WriteTextScreen(std::string(HelpFileNotFoundMessage) + "\n");
    return false;
}

HelpLine NextHelpLine(const HelpPage& page, uint16_t& position) {
    const std::vector<uint8_t>& text = page.Text;
    size_t at = position > 0 ? position - 1u : 0;
    HelpLine line;
    // Quirk: a line stops at the end of the page's text even without its carriage return, and
    // at LongestHelpLine characters, so a page that breaks the rules is never read past.
    while (at < text.size() && text[at] != HelpLineEnd && line.Text.size() < LongestHelpLine) {
        line.Text += char(text[at] ^ uint8_t(line.Text.size() + HelpLineKey)); // mod 256
        ++at;
    }
    if (at < text.size() && text[at] == HelpLineEnd) {
        ++at;
    }
    line.EndOfPage = at >= text.size() || text[at] == HelpPageEnd;
    position = uint16_t(std::min<size_t>(at + 1, UINT16_MAX));
    return line;
}

const HelpPage& CurrentHelpPage() {
    return HelpStore.CurrentPage < HelpStore.Pages.size() ? HelpStore.Pages[HelpStore.CurrentPage]
                                                          : NoPage;
}

void NextHelpPage() {
    if (!AtLastHelpPage()) {
        ++HelpStore.CurrentPage;
    }
}

void PreviousHelpPage() {
    if (!AtFirstHelpPage()) {
        --HelpStore.CurrentPage;
    }
}

bool AtFirstHelpPage() {
    return HelpStore.CurrentPage == 0;
}

bool AtLastHelpPage() {
    return HelpStore.CurrentPage + 1 >= HelpStore.Pages.size();
}
