/*
 * Creates, draws and polls the Configuration dialog's buttons: "Ok", "Save" and one button per
 * page, whose rows are indexed in ConfigPageId order. Opening it closes the previous dialog, draws
 * the window with the page kept in ConfigDialog, and marks that page's button. Clicks then switch
 * pages through ShowPage, and the page's own controls only get a click that no dialog button took.
 */
#include "screens/configuration_dialog.h"

#include <array>
#include <cstdint>

#include "app/config_save.h"
#include "gfx/mouse.h"
#include "screens/config_pages.h"
#include "screens/dialog_protocol.h"
#include "screens/message_box.h"
#include "screens/panel_frames.h"
#include "screens/screen_state.h"
#include "widgets/buttons.h"

namespace {

constexpr const char* Title = "Configuration";
constexpr int16_t TitleX = 170;
constexpr const char* SaveFailedMessage = "Sorry, the configuration could not be saved.";

struct Box {
    int16_t X1, Y1, X2, Y2;
};

// The sunken frames of the page-button column and of the page area.
constexpr std::array<Box, 2> SunkenFrames = {{{15, 555, 110, 760}, {120, 555, 389, 760}}};
constexpr uint8_t FrameBevel = 1;

struct ButtonRow {
    Box Place;
    const char* Caption;
};
constexpr ButtonRow OkRow{{25, 770, 100, 790}, "Ok"};
constexpr ButtonRow SaveRow{{303, 770, 378, 790}, "Save"};
// In ConfigPageId order.
constexpr std::array<ButtonRow, ConfigPageCount> PageButtonRows = {{
    {{25, 565, 100, 585}, "Palette"},
    {{25, 620, 100, 640}, "Spectrum"},
    {{25, 675, 100, 695}, "Psyco"},
    {{25, 730, 100, 750}, "Misc"},
}};

Button OkButton;
Button SaveButton;
std::array<Button, ConfigPageCount> PageButtons;

void Create(const ButtonRow& row, Button& button) {
    const Box& b = row.Place;
    CreateButton(b.X1, b.Y1, b.X2, b.Y2, row.Caption, 1, button);
}

Button& ShownPageButton() {
    // The modulo keeps an out-of-range page id inside the array; for example, 5 % 4 picks button
    // 1.
    return PageButtons[size_t(ConfigDialog.ConfigPage) % PageButtons.size()];
}

// The shown page's button marks the page: highlighted, and disabled as there is nothing to
// switch to.
void MarkShownPage() {
    HighlightButton(ShownPageButton());
    DisableButton(ShownPageButton());
}

void ShowPage(ConfigPageId page) {
    // The old page's button must be restored before ConfigPage changes, since ShownPageButton
    // reads ConfigPage. Reversing the order would leave the previous button disabled and
    // highlighted.
    EnableButton(ShownPageButton());
    UnhighlightButton(ShownPageButton());
    ConfigDialog.ConfigPage = page;
    MarkShownPage();
    HideMouse();
    DrawConfigPage();
    ShowMouse();
}

} // namespace

// The order matters. The previous dialog is released first. The window drawing then sets
// ActiveDialog to Configuration, and only after that are the "Config" menu button and the buttons
// marked.
void OpenConfiguration() {
    CloseActiveDialog();
    DrawConfigurationWindow();
    MarkDialogOpen(Dialog::Configuration);
    Create(OkRow, OkButton);
    Create(SaveRow, SaveButton);
    for (size_t page = 0; page < PageButtons.size(); ++page) {
        Create(PageButtonRows[page], PageButtons[page]);
    }
    MarkShownPage();
}

void DrawConfigurationWindow() {
    HideMouse();
    DrawDialogWindow(Title, TitleX);
    for (const Box& frame : SunkenFrames) {
        DrawSunkenFrame(frame.X1, frame.Y1, frame.X2, frame.Y2, FrameBevel);
    }
    // DrawDialogWindow has just selected the program font and the pointer is hidden, which is what
    // DrawConfigPage needs.
    DrawConfigPage();
    ShowMouse();
    Screen.ActiveDialog = Dialog::Configuration;
}

void HandleConfiguration() {
    if (ButtonClicked(OkButton)) {
        CloseDialogWithOk();
        return;
    }
    if (ButtonClicked(SaveButton)) {
        // A failed save only reports the failure and leaves the dialog open.
        if (!SaveConfigFile()) {
            MessageBox(SaveFailedMessage);
        }
        return;
    }
    for (size_t page = 0; page < PageButtons.size(); ++page) {
        if (ButtonClicked(PageButtons[page])) {
            ShowPage(ConfigPageId(page));
            return;
        }
    }
    // This is reached only when none of the dialog's own buttons was clicked during this pass.
    HandleConfigPage();
}

void RemoveConfigurationButtons() {
    RemoveButton(OkButton);
    RemoveButton(SaveButton);
    for (Button& button : PageButtons) {
        RemoveButton(button);
    }
}
