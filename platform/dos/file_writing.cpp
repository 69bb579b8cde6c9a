/*
 * Writes files without leaving a half-written one in place, and creates folders.
 * ReplaceFileContents writes the bytes into a new file that CreateFileBeside makes next to the
 * target, flushes and closes it, and only then renames it over the target.
 */
#include "platform/dos/file_writing.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_paths.h"

namespace {

// Read and write for everyone, less what the user's file-creation mask takes away, as for any
// file a program creates.
constexpr mode_t NewFileMode = 0666;
// Names tried beside a path before giving up: others may be left over from a program killed
// while writing.
constexpr int MostTemporaryNames = 100;

bool WriteAll(int descriptor, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(size_t(written));
    }
    return true;
}

} // namespace

bool ReplaceFileContents(std::string_view path, std::span<const uint8_t> bytes) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    std::string temporary;
    const int descriptor = CreateFileBeside(path, temporary);
    if (descriptor < 0) {
        return false;
    }
    // Flushing before the rename means the name never points at contents still unwritten; on any
    // failure the temporary is removed and the old file stays as it was.
    const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    if (written && closed && rename(temporary.c_str(), std::string(path).c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

int CreateFileBeside(std::string_view path, std::string& temporary) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return -1;
    }
    for (int n = 0; n < MostTemporaryNames; ++n) {
        // For "x.cfg" in process 1234 the first try is "x.cfg.1234-0.part".
        temporary =
            std::string(path) + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".part";
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
        // O_EXCL never reuses an existing name; only a name clash moves on to the next number, and
        // any other failure returns -1 at once.
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

bool MakeFolders(std::string_view folder) {
    if (folder.empty() || folder.find('\0') != std::string_view::npos) {
        return false;
    }
    std::error_code error;
    // The error is not checked; success is judged by whether a directory exists afterwards, so one
    // that already existed counts too.
    std::filesystem::create_directories(std::filesystem::path(folder), error);
    return KindOfPath(folder) == PathKind::Directory;
}
