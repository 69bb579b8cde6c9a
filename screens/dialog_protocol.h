#pragma once
// The dialogs of the lower-left panel share one protocol: a dialog opens over the panel, marks
// its menu button (highlighted and disabled, so it cannot be clicked again), and gives the panel
// back to the sample list when it closes. Another menu button first closes the open dialog.

#include <cstdint>
#include <string_view>

#include "screens/screen_state.h"

// The raised window every dialog draws over the cleared panel, with its title. Call with the
// pointer hidden.
void DrawDialogWindow(std::string_view title, int16_t titleX);

// The open dialog's menu button highlighted and disabled.
void MarkDialogOpen(Dialog dialog);

// Takes the open dialog's buttons off and gives its menu button back, drawing nothing of the
// panel; ActiveDialog keeps its value for the caller to set.
void CloseActiveDialog();

// The dialog's own "Ok": closed as above, ActiveDialog 0, the sample list back in the panel.
void CloseDialogWithOk();

// The open dialog's handler, for a click no button of the main screen took.
void HandleActiveDialog();

// Draws the open dialog's window again (its buttons stay as they are), for a rebuilt screen.
void RedrawActiveDialogWindow();
