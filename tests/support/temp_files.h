#pragma once
// Files of the running test: its own names in the temporary directory, and bytes written there.

#include <cstdint>
#include <string>
#include <vector>

// A path in the temporary directory that belongs to the running test alone.
std::string TestTempPath(const std::string& name);

// Writes bytes to a fresh file of the running test's own and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);
