#pragma once
// Text for the one-line JSON objects the program prints for scripts (the state line, --info
// --json).

#include <string>
#include <string_view>

// A JSON string: quotes, backslashes and control characters escaped; the text is UTF-8.
std::string JsonString(std::string_view text);

// "true" or "false".
const char* JsonFlag(bool on);
