#pragma once
// platform/dos: the DOS and BIOS services the program calls, built on Linux.
//
// File-name masks and the find-first / find-next directory search, shaped like the DOS services
// the play list and the file selector are built on.
// Quirk: names are returned exactly as the file system holds them, never upper-cased as DOS
// would, since Linux names differ by case; only the mask comparison ignores case.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Attribute bits of a search result, and of the attribute argument that selects what a search
// returns. Plain files are always returned; hidden entries and directories only when their bit
// is asked for. Read-only is reported, never selected on. System and volume-label entries do
// not exist here; the bits are accepted and ignored.
constexpr uint8_t AttrReadOnly = 0x01;
constexpr uint8_t AttrHidden = 0x02;
constexpr uint8_t AttrSystem = 0x04;
constexpr uint8_t AttrVolumeLabel = 0x08;
constexpr uint8_t AttrDirectory = 0x10;
constexpr uint8_t AttrArchive = 0x20;

// Why a search reported no entry, numbered as the DOS error codes the callers' messages use.
enum class FindError : uint8_t {
    None = 0,
    FileNotFound = 2,     // a mask without wildcards named no entry
    PathNotFound = 3,     // the directory part does not exist, is no directory, or is too long
    TooManyOpenFiles = 4, // the process is out of file descriptors
    AccessDenied = 5,     // the directory may not be read
    NoMoreFiles = 18,     // the search ended normally (also: a wildcard mask matched nothing)
    ReadFault = 30,       // reading the directory failed part way
};

struct FindResult {
    std::string Name;         // as the file system spells it; no directory part
    uint8_t Attributes = 0;   // Attr* bits
    uint32_t Size = 0;        // bytes; 0 for a directory; files of 4 GiB and more read 0xFFFFFFFF
    int64_t ModifiedTime = 0; // seconds since 1970-01-01 UTC
};

namespace platform {
struct OpenDirectory;
struct CloseDirectory {
    void operator()(OpenDirectory* directory) const;
};
} // namespace platform

// One search in progress. The directory stays open between FindFirst and the end of the search
// (or FindClose, or the end of the record's life); a finished search has released it already.
struct FindState {
    std::unique_ptr<platform::OpenDirectory, platform::CloseDirectory> Directory;
    std::string Mask;
    uint8_t Attributes = 0;
    bool ParentPending = false;        // ".." is still to be offered
    FindError Error = FindError::None; // why the last call returned false; None after a hit
};

// Case-insensitive (ASCII letters only) match of a DOS-style mask: '*' stands for any run of
// characters, '?' for exactly one (a whole UTF-8 sequence counts as one). As on DOS, a mask
// ending in ".*" also matches names without that extension, so "*.*" matches every name.
bool MaskMatches(std::string_view mask, std::string_view name);

// spec is a directory part and a mask: "/music/*.MOD", "*.*", "songs/?ello.mod". The directory
// part is used as written (relative to the current directory when it does not start with '/');
// only the mask ignores case. Entries come in the order the directory holds them, except that
// ".." comes first: it is offered when directories are asked for, the mask matches it and the
// directory is not the root. "." is never returned; names starting with a dot are hidden. Only
// regular files and directories are returned (a symbolic link counts as what it points to;
// a dangling one, a pipe or a device is left out), and the search never descends into anything.
// On false, state.Error says why and the state is closed.
bool FindFirst(std::string_view spec, uint8_t attributes, FindState& state, FindResult& out);
bool FindNext(FindState& state, FindResult& out);
// Ends a search early; harmless on a finished or never started one.
void FindClose(FindState& state);
