#include "app/terminal_keys.h"

#include <array>

namespace {

struct KeySequence {
    std::string_view Bytes;
    TerminalAction Action;
};

// Cursor keys come as "ESC [" or, in the terminal's application mode, "ESC O"; Page Up and
// Page Down as "ESC [5~" and "ESC [6~".
constexpr std::array<KeySequence, 23> KeySequences = {{
    {" ", TerminalAction::Pause},
    {"n", TerminalAction::NextModule},
    {"N", TerminalAction::NextModule},
    {"p", TerminalAction::PreviousModule},
    {"P", TerminalAction::PreviousModule},
    {"\x1b[6~", TerminalAction::NextPosition},
    {"\x1b[5~", TerminalAction::PreviousPosition},
    {"\x1b[C", TerminalAction::NextPosition},
    {"\x1b[D", TerminalAction::PreviousPosition},
    {"\x1bOC", TerminalAction::NextPosition},
    {"\x1bOD", TerminalAction::PreviousPosition},
    {"1", TerminalAction::ScreenVoice1},
    {"2", TerminalAction::ScreenVoice2},
    {"3", TerminalAction::ScreenVoice3},
    {"4", TerminalAction::ScreenVoice4},
    {"+", TerminalAction::RaiseRate},
    {"-", TerminalAction::LowerRate},
    {"q", TerminalAction::Quit},
    {"Q", TerminalAction::Quit},
    // Ctrl-C arrives as a byte only when the terminal does not turn it into SIGINT.
    {"\x03", TerminalAction::Quit},
    // "+" without Shift on many keyboards, and the keypad's minus in application mode.
    {"=", TerminalAction::RaiseRate},
    {"\x1bOm", TerminalAction::LowerRate},
    {"\x1bOk", TerminalAction::RaiseRate},
}};

constexpr char Escape = '\x1b';

// The length of an escape sequence at the start of `bytes` ("ESC [" or "ESC O" and what
// follows up to its final byte, '@'..'~'); 0 when `bytes` starts no such sequence.
size_t EscapeSequenceLength(std::string_view bytes) {
    if (bytes.size() < 2 || bytes[0] != Escape || (bytes[1] != '[' && bytes[1] != 'O')) {
        return 0;
    }
    for (size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] >= '@' && bytes[i] <= '~') {
            return i + 1;
        }
    }
    return bytes.size(); // cut short: the rest is dropped with it
}

} // namespace

DecodedKey DecodeTerminalKey(std::string_view bytes) {
    for (const KeySequence& key : KeySequences) {
        if (bytes.starts_with(key.Bytes)) {
            return {key.Action, key.Bytes.size()};
        }
    }
    if (const size_t length = EscapeSequenceLength(bytes); length > 0) {
        return {TerminalAction::None, length};
    }
    if (bytes.front() == Escape) {
        return {TerminalAction::Quit, 1};
    }
    return {TerminalAction::None, 1};
}
