#pragma once
// The Help dialog: the help pages the program carries, a page at a time in the lower-left
// panel, with "Prev" and "Next" to turn pages. It reopens on the page shown last.

// The "Help" button and F1.
void OpenHelp();

// The window with the current page (the rebuilt screen uses it too).
void DrawHelpWindow();

// "Ok", "Prev" and "Next", for a click no main-screen button took.
void HandleHelp();

// Takes "Ok", "Prev" and "Next" off the button list.
void RemoveHelpButtons();
