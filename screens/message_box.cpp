/*
 * Runs the modal boxes in three steps. OpenBoxWindow saves the pointer's position and range, draws
 * a window sized to the text, disables every other button and confines the pointer. The caller
 * then creates its own buttons and polls them and the keyboard, pausing with WaitBriefly between
 * passes. CloseBoxWindow undoes this setup and redraws the spectrum field the window lay on.
 */
#include "screens/message_box.h"

#include <cstdint>

#include "gfx/fonts.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/keyboard.h"
#include "platform/host/display.h"
#include "screens/screen_state.h"
#include "screens/spectrum_field.h"
#include "visual/spectrum_bars.h"
#include "visual/spectrum_settings.h"
#include "widgets/buttons.h"

namespace {

// The window is centred on x = 320; its width is the text's plus 64.
constexpr int16_t WindowTop = 380;
constexpr int16_t WindowBottom = 445;
constexpr int16_t HalfMargin = 32;
constexpr int16_t CentreX = 320;
constexpr uint8_t FrameBevel = 3;
constexpr uint8_t FrameLight = 7;
constexpr uint8_t FrameDark = 5;
constexpr uint8_t FaceColour = 4;
constexpr uint8_t TextColour = 12;
constexpr int16_t TextY = 395;

struct ButtonBox {
    int16_t X1, Y1, X2, Y2;
};
// OK alone is centred on x = 320; in the confirm box, OK and Cancel end and start 20 pixels either
// side of it.
constexpr ButtonBox MessageOkBox{295, 415, 345, 435};
constexpr ButtonBox ConfirmOkBox{250, 415, 300, 435};
constexpr ButtonBox ConfirmCancelBox{340, 415, 390, 435};
// The pointer starts on OK in the message box, and in the gap between the two buttons in the
// confirm box.
constexpr MousePoint MessagePointer{335, 425};
constexpr MousePoint ConfirmPointer{320, 425};

constexpr int8_t Enabled = 1;

enum class Answer : uint8_t { None, Yes, No };

struct OpenBox {
    MousePoint PointerBefore;
    MouseRange RangeBefore;
};

OpenBox OpenBoxWindow(std::string_view text) {
    // Read before the pointer is hidden and confined, so that closing the box can put both back.
    OpenBox box{GetMousePos(), GetMouseRange()};
    SelectFont(ProgramFontSlot);
    // For a text 200 pixels wide, half is 100, so the window runs from 188 to 452 and the text
    // starts at 220.
    const int16_t half = static_cast<int16_t>(TextWidth(text) / 2);
    const int16_t left = static_cast<int16_t>(CentreX - HalfMargin - half);
    const int16_t right = static_cast<int16_t>(CentreX + HalfMargin + half);
    HideMouse();
    DrawBevelThick(left, WindowTop, right, WindowBottom, FrameLight, FrameDark, FrameBevel);
    FillBox(left + FrameBevel, WindowTop + FrameBevel, right - FrameBevel,
            WindowBottom - FrameBevel, FaceColour);
    DrawText(left + HalfMargin, TextY, text, TextColour);
    DisableAllButtons();
    SetMouseRange(left, WindowTop, right, WindowBottom);
    return box;
}

void CreateBoxButton(const ButtonBox& place, std::string_view caption, Button& button) {
    CreateButton(place.X1, place.Y1, place.X2, place.Y2, caption, Enabled, button);
}

void ShowPointerAt(MousePoint point) {
    ShowMouse();
    SetMousePos(point.X, point.Y);
}

// Enter and Escape answer; every other key, an extended one with its scan code, is consumed.
Answer KeyAnswer() {
    // With no key waiting, a quit request counts as Escape, so it also closes MessageBox.
    if (!KeyWaiting()) {
        return QuitSignalled() ? Answer::No : Answer::None;
    }
    const uint8_t key = ReadKeyChar();
    // A zero first byte means an extended key; the second read takes its scan code so that it is
    // not read later as a character.
    if (key == 0) {
        ReadKeyChar();
        return Answer::None;
    }
    if (key == KeyEnter) {
        return Answer::Yes;
    }
    return key == KeyEscape ? Answer::No : Answer::None;
}

void CloseBoxWindow(const OpenBox& box, Button& first, Button* second) {
    // The old range is restored before the pointer moves back, so a saved position outside the
    // window lies within range again.
    SetMouseRangeRec(box.RangeBefore);
    HideMouse();
    RemoveButton(first);
    if (second != nullptr) {
        RemoveButton(*second);
    }
    EnableAllButtons();
    ShowPointerAt(box.PointerBefore);
    // The window covered part of the spectrum field (and perhaps "Quit" and "Help").
    Screen.LastSpectrumLayout = 0;
    ResetSpectrumState();
    DrawSpectrumField(SpectrumSettings.FftMethod);
}

} // namespace

void MessageBox(std::string_view text) {
    const OpenBox box = OpenBoxWindow(text);
    Button ok;
    CreateBoxButton(MessageOkBox, "OK", ok);
    ShowPointerAt(MessagePointer);
    while (!ButtonClicked(ok) && KeyAnswer() == Answer::None) {
        WaitBriefly();
    }
    CloseBoxWindow(box, ok, nullptr);
}

bool ConfirmBox(std::string_view text) {
    const OpenBox box = OpenBoxWindow(text);
    Button ok;
    Button cancel;
    CreateBoxButton(ConfirmOkBox, "OK", ok);
    CreateBoxButton(ConfirmCancelBox, "Cancel", cancel);
    ShowPointerAt(ConfirmPointer);
    Answer answer = Answer::None;
    while (answer == Answer::None) {
        if (ButtonClicked(ok)) {
            answer = Answer::Yes;
        } else if (ButtonClicked(cancel)) {
            answer = Answer::No;
        } else {
            answer = KeyAnswer();
        }
        if (answer == Answer::None) {
            WaitBriefly();
        }
    }
    CloseBoxWindow(box, ok, &cancel);
    return answer == Answer::Yes;
}
