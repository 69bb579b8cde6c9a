#pragma once
// Writing files so that readers only ever see the old content or the new one: the program's
// settings and its rendered WAV files are written beside their path and renamed over it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Writes the bytes to a temporary file in the same folder, flushes it to the disk and renames it
// over path. False when any step fails; the temporary file is then gone and whatever path held
// before is untouched.
bool ReplaceFileContents(std::string_view path, std::span<const uint8_t> bytes);

// Creates an empty file with a name of its own beside `path` (path + ".<process>-<n>.part"),
// with the permissions any new file gets, and opens it for writing. Returns the descriptor, or
// -1 when it cannot be created; `temporary` holds its name.
int CreateFileBeside(std::string_view path, std::string& temporary);

// Makes the folder and any missing folders above it. True when it exists as a folder afterwards.
bool MakeFolders(std::string_view folder);
