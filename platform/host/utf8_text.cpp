#include "platform/host/utf8_text.h"

#include "platform/dos/code_page_437.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

struct Alias {
    char32_t Character;
    uint8_t Byte;
};

// Characters a keyboard produces that look like a glyph the code page gives to another one:
// the font's sharp s doubles as Greek beta, its micro sign as Greek mu, its omega as the ohm.
constexpr std::array<Alias, 3> Aliases = {{{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}}};

constexpr char32_t Malformed = 0xFFFD;

// Decodes the UTF-8 sequence at the front of text; returns its length in bytes (at least 1).
size_t DecodeUtf8(std::string_view text, char32_t& character) {
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        character = Malformed;
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) {
            character = Malformed;
            return i; // resume at the byte that broke the sequence
        }
        value = (value << 6) | (static_cast<uint8_t>(text[i]) & 0x3F);
    }
    // Overlong forms would let one character hide behind another spelling.
    constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
    character = value < Smallest[length] || value > 0x10FFFF ? Malformed : value;
    return length;
}

} // namespace

uint8_t TypedCharacterToCp437(char32_t character) {
    if (character < 0x20 || character == 0x7F) {
        return 0;
    }
    const int byte = UnicodeToCp437(character);
    if (byte >= 0x20 && byte != 0x7F) {
        return static_cast<uint8_t>(byte);
    }
    for (const Alias& alias : Aliases) {
        if (alias.Character == character) {
            return alias.Byte;
        }
    }
    return 0;
}

namespace {

// Characters without a byte become `missing`, or are dropped when it is 0.
std::string ConvertUtf8(std::string_view utf8, uint8_t missing) {
    std::string out;
    while (!utf8.empty()) {
        char32_t character = 0;
        utf8.remove_prefix(DecodeUtf8(utf8, character));
        const uint8_t byte = TypedCharacterToCp437(character);
        if (byte != 0 || missing != 0) {
            out += static_cast<char>(byte != 0 ? byte : missing);
        }
    }
    return out;
}

} // namespace

std::string Utf8ToCp437(std::string_view utf8) {
    return ConvertUtf8(utf8, 0);
}

std::string Utf8ToShownCp437(std::string_view utf8) {
    return ConvertUtf8(utf8, '?');
}

namespace {

// Every byte but a continuation byte starts a character.
bool StartsCharacter(char c) {
    return (static_cast<uint8_t>(c) & 0xC0) != 0x80;
}

} // namespace

size_t CountUtf8Characters(std::string_view utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), StartsCharacter));
}

std::string_view Utf8Prefix(std::string_view utf8, size_t characters) {
    size_t started = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (StartsCharacter(utf8[i]) && started++ == characters) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

} // namespace platform
