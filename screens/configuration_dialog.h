#pragma once
// The Configuration dialog in the lower-left panel: a column of page buttons ("Palette",
// "Spectrum", "Psyco", "Misc") beside the page they show, "Ok" to close and "Save" to keep the
// palette for the next start. There is no cancel: every control acts at once.

// The "Config" button: the open dialog closed, this one drawn on the page shown last.
void OpenConfiguration();

// The window with the shown page and its controls (the rebuilt screen uses it too).
void DrawConfigurationWindow();

// The dialog's buttons and the shown page's controls, for a click no main-screen button took.
void HandleConfiguration();

// Takes "Ok", "Save" and the page buttons off the button list.
void RemoveConfigurationButtons();
