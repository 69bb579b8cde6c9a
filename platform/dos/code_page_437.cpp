/*
 * Converts between code page 437 bytes and Unicode through the Cp437ToUnicode table, and from code
 * page 437 text to UTF-8.
 */
#include "platform/dos/code_page_437.h"

#include <algorithm>

int UnicodeToCp437(char32_t codePoint) {
    if (codePoint < 0x80) {
        return int(codePoint);
    }
    for (int i = 0x80; i < 256; ++i) {
        if (Cp437ToUnicode[i] == codePoint) {
            return i;
        }
    }
    // The table's entries for 1..0x1F are tried only after the upper half, so a code point found
    // in both maps to the upper byte.
    for (int i = 1; i < 0x20; ++i) {
        if (Cp437ToUnicode[i] == codePoint) {
            return i;
        }
    }
    return codePoint == Cp437ToUnicode[0x7F] ? 0x7F : -1;
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const uint8_t byte = uint8_t(c);
        // Control bytes and 0x7F come out as spaces; other codes take one to three UTF-8 bytes,
        // e.g. U+00E9 gives 0xC3 0xA9.
        const char32_t code = byte < 0x20 || byte == 0x7F ? U' ' : Cp437ToUnicode[byte];
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string Cp437FieldToUtf8(std::span<const uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), uint8_t(0));
    return Cp437ToUtf8(
        std::string_view(reinterpret_cast<const char*>(field.data()), size_t(end - field.begin())));
}
