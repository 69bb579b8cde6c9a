#pragma once
// `--info`: a module's facts on standard output, without opening a window.

#include <cstdint>
#include <ostream>
#include <string_view>

// How the facts are printed: lines for people, or one JSON object on one line for scripts.
enum class InfoForm : uint8_t { Text, Json };

// Loads the file, prints what it holds and the load result. Returns the exit status: 0 for a
// module that loaded completely, 1 otherwise (the error text is printed either way; in JSON a
// file that could not be read still gets its object, with the load result).
int PrintModuleInfo(std::string_view path, InfoForm form, std::ostream& out, std::ostream& errors);
