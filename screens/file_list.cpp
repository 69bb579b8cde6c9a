#include "screens/file_list.h"

#include <algorithm>

#include "gfx/line_editor.h"
#include "platform/dos/dos_files.h"
#include "platform/host/text_parsing.h"
#include "platform/host/utf8_text.h"

namespace {

// Names shorter than this compare as if padded with spaces.
constexpr size_t PaddedNameLength = 12;

char PaddedLowerChar(std::string_view name, size_t at) {
    return at < name.size() ? AsciiLowerChar(name[at]) : ' ';
}

// Negative, 0 or positive as a sorts before, with or after b on their lower-case padded forms.
int ComparePadded(std::string_view a, std::string_view b) {
    const size_t length = std::max({a.size(), b.size(), PaddedNameLength});
    for (size_t at = 0; at < length; ++at) {
        const auto ca = static_cast<uint8_t>(PaddedLowerChar(a, at));
        const auto cb = static_cast<uint8_t>(PaddedLowerChar(b, at));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

} // namespace

bool IsDirectoryEntry(const FileEntry& entry) {
    return (entry.Attributes & AttrDirectory) != 0;
}

// One search where the directory and the files would take two: every entry is looked at (and
// described by the search) once, and the mask is applied here. Only FileListCapacity entries of
// each kind are kept while reading, so a huge directory costs no more memory than a small one.
bool ReadFileList(std::string_view directory, std::string_view mask, uint8_t attributes,
                  std::vector<FileEntry>& entries) {
    entries.clear();
    const bool withDirectories = (attributes & AttrDirectory) != 0;
    const std::string pattern =
        std::string(directory) + (withDirectories ? std::string("*") : std::string(mask));
    std::vector<FileEntry> files;
    FindState search;
    FindResult found;
    bool more = FindFirst(pattern, attributes, search, found);
    while (more && entries.size() < FileListCapacity) {
        if ((found.Attributes & AttrDirectory) != 0) {
            // Hidden directories stay out even when hidden files are asked for.
            if ((found.Attributes & AttrHidden) == 0) {
                entries.push_back({found.Name + '/', found.Attributes});
            }
        } else if (files.size() < FileListCapacity && MaskMatches(mask, found.Name)) {
            files.push_back({std::move(found.Name), found.Attributes});
        }
        more = FindNext(search, found);
    }
    FindClose(search);
    const size_t room = FileListCapacity - entries.size();
    entries.insert(entries.end(), std::make_move_iterator(files.begin()),
                   std::make_move_iterator(files.begin() + std::min(room, files.size())));
    // Quirk: a mask without wildcards that names no file ends the search with "file not found";
    // that is an empty listing like any other, not a fault of the drive.
    return more || search.Error == FindError::NoMoreFiles ||
           search.Error == FindError::FileNotFound;
}

bool SortsBefore(const FileEntry& a, const FileEntry& b) {
    if (IsDirectoryEntry(a) != IsDirectoryEntry(b)) {
        return IsDirectoryEntry(a);
    }
    const int order = ComparePadded(a.Name, b.Name);
    return order != 0 ? order < 0 : a.Name < b.Name;
}

// The order is total (no two entries of a directory share their exact name), so any correct
// sort gives the same list.
void SortFileList(std::vector<FileEntry>& entries) {
    std::sort(entries.begin(), entries.end(), SortsBefore);
}

std::string ShownPathText(std::string_view utf8) {
    return LowerCaseText(platform::Utf8ToShownCp437(utf8));
}

std::string ShownEntryName(const FileEntry& entry) {
    return ShownPathText(entry.Name).substr(0, ShownNameLength);
}
