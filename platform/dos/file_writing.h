#pragma once
// Writing a whole small file so that readers only ever see the old content or the new one:
// the program's settings are saved this way.

#include <cstdint>
#include <span>
#include <string_view>

// Writes the bytes to a temporary file in the same folder, flushes it to the disk and renames it
// over path. False when any step fails; the temporary file is then gone and whatever path held
// before is untouched.
bool ReplaceFileContents(std::string_view path, std::span<const uint8_t> bytes);

// Makes the folder and any missing folders above it. True when it exists as a folder afterwards.
bool MakeFolders(std::string_view folder);
