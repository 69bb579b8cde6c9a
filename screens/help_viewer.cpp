/*
 * Shows the help pages one at a time in the lower-left panel. OpenHelp closes any other dialog,
 * scrolls the screen down to that panel, draws the window and then creates the buttons. After
 * that, HandleHelp reacts to clicks: Prev and Next move the store's current page, switch the two
 * buttons on or off to match, and redraw only the inside of the text frame. DrawHelpWindow is also
 * called on its own to draw the window again without creating the buttons, so the pointer is moved
 * only when Help was not already the active dialog.
 */
#include "screens/help_viewer.h"

#include <cstdint>

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "screens/dialog_protocol.h"
#include "screens/help_store.h"
#include "screens/lower_panel_scroll.h"
#include "screens/panel_frames.h"
#include "screens/screen_state.h"
#include "widgets/buttons.h"

namespace {

// Where and how the page's lines are drawn.
struct HelpViewPlacement {
    int16_t X = 25;
    int16_t Y = 560;
    uint8_t Colour = 8;
    uint8_t Font = ProgramFontSlot;
};
constexpr HelpViewPlacement HelpView;

constexpr int16_t TitleX = 180;
constexpr const char* Title = "H E L P";
// The sunken frame around the text, and the inside a page turn clears.
constexpr int16_t TextFrameX1 = 15, TextFrameY1 = 555, TextFrameX2 = 389, TextFrameY2 = 760;
constexpr uint8_t TextFrameBevel = 1;
constexpr uint8_t TextFaceColour = 4;
constexpr MousePoint PointerOnOpening{202, 780};

struct ButtonBox {
    int16_t X1, Y1, X2, Y2;
};
constexpr ButtonBox OkBox{71, 770, 131, 790};
constexpr ButtonBox PrevBox{252, 770, 312, 790};
constexpr ButtonBox NextBox{323, 770, 383, 790};

Button OkButton;
Button PrevButton;
Button NextButton;

void Create(const ButtonBox& box, const char* caption, bool enabled, Button& button) {
    CreateButton(box.X1, box.Y1, box.X2, box.Y2, caption, enabled ? 1 : 0, button);
}

// Starts at position 1 because NextHelpLine counts positions from 1. The loop stops once
// NextHelpLine reports the end of the page, which it also does when it runs out of text. An empty
// page, such as the one CurrentHelpPage returns when no page is current, draws one blank line and
// stops.
void DrawHelpPage() {
    SelectFont(HelpView.Font);
    const HelpPage& page = CurrentHelpPage();
    int16_t y = HelpView.Y;
    uint16_t position = 1;
    for (;;) {
        const HelpLine line = NextHelpLine(page, position);
        DrawText(HelpView.X, y, line.Text, HelpView.Colour);
        y = static_cast<int16_t>(y + Graphics.FontHeight);
        if (line.EndOfPage) {
            break;
        }
    }
}

void MakeHelpButtons() {
    Create(OkBox, "Ok", true, OkButton);
    Create(PrevBox, "Prev", !AtFirstHelpPage(), PrevButton);
    Create(NextBox, "Next", !AtLastHelpPage(), NextButton);
    MarkDialogOpen(Dialog::Help);
}

void RedrawHelpText() {
    // The fill stops one pixel inside the frame on every side, so the one-pixel bevel stays in
    // place and only the old text is wiped.
    FillBox(TextFrameX1 + 1, TextFrameY1 + 1, TextFrameX2 - 1, TextFrameY2 - 1, TextFaceColour);
    DrawHelpPage();
    ShowMouse();
}

} // namespace

void OpenHelp() {
    CloseActiveDialog();
    ScrollToLowerPanel();
    DrawHelpWindow();
    MakeHelpButtons();
}

void DrawHelpWindow() {
    HideMouse();
    DrawDialogWindow(Title, TitleX);
    DrawSunkenFrame(TextFrameX1, TextFrameY1, TextFrameX2, TextFrameY2, TextFrameBevel);
    DrawHelpPage();
    ShowMouse();
    // The pointer is moved onto the buttons only on a real opening; a redraw while Help is already
    // active leaves it where the user put it.
    if (Screen.ActiveDialog != Dialog::Help) {
        SetMousePos(PointerOnOpening.X, PointerOnOpening.Y);
    }
    Screen.ActiveDialog = Dialog::Help;
}

void HandleHelp() {
    if (ButtonClicked(OkButton)) {
        CloseDialogWithOk();
    } else if (ButtonClicked(NextButton)) {
        NextHelpPage();
        HideMouse();
        // Any page reached by Next has a page before it, so Prev can always be enabled here. Next
        // is disabled only on landing at the last page.
        EnableButton(PrevButton);
        if (AtLastHelpPage()) {
            DisableButton(NextButton);
        }
        RedrawHelpText();
    } else if (ButtonClicked(PrevButton)) {
        PreviousHelpPage();
        // The pointer stays hidden while the buttons change and the text is redrawn;
        // RedrawHelpText shows it again at the end.
        HideMouse();
        EnableButton(NextButton);
        if (AtFirstHelpPage()) {
            DisableButton(PrevButton);
        }
        RedrawHelpText();
    }
}

void RemoveHelpButtons() {
    RemoveButton(OkButton);
    RemoveButton(PrevButton);
    RemoveButton(NextButton);
}
