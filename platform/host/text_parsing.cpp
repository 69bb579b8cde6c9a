/*
 * Folds only ASCII letters and parses whole numbers strictly. AsciiLower and SameIgnoringCase both
 * fold through AsciiLowerChar, so they treat case the same way.
 */
#include "platform/host/text_parsing.h"

#include <algorithm>
#include <charconv>

char AsciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLowerChar);
    return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLowerChar(x) == AsciiLowerChar(y);
           });
}

bool ParseWholeNumber(std::string_view text, int base, int64_t lowest, int64_t highest,
                      int64_t& value) {
    // from_chars accepts a leading '-' for a signed type, so it is refused here when negatives are
    // out of range; without this, "-0" would parse as 0.
    if (text.empty() || (lowest >= 0 && text.front() == '-')) {
        return false;
    }
    int64_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number, base);
    // stop != end refuses trailing text such as "12x"; a value too big for int64_t comes back as
    // an error.
    if (error != std::errc{} || stop != end || number < lowest || number > highest) {
        return false;
    }
    value = number;
    return true;
}
