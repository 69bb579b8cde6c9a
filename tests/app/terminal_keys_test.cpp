// The bytes a terminal sends for the keys of terminal playback, and what each one does.

#include "app/terminal_keys.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct KeyCase {
    std::string_view bytes;
    TerminalAction action;
    size_t length;
};

TEST(TerminalKeys, BytesTurnIntoActions) {
    using enum TerminalAction;
    constexpr KeyCase cases[] = {
        {" ", Pause, 1},
        {"n", NextModule, 1},
        {"N", NextModule, 1},
        {"p", PreviousModule, 1},
        {"P", PreviousModule, 1},
        // Page Down / Page Up, and the cursor keys in both of the terminal's modes.
        {"\x1b[6~", NextPosition, 4},
        {"\x1b[5~", PreviousPosition, 4},
        {"\x1b[C", NextPosition, 3},
        {"\x1b[D", PreviousPosition, 3},
        {"\x1bOC", NextPosition, 3},
        {"\x1bOD", PreviousPosition, 3},
        {"1", ScreenVoice1, 1},
        {"2", ScreenVoice2, 1},
        {"3", ScreenVoice3, 1},
        {"4", ScreenVoice4, 1},
        {"5", None, 1},
        {"+", RaiseRate, 1},
        {"=", RaiseRate, 1},
        {"-", LowerRate, 1},
        {"q", Quit, 1},
        {"Q", Quit, 1},
        {"\x03", Quit, 1},
        // Esc alone, or before a byte that starts no sequence, quits.
        {"\x1b", Quit, 1},
        {"\x1bx", Quit, 1},
        // Only the first key of what was read.
        {"n2q", NextModule, 1},
        {"\x1b[C\x1b[D", NextPosition, 3},
        // Sequences the player does not use are taken whole: Up, Home, F5, Delete.
        {"\x1b[A", None, 3},
        {"\x1b[1;5Hq", None, 6},
        {"\x1b[15~", None, 5},
        {"\x1b[3~n", None, 4},
        // A sequence cut short by the read is dropped, never read as Esc and keys.
        {"\x1b[1;", None, 4},
        {"s", None, 1},
        {"\r", None, 1},
    };
    for (const KeyCase& c : cases) {
        const DecodedKey key = DecodeTerminalKey(c.bytes);
        EXPECT_EQ(key.Action, c.action) << testing::PrintToString(c.bytes);
        EXPECT_EQ(key.Length, c.length) << testing::PrintToString(c.bytes);
    }
}

} // namespace
