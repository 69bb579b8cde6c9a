#pragma once
// The fuzz targets' input as a file, for readers that take a file name.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to this process's own scratch file with the given extension and returns its
// path (the same path on every call with that extension).
std::string WriteScratchFile(const std::string& extension, const uint8_t* data, size_t size);
