#pragma once
// A one-line text editor that works straight on the graphics screen in the current font (the
// file selector types paths with it), the key reader it uses, which tells ordinary characters
// from extended keys, and case conversion that also knows the two code page 437 letters with a
// case pair outside ASCII (ñ/Ñ and ç/Ç).
//
// The settings are shared by every call: callers change LineEditor.EditMaxWidth and
// LineEditor.EditStartX before a call; EditStartX goes back to 0 at the end of each edit.

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

// A set of character codes.
using KeyCodeSet = std::bitset<256>;

constexpr uint16_t DefaultEditMaxWidth = 639;
// The longest text a length-prefixed string holds.
constexpr size_t MaxEditLength = 255;

// The start values of the two key sets below.
KeyCodeSet DefaultEditAcceptSet(); // every code but Enter and Esc
KeyCodeSet DefaultEditAbortSet();  // Esc

struct LineEditorState {
    // Start in insert mode (true) or overwrite mode.
    bool EditInsertMode = true;
    // A change is accepted only while the new text stays narrower than this many pixels.
    uint16_t EditMaxWidth = DefaultEditMaxWidth;
    // Pixel offset inside the text where the cursor starts (the file selector passes the click
    // position); 0 again after every edit.
    int16_t EditStartX = 0;
    // Characters that may be typed: every code but Enter and Esc.
    KeyCodeSet EditAcceptSet = DefaultEditAcceptSet();
    // Keys that abandon the edit: Esc.
    KeyCodeSet EditAbortSet = DefaultEditAbortSet();
    // How the last edit ended: with an abort key (which is EditEndKey) or with Enter.
    bool EditAborted = false;
    uint8_t EditEndKey = 0;
    // The last key ReadKeyCode returned was an extended key, given as its scan code.
    bool ExtendedKey = false;
};

extern LineEditorState LineEditor;

// Program start: every setting back to its default.
void InitLineEditor();

// Edits s, drawn with its top-left corner at (x, y) in the current font and colour, until Enter
// or a key of LineEditor.EditAbortSet. The field's background is the colour of pixel (x, y). After
// an abort the field is cleared to the background and s is given back as it came in (the caller
// redraws it); after Enter the edited text stays on the screen. Draw with the pointer hidden.
void EditLine(int16_t x, int16_t y, std::string& s, uint8_t colour);

// Waits for a key: an ordinary key returns its character with LineEditor.ExtendedKey clear, an
// extended key its scan code with ExtendedKey set.
uint8_t ReadKeyCode();

// a-z to A-Z, ñ (164) to Ñ (165) and ç (135) to Ç (128); every other code stays.
std::string UpperCaseText(std::string_view s);
// A-Z to a-z, Ñ (165) to ñ (164) and Ç (128) to ç (135); every other code stays.
std::string LowerCaseText(std::string_view s);
