#pragma once
// Reading the words people type on the command line and in input scripts: one rule for letter
// case and one for numbers everywhere.

#include <cstdint>
#include <string>
#include <string_view>

// A-Z to a-z; every other byte stays.
// Quirk: deliberately not the locale's tolower, as option words are ASCII, DOS folded only the
// ASCII letters in file names, and a byte of a UTF-8 name must never compare equal to a
// different byte.
char AsciiLowerChar(char c);
std::string AsciiLower(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);

// A whole number in base 10 or 16 (hexadecimal digits in either case) from lowest to highest,
// with nothing before or after it: no sign unless lowest is negative, no "0x", no spaces. On
// success value is set; otherwise it is left alone.
bool ParseWholeNumber(std::string_view text, int base, int64_t lowest, int64_t highest,
                      int64_t& value);
