#pragma once
// The file selector's list: the subdirectories and matching files of one directory, read with
// the directory search, directories first, at most 400, in the order the selector shows them;
// and what a list row shows of a name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileEntry {
    // As the file system spells it, full length, any case, UTF-8; a directory's ends in '/'
    // (the parent is "../").
    std::string Name;
    uint8_t Attributes = 0; // Attr* bits of the directory search
};

// The list's room: 400 entries.
constexpr size_t FileListCapacity = 400;
// What the list takes from the heap: 400 entries of a 12-character name, its length and the
// attribute byte.
constexpr uint32_t FileListBytes = 5600;
// Characters of a name a list row shows.
constexpr size_t ShownNameLength = 12;

bool IsDirectoryEntry(const FileEntry& entry);

// Reads `directory` (ending in '/'). With AttrDirectory in `attributes`: every subdirectory that
// is not hidden (the parent among them, except at the root) and the files that `mask` matches,
// in one pass of the search; otherwise only the files the search of directory + mask with those
// attributes returns. The subdirectories come first, then the files, together at most
// FileListCapacity: entries beyond that are left out. Unsorted. True when the search ended
// normally; on false `entries` keeps what was read before the search failed.
bool ReadFileList(std::string_view directory, std::string_view mask, uint8_t attributes,
                  std::vector<FileEntry>& entries);

// The list's order: a directory before a file, then the names compared byte by byte in lower
// case, padded with spaces to 12 characters; names equal that way go by their exact spelling,
// so the order never depends on how the directory holds them.
bool SortsBefore(const FileEntry& a, const FileEntry& b);
void SortFileList(std::vector<FileEntry>& entries);

// What a list row shows of the entry: its first 12 characters in code page 437, lower case.
std::string ShownEntryName(const FileEntry& entry);

// Text in code page 437 as a line shows it: lower case (Linux names are UTF-8).
std::string ShownPathText(std::string_view utf8);
