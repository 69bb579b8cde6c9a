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

// Readable by everyone, as other settings files are.
constexpr mode_t SavedFileMode = 0644;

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
    std::string temporary = std::string(path) + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool written = WriteAll(descriptor, bytes) && fchmod(descriptor, SavedFileMode) == 0 &&
                         fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    if (written && closed && rename(temporary.c_str(), std::string(path).c_str()) == 0) {
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

bool MakeFolders(std::string_view folder) {
    if (folder.empty() || folder.find('\0') != std::string_view::npos) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder), error);
    return KindOfPath(folder) == PathKind::Directory;
}
