/*
 * Opens regular files for reading, reads exact byte ranges from them at given offsets, and reads a
 * file's modification time. OpenReadOnly fills a closed ReadOnlyFile with its descriptor and size,
 * which ReadFileAt checks every range against; the destructor closes the descriptor.
 */
#include "platform/dos/file_reading.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsUsableName(std::string_view path) {
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

} // namespace

ReadOnlyFile::~ReadOnlyFile() {
    if (Descriptor >= 0) {
        close(Descriptor);
    }
}

bool OpenReadOnly(std::string_view path, ReadOnlyFile& file) {
    // A record that already holds a descriptor is refused rather than overwritten.
    if (file.Descriptor >= 0 || !IsUsableName(path)) {
        return false;
    }
    // Not blocking, so that opening a pipe returns at once; fstat then refuses it.
    const int descriptor = open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return false;
    }
    struct stat info{};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return false;
    }
    file.Descriptor = descriptor;
    file.Size = uint64_t(info.st_size);
    return true;
}

bool ReadFileAt(const ReadOnlyFile& file, uint64_t offset, void* into, uint64_t bytes) {
    // Written as bytes > Size - offset, not offset + bytes > Size, so a huge count cannot overflow
    // the sum.
    if (file.Descriptor < 0 || offset > file.Size || bytes > file.Size - offset) {
        return false;
    }
    auto* at = static_cast<uint8_t*>(into);
    while (bytes > 0) {
        // pread takes the offset itself, so calls never depend on a shared file position.
        const ssize_t got = pread(file.Descriptor, at, size_t(bytes), off_t(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false; // a read error, or the file shrank since it was opened
        }
        at += got;
        offset += uint64_t(got);
        bytes -= uint64_t(got);
    }
    return true;
}

bool FileModifiedTime(std::string_view path, int64_t& nanoseconds) {
    struct stat info{};
    if (!IsUsableName(path) || stat(std::string(path).c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        return false;
    }
    nanoseconds = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}
