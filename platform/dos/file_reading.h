#pragma once
// Reading a file by handle, in the shape of the DOS open, seek, read and close services: the
// readers of the program's own data and of the configuration file are built on it.

#include <cstdint>
#include <string_view>

// One file open for reading; closed when the record ends. Only regular files open, so that a
// name that points at a pipe or a device can never make a reader wait.
struct ReadOnlyFile {
    int Descriptor = -1;
    uint64_t Size = 0; // bytes, as the file had when it was opened

    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();
};

// False when the file is missing, unreadable or no regular file; file then stays closed.
bool OpenReadOnly(std::string_view path, ReadOnlyFile& file);

// Reads exactly bytes from offset. False when the file ends before that or a read fails.
bool ReadFileAt(const ReadOnlyFile& file, uint64_t offset, void* into, uint64_t bytes);

// The last change of a regular file, in nanoseconds since 1970-01-01 UTC; false when the name
// is no regular file.
bool FileModifiedTime(std::string_view path, int64_t& nanoseconds);
