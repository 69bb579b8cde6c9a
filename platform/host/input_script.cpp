/*
 * Turns the text of an input script into a list of commands for replay, one command a line, with
 * command and key names matched regardless of case. LoadInputScript reads the whole file,
 * ParseInputScript splits it into lines, skips blank and # lines, and hands each to ParseCommand,
 * which appends zero or more ScriptCommand entries tagged with the line number. Parsing stops at
 * the first bad line, and the error names the file and the line.
 */
#include "platform/host/input_script.h"

#include "platform/dos/mouse_driver.h"
#include "platform/host/text_parsing.h"
#include "platform/host/utf8_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

// A key name as scripts write it and the stroke it gives: character code first, then scan code;
// keys without a character, such as arrows and function keys, have character 0.
struct NamedKey {
    std::string_view Name;
    KeyStroke Stroke;
};

// Names must be lowercase, because ParseKey lowercases the word before comparing.
constexpr std::array<NamedKey, 25> NamedKeys = {{
    {"esc", {KeyEscape, 0x01}},
    {"enter", {KeyEnter, 0x1C}},
    {"backspace", {KeyBackspace, 0x0E}},
    {"tab", {9, 0x0F}},
    {"space", {' ', 0x39}},
    {"f1", {0, ScanF1}},
    {"f2", {0, ScanFunctionKey(2)}},
    {"f3", {0, ScanF3}},
    {"f4", {0, ScanFunctionKey(4)}},
    {"f5", {0, ScanFunctionKey(5)}},
    {"f6", {0, ScanFunctionKey(6)}},
    {"f7", {0, ScanFunctionKey(7)}},
    {"f8", {0, ScanFunctionKey(8)}},
    {"f9", {0, ScanFunctionKey(9)}},
    {"f10", {0, ScanFunctionKey(10)}},
    {"up", {0, ScanUp}},
    {"down", {0, ScanDown}},
    {"left", {0, ScanLeft}},
    {"right", {0, ScanRight}},
    {"home", {0, ScanHome}},
    {"end", {0, ScanEnd}},
    {"pgup", {0, ScanPageUp}},
    {"pgdn", {0, ScanPageDown}},
    {"insert", {0, ScanInsert}},
    {"delete", {0, ScanDelete}},
}};

// Newline is not a blank because lines are split on it first; \r counts as one so files with CRLF
// line ends parse the same.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Splits off the first blank-separated word of text.
std::string_view TakeWord(std::string_view& text) {
    text = Trim(text);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    // Leaves text trimmed, so empty text afterwards means no words remain, which expectWords and
    // the leftover checks rely on.
    text = Trim(text.substr(end));
    return word;
}

std::optional<int> ParseNumber(std::string_view word) {
    int64_t value = 0;
    // Values outside the 32-bit range are refused rather than wrapped, so the cast below cannot
    // overflow.
    if (!ParseWholeNumber(word, 10, INT32_MIN, INT32_MAX, value)) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<uint16_t> ParseButton(std::string_view word) {
    const std::string name = AsciiLower(word);
    if (name == "left") {
        return MouseLeftButton;
    }
    if (name == "right") {
        return MouseRightButton;
    }
    return std::nullopt;
}

std::optional<KeyStroke> ParseKey(std::string_view word) {
    const std::string name = AsciiLower(word);
    for (const NamedKey& key : NamedKeys) {
        if (key.Name == name) {
            return key.Stroke;
        }
    }
    // Otherwise one character, which may take several UTF-8 bytes.
    const std::string character = Utf8ToCp437(word);
    // Accepted only when the word is exactly one UTF-8 character and converts to exactly one byte;
    // a two-letter word like "ab" fails the count even though each letter converts.
    if (character.size() == 1 && CountUtf8Characters(word) == 1) {
        return KeyStroke{static_cast<uint8_t>(character[0]), 0};
    }
    return std::nullopt;
}

// The characters between the quotes of a text command, as code page 437 bytes.
bool ParseQuoted(std::string_view argument, std::string& characters, std::string& reason) {
    // A lone " has size 1 and fails here, so an opening quote never doubles as the closing one.
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"') {
        reason = "text needs its characters in double quotes";
        return false;
    }
    std::string utf8;
    const std::string_view inner = argument.substr(1, argument.size() - 2);
    for (size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\\' && i + 1 < inner.size() &&
            (inner[i + 1] == '"' || inner[i + 1] == '\\')) {
            utf8 += inner[++i];
        } else if (inner[i] == '"') {
            reason = "a quote inside text must be written \\\"";
            return false;
        } else {
            utf8 += inner[i];
        }
    }
    characters = Utf8ToCp437(utf8);
    // Every character must have survived the conversion.
    if (characters.size() != CountUtf8Characters(utf8)) {
        reason = "text has a character that cannot be typed";
        return false;
    }
    return true;
}

// Parses one command line into out (which may grow by several events); false with a reason.
bool ParseCommand(std::string_view line, int lineNumber, InputScript& out, std::string& reason) {
    // Only the command word is lowercased here, so WAIT parses like wait; arguments stay as
    // written unless a check lowercases them.
    const std::string command = AsciiLower(TakeWord(line));
    ScriptCommand event;
    event.Line = lineNumber;

    // Takes exactly count words and refuses both too few and any leftover text, so "wait 10 20"
    // fails with: unexpected "20" after wait.
    auto expectWords = [&](int count, std::array<std::string_view, 2>& words) {
        for (int i = 0; i < count; ++i) {
            words[i] = TakeWord(line);
            if (words[i].empty()) {
                reason = command + " needs " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments");
                return false;
            }
        }
        if (!line.empty()) {
            reason = "unexpected \"" + std::string(line) + "\" after " + command;
            return false;
        }
        return true;
    };
    std::array<std::string_view, 2> words;

    if (command == "wait") {
        if (!expectWords(1, words)) {
            return false;
        }
        const auto ms = ParseNumber(words[0]);
        // Zero is allowed; the milliseconds travel in X.
        if (!ms || *ms < 0) {
            reason = "wait needs a number of milliseconds, not \"" + std::string(words[0]) + "\"";
            return false;
        }
        event.Action = ScriptAction::Wait;
        event.X = *ms;
    } else if (command == "move" || command == "motion") {
        if (!expectWords(2, words)) {
            return false;
        }
        const auto x = ParseNumber(words[0]);
        const auto y = ParseNumber(words[1]);
        // Coordinates are any int, negatives included; no range is checked here.
        if (!x || !y) {
            reason = command + " needs two whole numbers";
            return false;
        }
        event.Action = command == "move" ? ScriptAction::Move : ScriptAction::Motion;
        event.X = *x;
        event.Y = *y;
    } else if (command == "press" || command == "release" || command == "click") {
        if (!expectWords(1, words)) {
            return false;
        }
        const auto button = ParseButton(words[0]);
        if (!button) {
            reason = "unknown button \"" + std::string(words[0]) + "\" (left or right)";
            return false;
        }
        event.Button = *button;
        event.Action = command == "release" ? ScriptAction::Release : ScriptAction::Press;
        out.Commands.push_back(event);
        // click becomes two events with the same line number, a press then a release, with no wait
        // between them; this branch returns early because it pushes its own events.
        if (command == "click") {
            event.Action = ScriptAction::Release;
            out.Commands.push_back(event);
        }
        return true;
    } else if (command == "key") {
        if (!expectWords(1, words)) {
            return false;
        }
        const auto key = ParseKey(words[0]);
        if (!key) {
            reason = "unknown key \"" + std::string(words[0]) + "\"";
            return false;
        }
        event.Action = ScriptAction::Key;
        event.Key = *key;
    } else if (command == "text") {
        std::string characters;
        // line is the rest after the word text, already trimmed, so the quotes must be its first
        // and last characters.
        if (!ParseQuoted(line, characters, reason)) {
            return false;
        }
        event.Action = ScriptAction::Key;
        // One Key event a character, each with scan code 0; an empty "" adds none yet still counts
        // as a command for the nomouse rule.
        for (const char character : characters) {
            event.Key = {static_cast<uint8_t>(character), 0};
            out.Commands.push_back(event);
        }
        return true;
    } else if (command == "screenshot") {
        // line was trimmed, so blanks around the name are lost while blanks inside it stay.
        if (line.empty()) {
            reason = "screenshot needs a file name";
            return false;
        }
        event.Action = ScriptAction::Screenshot;
        event.Path = std::string(line); // the rest of the line, so names may hold blanks
    } else if (command == "state") {
        if (!line.empty()) {
            reason = "unexpected \"" + std::string(line) + "\" after state";
            return false;
        }
        event.Action = ScriptAction::State;
    } else if (command == "sound-device") {
        if (!expectWords(1, words)) {
            return false;
        }
        const std::string how = AsciiLower(words[0]);
        if (how != "gone" && how != "back") {
            reason = "sound-device is gone or back, not \"" + std::string(words[0]) + "\"";
            return false;
        }
        event.Action = ScriptAction::SoundDevice;
        // X carries 1 for gone and 0 for back.
        event.X = how == "gone" ? 1 : 0;
    } else if (command == "quit" || command == "nomouse") {
        if (!line.empty()) {
            reason = "unexpected \"" + std::string(line) + "\" after " + command;
            return false;
        }
        if (command == "nomouse") {
            // This catches nomouse after a line that added events; ParseInputScript catches it
            // after lines that added none.
            if (!out.Commands.empty()) {
                reason = "nomouse must be the first command";
                return false;
            }
            // nomouse sets a flag instead of adding an event.
            out.NoMouse = true;
            return true;
        }
        event.Action = ScriptAction::Quit;
    } else {
        reason = "unknown command \"" + command + "\"";
        return false;
    }
    out.Commands.push_back(event);
    return true;
}

} // namespace

bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    // out is reset first, so a failed parse leaves just the commands of the lines before the
    // failing one.
    out = InputScript{};
    int lineNumber = 0;
    bool anyCommand = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without a newline is still read, and text ending in a newline gives no extra
        // line because the loop stops on empty text.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Every line is counted, blank and comment lines too, so errors name the line as an editor
        // numbers it.
        ++lineNumber;
        // # starts a comment only as the first non-blank character; elsewhere it is part of an
        // argument.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // nomouse is refused after any command, even one that added no event.
        std::string_view rest = line;
        // Works on a copy, so ParseCommand still sees the whole line.
        if (anyCommand && AsciiLower(TakeWord(rest)) == "nomouse") {
            error = "line " + std::to_string(lineNumber) + ": nomouse must be the first command";
            return false;
        }
        std::string reason;
        if (!ParseCommand(line, lineNumber, out, reason)) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        anyCommand = true;
    }
    return true;
}

bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    std::string contents;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bool readable = file != nullptr;
    if (readable) {
        char block[4096];
        size_t count = 0;
        // fread returns 0 at end of file and on an error alike; ferror below tells them apart.
        while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
            contents.append(block, count);
        }
        readable = std::ferror(file) == 0; // a directory opens but cannot be read
        std::fclose(file);
    }
    if (!readable) {
        error = path + ": cannot be read";
        return false;
    }
    if (!ParseInputScript(contents, out, error)) {
        // The error reads as the path followed by the parser's "line N: reason".
        error = path + " " + error;
        return false;
    }
    return true;
}

} // namespace platform
