#include "platform/host/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char* Utf8;
    std::string Cp437;
};

// Typed text in the host's UTF-8 and the code page 437 bytes the program receives.
const TextCase TextCases[] = {
    {"abc XYZ ~", "abc XYZ ~"},
    {"\xC3\xA9", "\x82"},                     // é
    {"\xC3\xB1\xC3\x91", "\xA4\xA5"},         // ñ Ñ
    {"\xC3\x87\xC3\xA7", "\x80\x87"},         // Ç ç
    {"\xC3\x9F\xCE\xB2", "\xE1\xE1"},         // ß, and Greek beta on the same glyph
    {"\xE2\x96\x91\xE2\x95\x94", "\xB0\xC9"}, // ░ ╔
    {"\xC2\xA0", "\xFF"},                     // no-break space
    {"a\xE2\x82\xAC"
     "b",
     "ab"},                     // € has no glyph: dropped
    {"\xE2\x98\x83", ""},       // ☃ neither
    {"\xF0\x9F\x8E\xB5x", "x"}, // a four-byte character without a glyph
    {"\xE2\x98\xBA", ""},       // ☺ is glyph 1, but byte 1 would be Ctrl+A
    {"\t\r\n\x7F", ""},         // control characters are keys, not text
    {"\xC3"
     "a",
     "a"},            // a broken sequence loses only itself
    {"\xC0\xA1", ""}, // overlong spelling of '!'
    {"\xFF"
     "b",
     "b"},
};

TEST(Utf8TextTest, TypedTextBecomesCodePage437) {
    for (const TextCase& c : TextCases) {
        EXPECT_EQ(platform::Utf8ToCp437(c.Utf8), c.Cp437) << "input \"" << c.Utf8 << "\"";
    }
}

TEST(Utf8TextTest, ShownNamesKeepAPlaceForEveryCharacter) {
    EXPECT_EQ(platform::Utf8ToShownCp437("Caf\xC3\xA9 \xE2\x82\xAC.mod"), "Caf\x82 ?.mod");
    EXPECT_EQ(platform::Utf8ToShownCp437("a\tb\xC3"), "a?b?");
}

TEST(Utf8TextTest, CountsCharactersNotBytes) {
    EXPECT_EQ(platform::CountUtf8Characters(""), 0u);
    EXPECT_EQ(platform::CountUtf8Characters("h\xC3\xA9\xE2\x96\x91"), 3u);
}

TEST(Utf8TextTest, PrefixesEndBetweenCharacters) {
    const std::string_view text = "h\xC3\xA9\xE2\x96\x91!"; // h, e acute, a shade block, !
    const std::pair<size_t, std::string_view> cases[] = {
        {0, ""}, {1, "h"}, {2, "h\xC3\xA9"}, {3, "h\xC3\xA9\xE2\x96\x91"}, {4, text}, {99, text},
    };
    for (const auto& [characters, prefix] : cases) {
        EXPECT_EQ(platform::Utf8Prefix(text, characters), prefix) << characters;
    }
}

} // namespace
