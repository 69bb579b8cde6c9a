#include "platform/dos/dos_files.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/host/text_parsing.h"

struct platform::OpenDirectory {
    DIR* Stream = nullptr;
};

void platform::CloseDirectory::operator()(OpenDirectory* directory) const {
    if (directory == nullptr) {
        return;
    }
    if (directory->Stream != nullptr) {
        closedir(directory->Stream);
    }
    delete directory;
}

namespace {

// Bytes taken by the character at text[at].
// Quirk: '?' stands for one character rather than one byte as on DOS, since Linux names are
// usually UTF-8 and a user who types "?" means one letter; a stray byte that is not valid UTF-8
// counts on its own.
size_t CharacterLength(std::string_view text, size_t at) {
    size_t length = 1;
    if (static_cast<uint8_t>(text[at]) >= 0xC0) {
        while (length < 4 && at + length < text.size() &&
               (static_cast<uint8_t>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
    }
    return length;
}

// Plain wildcard match with one backtracking point: on a mismatch the last '*' takes one more
// character and the rest is tried again. Linear in practice, and no recursion for long names.
bool WildcardMatches(std::string_view mask, std::string_view name) {
    constexpr size_t NoStar = std::string_view::npos;
    size_t m = 0;
    size_t n = 0;
    size_t afterStar = NoStar;
    size_t starTakenUpTo = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            afterStar = ++m;
            starTakenUpTo = n;
        } else if (m < mask.size() && mask[m] == '?') {
            ++m;
            n += CharacterLength(name, n);
        } else if (m < mask.size() && AsciiLowerChar(mask[m]) == AsciiLowerChar(name[n])) {
            ++m;
            ++n;
        } else if (afterStar != NoStar) {
            starTakenUpTo += CharacterLength(name, starTakenUpTo);
            m = afterStar;
            n = starTakenUpTo;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

bool HasWildcards(std::string_view mask) {
    return mask.find_first_of("*?") != std::string_view::npos;
}

FindError ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FindError::PathNotFound;
    case EACCES:
    case EPERM:
        return FindError::AccessDenied;
    case EMFILE:
    case ENFILE:
        return FindError::TooManyOpenFiles;
    default:
        return FindError::ReadFault;
    }
}

// The root is the one directory that is its own parent; comparing the two also catches "/..",
// "//" and a root reached through a symbolic link.
bool IsRootDirectory(int directoryFd) {
    struct stat self{};
    struct stat parent{};
    if (fstat(directoryFd, &self) != 0 || fstatat(directoryFd, "..", &parent, 0) != 0) {
        return false;
    }
    return self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

// Fills out for one entry; false for entries a search never returns.
bool DescribeEntry(int directoryFd, const char* name, FindResult& out) {
    struct stat info{};
    // Following links: a link to a module or a directory of modules is used as what it points
    // to. A dangling link fails here and is left out, as it could not be opened anyway.
    if (fstatat(directoryFd, name, &info, 0) != 0) {
        return false;
    }
    uint8_t attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= AttrDirectory;
    } else if (!S_ISREG(info.st_mode)) {
        // Quirk: pipes, sockets and devices are left out, as opening one as a module could block
        // the player for good.
        return false;
    }
    const std::string_view entry = name;
    if (entry[0] == '.' && entry != "..") {
        attributes |= AttrHidden;
    }
    // Read-only is a property of the file as DOS sees it, not of who runs the program: a file
    // that grants write permission to nobody.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= AttrReadOnly;
    }
    out.Name = entry;
    out.Attributes = attributes;
    out.Size = 0;
    if (!S_ISDIR(info.st_mode)) {
        // Quirk: a file of 4 GiB or more reads as 0xFFFFFFFF bytes rather than a wrapped size.
        out.Size = info.st_size > static_cast<off_t>(UINT32_MAX)
                       ? UINT32_MAX
                       : static_cast<uint32_t>(info.st_size);
    }
    out.ModifiedTime = static_cast<int64_t>(info.st_mtime);
    return true;
}

// Hidden entries and directories are kept back unless asked for; the other bits never exclude.
bool AttributesSelected(uint8_t entryAttributes, uint8_t wanted) {
    constexpr uint8_t selective = AttrHidden | AttrSystem | AttrDirectory;
    return (entryAttributes & selective & ~wanted) == 0;
}

} // namespace

bool MaskMatches(std::string_view mask, std::string_view name) {
    if (WildcardMatches(mask, name)) {
        return true;
    }
    // Quirk: as on DOS, the extension part of a mask may match an absent extension: "*.*" lists
    // README, and "README.*" finds it too.
    if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") {
        return WildcardMatches(mask.substr(0, mask.size() - 2), name);
    }
    return false;
}

void FindClose(FindState& state) {
    state.Directory.reset();
    state.ParentPending = false;
}

bool FindFirst(std::string_view spec, uint8_t attributes, FindState& state, FindResult& out) {
    FindClose(state);
    state.Error = FindError::None;
    if (spec.size() >= PATH_MAX || spec.find('\0') != std::string_view::npos) {
        state.Error = FindError::PathNotFound;
        return false;
    }
    const size_t slash = spec.rfind('/');
    const std::string directory =
        slash == std::string_view::npos ? std::string(".") : std::string(spec.substr(0, slash + 1));
    state.Mask = slash == std::string_view::npos ? spec : spec.substr(slash + 1);
    state.Attributes = attributes;

    // Close-on-exec, so that a shell started while the selector is open does not inherit it.
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        state.Error = ErrorFromErrno(errno);
        return false;
    }
    DIR* stream = fdopendir(fd);
    if (stream == nullptr) {
        state.Error = ErrorFromErrno(errno);
        close(fd);
        return false;
    }
    state.Directory.reset(new platform::OpenDirectory{stream});
    state.ParentPending = (attributes & AttrDirectory) != 0 && !IsRootDirectory(fd);

    if (FindNext(state, out)) {
        return true;
    }
    // Quirk: as on DOS, a wildcard search that found nothing ends with "no more files", which
    // the file selector treats as an empty directory; a plain name that is missing is "file
    // not found".
    if (state.Error == FindError::NoMoreFiles && !HasWildcards(state.Mask)) {
        state.Error = FindError::FileNotFound;
    }
    return false;
}

bool FindNext(FindState& state, FindResult& out) {
    if (!state.Directory) {
        if (state.Error == FindError::None) {
            state.Error = FindError::NoMoreFiles;
        }
        return false;
    }
    DIR* stream = state.Directory->Stream;
    const int fd = dirfd(stream);

    // The directory's own "." and ".." are skipped where the listing has them; ".." is offered
    // first, as DOS listed it, so it never depends on where the file system puts it.
    if (state.ParentPending) {
        state.ParentPending = false;
        if (MaskMatches(state.Mask, "..") && DescribeEntry(fd, "..", out)) {
            state.Error = FindError::None;
            return true;
        }
    }
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(stream);
        if (entry == nullptr) {
            state.Error = errno == 0 ? FindError::NoMoreFiles : FindError::ReadFault;
            FindClose(state);
            return false;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (name[0] == '.' && (state.Attributes & AttrHidden) == 0) {
            continue;
        }
        if (!MaskMatches(state.Mask, name)) {
            continue;
        }
        FindResult found;
        if (!DescribeEntry(fd, entry->d_name, found) ||
            !AttributesSelected(found.Attributes, state.Attributes)) {
            continue;
        }
        out = std::move(found);
        state.Error = FindError::None;
        return true;
    }
}
