#pragma once
// Push buttons: a rounded outer border, a raised bevel and a centred caption. The mouse layer's
// press and release hooks draw a button pressed the moment the mouse button goes down on it and
// normal again when it comes up; the main line only polls each button for a finished click (or
// for being held). Every live button is on ButtonList, where the hooks find the one under the
// pointer, and its state counter lets a modal dialog switch all the others off and on again.

#include <cstdint>
#include <string>
#include <string_view>

struct Button {
    int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // corners included
    std::string Caption;                    // at most 255 characters
    uint8_t BevelWidth = 1;                 // at least 1
    uint8_t BorderWidth = 0;                // 0 for no frame
    // Above 0 enabled, 0 or below disabled: each open modal dialog lowers it by one.
    int8_t State = 0;
    // Written by the mouse hooks (on the main thread, from the pump), read and cleared by the
    // polls.
    bool Pressed = false; // drawn pressed, waiting for the release
    bool Clicked = false; // released while pressed, until ButtonClicked takes it
    // Caption in the highlight colour, bevel still raised: the menu entry whose dialog is open,
    // the transport function that is running.
    bool Highlighted = false;
    uint8_t Font = 0; // font slot of the caption
};

// One link of ButtonList. The list holds pointers to Buttons in creation order; it owns its
// links (all but the head are heap blocks), never the Buttons.
struct ButtonNode {
    Button* Item = nullptr;
    ButtonNode* Next = nullptr;
};

// The head link; the list is empty when its Item is null.
extern ButtonNode ButtonList;

// Colours are palette indexes.
struct ButtonStyleRecord {
    uint8_t CaptionColour = 0;
    uint8_t HighlightColour = 4;
    uint8_t FaceColour = 7;
    uint8_t LightColour = 15;
    uint8_t DarkColour = 8;
    uint8_t BorderColour = 0;
    // What CreateButton gives a button.
    uint8_t DefaultBevel = 2;
    uint8_t DefaultBorder = 1;
    uint8_t DefaultFont = 3;
    bool Initialised = false; // InitButtons has run
};

extern ButtonStyleRecord ButtonStyle;

// Once, before the first button: the InitButtons colours, an empty list, and the press and
// release hooks installed in the mouse layer. A second call is a programming error: it ends the
// program on the text screen with a message, after a key press, with exit code 0.
void InitButtons();

void SetButtonCaptionColour(uint8_t colour);
void SetButtonHighlightColour(uint8_t colour);
void SetButtonFaceColour(uint8_t colour);
void SetButtonLightColour(uint8_t colour);
void SetButtonDarkColour(uint8_t colour);
void SetButtonBorderColour(uint8_t colour);
void SetButtonDefaults(uint8_t bevel, uint8_t border, uint8_t font);

// Fills the record (default bevel, border and font; not pressed, clicked or highlighted),
// draws it and puts it on ButtonList. Create each record once: nothing stops a second listing.
void CreateButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                  int8_t state, Button& button);
void CreateButtonEx(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                    int8_t state, uint8_t font, uint8_t bevel, uint8_t border, Button& button);

// Draws one look of a button. Hides the pointer for the time it draws; the font and write
// operation are as they were afterwards.
void DrawButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                bool enabled, bool pressed, bool highlighted, uint8_t font, uint8_t bevel,
                uint8_t border);

// The normal look for the button's state and highlight; pressed and clicked are cleared.
void RedrawButton(Button& button);
void MoveButton(Button& button, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Takes the button off ButtonList; nothing is drawn. A button not on the list is ignored.
void RemoveButton(Button& button);

void EnableButton(Button& button);  // a disabled one becomes state 1, redrawn
void DisableButton(Button& button); // state 0; redrawn (greyed) when it was 1
void HighlightButton(Button& button);
void UnhighlightButton(Button& button);

// Polls. Each first cancels a press whose pointer has left the button (redrawn normal, no
// click). ButtonHeld tells whether it is held down; ButtonClicked whether a click finished
// since the last call, once.
bool ButtonHeld(Button& button);
bool ButtonClicked(Button& button);

// Over the whole list, nothing drawn: forget pressed and clicked; lower every state by one
// (a modal dialog opens); raise every state below 1 by one (it closes), so nested dialogs give
// each button back the state it had.
void ClearButtonEvents();
void DisableAllButtons();
void EnableAllButtons();
// Redraws every listed button (after a shell or the full-screen picture).
void RedrawAllButtons();

// The hooks InitButtons installs in the mouse layer. OnPress draws the first enabled button
// under the press pressed; OnRelease draws the pressed one normal again and marks it clicked,
// wherever the release was, unless the event bits carry MouseReleaseCancelled (the press ended
// without the hand releasing it): then nothing is clicked. Both do nothing while the pointer
// is hidden, as main-line drawing is then under way.
void OnPress(int16_t x, int16_t y, uint16_t eventBits);
void OnRelease(int16_t x, int16_t y, uint16_t eventBits);

// Back to the program's start: the list emptied (its heap links freed), the style defaults,
// InitButtons not yet run, the hooks taken out of the mouse layer. For a fresh start in tests.
void ResetButtons();
