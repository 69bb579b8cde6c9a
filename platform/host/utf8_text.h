#pragma once
// Typed text from the host, which arrives as UTF-8, in the program's code page 437.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The code page 437 byte that types the character, or 0 when there is none. Only printable
// characters map: the bytes 0..31 and 127 are never produced, because in the keyboard buffer
// they mean keys (Enter, Esc, Backspace), not the symbols the font shows for them.
uint8_t TypedCharacterToCp437(char32_t character);

// The UTF-8 text as code page 437 bytes of typed characters; characters without a glyph and
// malformed sequences are dropped.
std::string Utf8ToCp437(std::string_view utf8);

// The same for showing a name: a character without a glyph, a control character and a
// malformed sequence each show as '?', so no character of the name vanishes.
std::string Utf8ToShownCp437(std::string_view utf8);

// Characters, not bytes, in UTF-8 text.
size_t CountUtf8Characters(std::string_view utf8);

// The first `characters` characters of UTF-8 text (all of it when it has fewer), never ending
// inside a character's bytes.
std::string_view Utf8Prefix(std::string_view utf8, size_t characters);

} // namespace platform
