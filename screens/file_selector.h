#pragma once
// The file selector: a modal window in which the user picks a file from a sorted list of
// directories and files, walks into directories, or types a path. The music plays on while it
// is open, and a background action given by the caller (the spectrum bars) runs on every pass
// of its wait. Nothing under the window is saved: the caller redraws the panel afterwards.

#include <cstdint>
#include <string>

using SelectorBackgroundAction = void (*)();

// The list position the next call opens at, top entry (1-based) and highlighted row (0..13),
// used when it still fits the list it reads. A top of 0 is ignored.
void SetSelectorStart(uint16_t top, uint16_t row);

// The action the next call runs on every pass of its wait; null for none.
void SetSelectorBackground(SelectorBackgroundAction action);

// Opens the window with its top-left corner at (x, y) on the main screen and lists what
// `specification` names: a directory and a mask such as "/music/*.mod", or just a mask ("*.mod"),
// relative to the current directory. `attributes` select the entries: AttrDirectory lists the
// subdirectories first, the other bits are those of the file search (the Load MOD flow passes
// 0x30). True when a file was chosen: `chosenPath` is then its full path, exactly as the file
// system spells it, and `specification` holds the directory and mask last shown, so the next
// call opens there. False on cancel (or too little memory): `specification` is as it came in and
// `chosenPath` untouched. Either way the start position and the background action are used up.
bool RunFileSelector(int16_t x, int16_t y, std::string& specification, uint8_t attributes,
                     std::string& chosenPath);

// The list position when the last call ended, for the caller to remember.
uint16_t SelectorFinalTop();
uint16_t SelectorFinalRow();
