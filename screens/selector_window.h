#pragma once
// The file selector's window: the state the selector keeps while it is open, the window's
// geometry, and its drawing (the path line, the list rows with the Xor highlight bar, the
// scroll bar's thumb, the drive cell) and hit areas. Only the file selector uses it.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/mouse.h"
#include "screens/file_list.h"
#include "widgets/buttons.h"

// Rows of the list.
constexpr int SelectorRows = 14;
// The widest text the path line shows or edits, in pixels.
constexpr uint16_t PathTextWidth = 240;

struct SelectorState {
    int16_t X = 0, Y = 0; // the window's top-left corner on the main screen
    uint8_t Attributes = 0;
    std::vector<FileEntry> Entries;
    int Top = 1;         // entry shown in the first row, from 1
    int Row = 0;         // highlighted row, 0..13
    int PreviousRow = 0; // the row whose bar is on the screen
    // The specification's parts; the directory ends in '/'.
    std::string Directory, NameMask, ExtensionMask;
    int ThumbCentre = 0, ThumbLength = 0; // main-screen lines; 0 before the first draw
    bool Ok = false, Cancel = false;
    bool DriveChanged = false, TypedName = false; // why the list is read again
    bool LastReadOk = true;                       // the last directory search ended normally
    Button UpButton, DownButton, OkButton, CancelButton;

    int Count() const { return static_cast<int>(Entries.size()); }
    int Selected() const { return Top + Row; }
    bool SelectedIsFile() const;
    // The selected entry's name as the file system spells it; empty for an empty list.
    std::string SelectedName() const;
    std::string Masks() const { return NameMask + ExtensionMask; }
};

// Main thread only; fresh for every call of the selector.
extern SelectorState Selector;

// Hides the pointer, keeps its range and confines it to the window, draws the window with its
// boxes and makes its four buttons, shows the pointer and puts it inside. Returns the kept
// range for CloseSelectorWindow.
MouseRange OpenSelectorWindow();
// Takes the buttons away and gives the pointer its range back; nothing is drawn.
void CloseSelectorWindow(const MouseRange& kept);

// The path line, and with `full` every row and the drive cell, otherwise only the bar that
// moved; then the thumb if it moved. Hides the pointer while it draws.
void DrawSelectorList(bool full);
void DrawPathLine();
// The path line's text as the file system spells it: the selected file's path, or the
// directory and the masks.
std::string PathLineText();
// Text cut at the front, behind "... ", until it is at most `width` pixels wide in the current
// font.
std::string FitText(std::string text, uint16_t width);
// The one drive is the root directory; its cell is marked while the root is shown.
bool ShowsRoot();

// Where the pointer is, the first area that holds it in this order.
enum class SelectorArea : uint8_t {
    None,
    Rows,
    Drive,
    TrackAboveThumb,
    TrackBelowThumb,
    PathLine,
};
SelectorArea AreaUnderPointer();
// The list row under the pointer (with AreaUnderPointer() == Rows).
int RowUnderPointer();

// Edits `text` (code page 437) in the path line from where the pointer is, at most as wide as
// the line shows. True after Enter; after Escape the path line is drawn again and `text` is as
// it came. Draw with the pointer hidden.
bool EditPathText(std::string& text);
