#include "gfx/line_editor.h"

#include "gfx/graphics_state.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/keyboard.h"
#include "platform/host/display.h"

#include <algorithm>
#include <utility>

KeyCodeSet DefaultEditAcceptSet() {
    KeyCodeSet keys;
    keys.set();
    keys.reset(KeyEnter);
    keys.reset(KeyEscape);
    return keys;
}

KeyCodeSet DefaultEditAbortSet() {
    KeyCodeSet keys;
    keys.set(KeyEscape);
    return keys;
}

LineEditorState LineEditor;

namespace {

// The two code page 437 letters with a case pair outside ASCII.
constexpr uint8_t SmallNTilde = 164;
constexpr uint8_t CapitalNTilde = 165;
constexpr uint8_t SmallCCedilla = 135;
constexpr uint8_t CapitalCCedilla = 128;

// Extra width cleared beyond the text when an abandoned edit wipes its field: the cell of the
// cursor standing after the last character.
constexpr int AbortClearMargin = 7;

// One edit in progress.
struct EditField {
    int X = 0, Y = 0;
    std::string* Text = nullptr;
    uint8_t Colour = 0;
    uint8_t Background = 0;
    int Cur = 0; // 0 = before the first character, length = after the last
    bool Insert = true;

    int Length() const { return static_cast<int>(Text->size()); }
};

uint16_t CharWidth(char c) {
    return TextWidth(std::string_view(&c, 1));
}

// Where character k starts. Past the end the text is measured with one space added, so the
// cursor after the last character is a space wide. An empty text puts every index at the
// field's left edge, so the cursor of an empty field is the 3 pixels from x - 2 to x.
int PositionOf(const EditField& field, int k) {
    const std::string& s = *field.Text;
    if (k == 0 || s.empty()) {
        return field.X;
    }
    if (k > field.Length()) {
        return field.X + TextWidth(s + ' ');
    }
    return field.X + TextWidth(std::string_view(s).substr(0, static_cast<size_t>(k)));
}

int FieldBottom(const EditField& field) {
    return field.Y + Graphics.FontHeight - 1;
}

// Drawn once before a key is read and once after, which takes it away again: under Xor with
// background XOR text colour, a background pixel shows the text colour and a text pixel the
// background. Insert mode covers the character cell but its gap column, overwrite mode only
// the cell's bottom three rows.
void ToggleCursor(const EditField& field) {
    SetWriteOp(WriteOp::Xor);
    const int top = field.Insert ? field.Y : field.Y + Graphics.FontHeight - 3;
    FillBox(static_cast<int16_t>(PositionOf(field, field.Cur)), static_cast<int16_t>(top),
            static_cast<int16_t>(PositionOf(field, field.Cur + 1) - 2),
            static_cast<int16_t>(FieldBottom(field)),
            static_cast<uint8_t>(field.Background ^ field.Colour));
    SetWriteOp(WriteOp::Copy);
}

// Clears from character k to the end, plus w pixels that a longer text used to cover, and
// draws the characters from k on again.
void RedrawTail(const EditField& field, int k, int w) {
    const int left = PositionOf(field, k);
    FillBox(static_cast<int16_t>(left), static_cast<int16_t>(field.Y),
            static_cast<int16_t>(PositionOf(field, field.Length()) + w),
            static_cast<int16_t>(FieldBottom(field)), field.Background);
    DrawText(static_cast<int16_t>(left), static_cast<int16_t>(field.Y),
             std::string_view(*field.Text).substr(static_cast<size_t>(k)), field.Colour);
}

// The cursor lands before the character that holds pixel LineEditor.EditStartX of the text.
int StartCursor(const std::string& s) {
    const int start = LineEditor.EditStartX;
    if (start > TextWidth(s)) {
        return static_cast<int>(s.size());
    }
    if (start <= 0) {
        return 0;
    }
    int left = start;
    int used = 0;
    while (left > 0) {
        left -= CharWidth(s[static_cast<size_t>(used)]);
        ++used;
    }
    return used - 1;
}

void HandleExtendedKey(EditField& field, uint8_t scanCode) {
    switch (scanCode) {
    case ScanInsert:
        field.Insert = !field.Insert;
        break;
    case ScanHome:
        field.Cur = 0;
        break;
    case ScanEnd:
        field.Cur = field.Length();
        break;
    case ScanLeft:
        if (field.Cur > 0) {
            --field.Cur;
        }
        break;
    case ScanRight:
        if (field.Cur < field.Length()) {
            ++field.Cur;
        }
        break;
    case ScanDelete:
        if (field.Cur < field.Length()) {
            const auto at = static_cast<size_t>(field.Cur);
            const int w = CharWidth((*field.Text)[at]);
            field.Text->erase(at, 1);
            RedrawTail(field, field.Cur, w);
        }
        break;
    default:
        break;
    }
}

void HandleBackspace(EditField& field) {
    if (field.Cur == 0) {
        return;
    }
    const auto at = static_cast<size_t>(field.Cur - 1);
    const int w = CharWidth((*field.Text)[at]);
    field.Text->erase(at, 1);
    --field.Cur;
    RedrawTail(field, field.Cur, w);
}

// A typed character goes in at the cursor (insert), over the character after it (overwrite),
// or at the end (overwrite with the cursor at the end). A character that would make the text
// as wide as LineEditor.EditMaxWidth, or longer than a length-prefixed string holds, is dropped.
void TypeCharacter(EditField& field, uint8_t key) {
    const char typed = static_cast<char>(key);
    const auto at = static_cast<size_t>(field.Cur);
    std::string changed = *field.Text;
    int w = 0;
    if (field.Insert) {
        changed.insert(at, 1, typed);
    } else if (field.Cur == field.Length()) {
        changed.push_back(typed);
    } else {
        // A narrower character leaves part of the old one to be cleared.
        w = std::max(0, CharWidth(changed[at]) - CharWidth(typed));
        changed[at] = typed;
    }
    if (changed.size() > MaxEditLength || TextWidth(changed) >= LineEditor.EditMaxWidth) {
        return;
    }
    *field.Text = std::move(changed);
    RedrawTail(field, field.Cur, w);
    ++field.Cur;
}

} // namespace

// On a PC this is also where the text-mode cursor gets its shape (scan lines 6 to 7). The text
// screen here draws no hardware cursor, so that step has nothing to change.
void InitLineEditor() {
    LineEditor = LineEditorState{};
}

void EditLine(int16_t x, int16_t y, std::string& s, uint8_t colour) {
    LineEditor.EditAborted = false;
    const std::string original = s;
    const WriteOp savedOp = Graphics.WriteOp;
    EditField field;
    field.X = x;
    field.Y = y;
    field.Text = &s;
    field.Colour = colour;
    field.Insert = LineEditor.EditInsertMode;
    field.Cur = StartCursor(s);
    field.Background = GetPixel(x, y);
    DrawText(x, y, s, colour);

    bool enter = false;
    while (!enter && !LineEditor.EditAborted) {
        ToggleCursor(field);
        const uint8_t key = ReadKeyCode();
        ToggleCursor(field);
        if (LineEditor.ExtendedKey) {
            HandleExtendedKey(field, key);
        } else if (key == KeyBackspace) {
            HandleBackspace(field);
        } else if (LineEditor.EditAbortSet[key]) {
            LineEditor.EditEndKey = key;
            LineEditor.EditAborted = true;
        } else if (key == KeyEscape && QuitSignalled() && !KeyWaiting()) {
            // Once the program is asked to end, an empty keyboard reads as Esc; nobody is left
            // to press Enter, so the edit ends as abandoned even where Esc does not abort it.
            LineEditor.EditEndKey = key;
            LineEditor.EditAborted = true;
        } else if (key == KeyEnter) {
            enter = true;
        } else if (LineEditor.EditAcceptSet[key]) {
            TypeCharacter(field, key);
        }
    }

    if (LineEditor.EditAborted) {
        FillBox(x, y, static_cast<int16_t>(PositionOf(field, field.Length()) + AbortClearMargin),
                static_cast<int16_t>(FieldBottom(field)), field.Background);
        s = original;
    }
    SetWriteOp(savedOp);
    LineEditor.EditStartX = 0;
}

uint8_t ReadKeyCode() {
    const uint8_t code = ReadKeyChar();
    if (code == 0) {
        LineEditor.ExtendedKey = true;
        return ReadKeyChar(); // the scan code that follows the 0
    }
    LineEditor.ExtendedKey = false;
    return code;
}

std::string UpperCaseText(std::string_view s) {
    std::string result(s);
    for (char& c : result) {
        const auto code = static_cast<uint8_t>(c);
        if (code >= 'a' && code <= 'z') {
            c = static_cast<char>(code - 'a' + 'A');
        } else if (code == SmallNTilde) {
            c = static_cast<char>(CapitalNTilde);
        } else if (code == SmallCCedilla) {
            c = static_cast<char>(CapitalCCedilla);
        }
    }
    return result;
}

std::string LowerCaseText(std::string_view s) {
    std::string result(s);
    for (char& c : result) {
        const auto code = static_cast<uint8_t>(c);
        if (code >= 'A' && code <= 'Z') {
            c = static_cast<char>(code - 'A' + 'a');
        } else if (code == CapitalNTilde) {
            c = static_cast<char>(SmallNTilde);
        } else if (code == CapitalCCedilla) {
            c = static_cast<char>(SmallCCedilla);
        }
    }
    return result;
}
