/*
 * A table maps each of the four dialogs to its menu button and to its draw, remove-buttons and
 * handle routines. Every protocol call looks up Screen.ActiveDialog in that table. A value with no
 * row, such as Dialog::None, makes closing, handling and redrawing do nothing beyond the shared
 * steps.
 */
#include "screens/dialog_protocol.h"

#include <array>

#include "gfx/fonts.h"
#include "gfx/mouse.h"
#include "gfx/text.h"
#include "screens/configuration_dialog.h"
#include "screens/help_viewer.h"
#include "screens/info_panel.h"
#include "screens/main_buttons.h"
#include "screens/mixer_dialog.h"
#include "screens/panel_frames.h"
#include "screens/play_device_dialog.h"
#include "screens/sample_panel.h"
#include "widgets/buttons.h"

namespace {

// Every dialog's window on the panel, and its title's line and colour.
constexpr int16_t WindowX1 = 0, WindowY1 = 525, WindowX2 = 404, WindowY2 = 800;
constexpr uint8_t WindowBevel = 3;
constexpr int16_t TitleY = 535;
constexpr uint8_t TitleColour = 12;

// A dialog: the menu button that opens it and the routines the protocol calls.
struct DialogRow {
    Dialog Id;
    MainButtonId MenuButton;
    void (*DrawWindow)();
    void (*RemoveButtons)();
    void (*Handle)();
};

constexpr std::array<DialogRow, 4> Dialogs = {{
    {Dialog::Help, HelpButton, DrawHelpWindow, RemoveHelpButtons, HandleHelp},
    {Dialog::Mixer, SbMixerButton, DrawMixerWindow, RemoveMixerButtons, HandleMixer},
    {Dialog::Configuration, ConfigButton, DrawConfigurationWindow, RemoveConfigurationButtons,
     HandleConfiguration},
    {Dialog::PlayDevice, PlayDeviceButton, DrawPlayDeviceWindow, RemovePlayDeviceButtons,
     HandlePlayDevice},
}};

// This is a linear search of four rows; a dialog with no row gives nullptr, which every caller
// checks.
const DialogRow* RowOf(Dialog dialog) {
    for (const DialogRow& row : Dialogs) {
        if (row.Id == dialog) {
            return &row;
        }
    }
    return nullptr;
}

// Takes the dialog's buttons off and gives its menu button back.
void ReleaseDialog(const DialogRow& row) {
    // This undoes MarkDialogOpen: the dialog's buttons go off the list, and its menu button
    // becomes clickable and unhighlighted again.
    row.RemoveButtons();
    Button& menu = MainButtons[row.MenuButton];
    EnableButton(menu);
    UnhighlightButton(menu);
}

} // namespace

void DrawDialogWindow(std::string_view title, int16_t titleX) {
    ClearLowerPanel();
    DrawRaisedFrame(WindowX1, WindowY1, WindowX2, WindowY2, WindowBevel);
    // The program font stays selected after this call, so the dialog's later text and controls
    // draw with it.
    SelectFont(ProgramFontSlot);
    DrawText(titleX, TitleY, title, TitleColour);
}

void MarkDialogOpen(Dialog dialog) {
    if (const DialogRow* row = RowOf(dialog)) {
        Button& menu = MainButtons[row->MenuButton];
        HighlightButton(menu);
        DisableButton(menu);
    }
}

void CloseActiveDialog() {
    HideMouse();
    if (const DialogRow* row = RowOf(Screen.ActiveDialog)) {
        ReleaseDialog(*row);
    }
    ShowMouse();
}

void CloseDialogWithOk() {
    // The row is looked up before ActiveDialog becomes None, because RowOf would find nothing
    // afterwards and the buttons would never be released.
    const DialogRow* row = RowOf(Screen.ActiveDialog);
    HideMouse();
    Screen.ActiveDialog = Dialog::None;
    DrawSamplePanel();
    DrawInfoStatic();
    if (row != nullptr) {
        ReleaseDialog(*row);
    }
    ShowMouse();
}

void HandleActiveDialog() {
    if (const DialogRow* row = RowOf(Screen.ActiveDialog)) {
        row->Handle();
    }
}

void RedrawActiveDialogWindow() {
    if (const DialogRow* row = RowOf(Screen.ActiveDialog)) {
        row->DrawWindow();
    }
}
