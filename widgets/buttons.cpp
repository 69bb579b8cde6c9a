#include "widgets/buttons.h"

#include "gfx/fonts.h"
#include "gfx/graphics_state.h"
#include "gfx/lines.h"
#include "gfx/mouse.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/mouse_driver.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"

#include <cstdlib>

ButtonNode ButtonList;
ButtonStyleRecord ButtonStyle;

namespace {

constexpr size_t MaxCaptionLength = 255;

// A checkerboard: every other pixel of the face goes back to the face colour, which greys out
// the caption of a disabled button.
constexpr uint8_t GreyPattern = 0xAA;
constexpr uint8_t GreyRotation = 1;

constexpr char SecondInitMessage[] = "Error: No inicializar los botones dos veces.\n";

bool Contains(const Button& button, int16_t x, int16_t y) {
    return button.X1 <= x && x <= button.X2 && button.Y1 <= y && y <= button.Y2;
}

int16_t Coord(int value) {
    return static_cast<int16_t>(value);
}

// B nested frames in the border colour. The four outermost corner pixels get back what was
// under them, so the button looks rounded against any background.
void DrawRoundedBorder(int x1, int y1, int x2, int y2, int border) {
    const uint8_t colour = ButtonStyle.BorderColour;
    const uint8_t topLeft = GetPixel(Coord(x1), Coord(y1));
    const uint8_t bottomLeft = GetPixel(Coord(x1), Coord(y2));
    const uint8_t topRight = GetPixel(Coord(x2), Coord(y1));
    const uint8_t bottomRight = GetPixel(Coord(x2), Coord(y2));
    for (int i = 0; i < border; ++i) {
        DrawFrame(Coord(x1 + i), Coord(y1 + i), Coord(x2 - i), Coord(y2 - i), colour);
    }
    PutPixel(Coord(x1), Coord(y1), topLeft);
    PutPixel(Coord(x1), Coord(y2), bottomLeft);
    PutPixel(Coord(x2), Coord(y1), topRight);
    PutPixel(Coord(x2), Coord(y2), bottomRight);
    // The corners just inside the border take its colour too; the bevel or the sunken edges
    // drawn next cover them again.
    PutPixel(Coord(x1 + border), Coord(y1 + border), colour);
    PutPixel(Coord(x1 + border), Coord(y2 - border), colour);
    PutPixel(Coord(x2 - border), Coord(y1 + border), colour);
    PutPixel(Coord(x2 - border), Coord(y2 - border), colour);
}

void DrawNormalLook(const Button& button) {
    DrawButton(button.X1, button.Y1, button.X2, button.Y2, button.Caption, button.State > 0, false,
               button.Highlighted, button.Font, button.BevelWidth, button.BorderWidth);
}

// A press that ends without a click: the button is drawn normal and nothing is clicked.
void CancelPress(Button& button) {
    DrawNormalLook(button);
    button.Pressed = false;
    button.Clicked = false;
}

// Dragging off a held button lets it go without a click.
void CancelIfLeft(Button& button) {
    const MousePoint pointer = GetMousePos();
    if (button.Pressed && !Contains(button, pointer.X, pointer.Y)) {
        CancelPress(button);
    }
}

// A second InitButtons is a programming error. The message stays on the text screen until a
// key is waiting (the key is left in the buffer).
// Quirk: a quit request ends the wait too, as nobody is left to press a key.
[[noreturn]] void EndAfterSecondInit() {
    SetGraphicsMode(TextMode);
    WriteTextScreen(SecondInitMessage);
    while (!KeyWaiting() && !QuitSignalled()) {
        WaitRetrace();
    }
    CloseDisplay();
    std::exit(0);
}

void FreeListedNodes() {
    ButtonNode* node = ButtonList.Next;
    while (node != nullptr) {
        ButtonNode* next = node->Next;
        delete node;
        node = next;
    }
    ButtonList = ButtonNode{};
}

void AppendToList(Button& button) {
    if (ButtonList.Item == nullptr) {
        ButtonList.Item = &button;
        return;
    }
    ButtonNode* last = &ButtonList;
    while (last->Next != nullptr) {
        last = last->Next;
    }
    last->Next = new ButtonNode{&button, nullptr};
}

} // namespace

void InitButtons() {
    if (ButtonStyle.Initialised) {
        EndAfterSecondInit();
    }
    ButtonStyle.CaptionColour = 0;
    ButtonStyle.DarkColour = 8;
    ButtonStyle.FaceColour = 7;
    ButtonStyle.LightColour = 15;
    ButtonStyle.HighlightColour = 4;
    FreeListedNodes();
    SetOnPress(OnPress);
    SetOnRelease(OnRelease);
    ButtonStyle.Initialised = true;
}

void SetButtonCaptionColour(uint8_t colour) {
    ButtonStyle.CaptionColour = colour;
}
void SetButtonHighlightColour(uint8_t colour) {
    ButtonStyle.HighlightColour = colour;
}
void SetButtonFaceColour(uint8_t colour) {
    ButtonStyle.FaceColour = colour;
}
void SetButtonLightColour(uint8_t colour) {
    ButtonStyle.LightColour = colour;
}
void SetButtonDarkColour(uint8_t colour) {
    ButtonStyle.DarkColour = colour;
}
void SetButtonBorderColour(uint8_t colour) {
    ButtonStyle.BorderColour = colour;
}
void SetButtonDefaults(uint8_t bevel, uint8_t border, uint8_t font) {
    ButtonStyle.DefaultBevel = bevel;
    ButtonStyle.DefaultBorder = border;
    ButtonStyle.DefaultFont = font;
}

void CreateButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                  int8_t state, Button& button) {
    CreateButtonEx(x1, y1, x2, y2, caption, state, ButtonStyle.DefaultFont,
                   ButtonStyle.DefaultBevel, ButtonStyle.DefaultBorder, button);
}

void CreateButtonEx(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                    int8_t state, uint8_t font, uint8_t bevel, uint8_t border, Button& button) {
    button.X1 = x1;
    button.Y1 = y1;
    button.X2 = x2;
    button.Y2 = y2;
    button.Caption = std::string(caption.substr(0, MaxCaptionLength));
    button.State = state;
    button.Font = font;
    button.BevelWidth = bevel;
    button.BorderWidth = border;
    button.Pressed = false;
    button.Clicked = false;
    button.Highlighted = false;
    DrawNormalLook(button);
    AppendToList(button);
}

void DrawButton(int16_t x1, int16_t y1, int16_t x2, int16_t y2, std::string_view caption,
                bool enabled, bool pressed, bool highlighted, uint8_t font, uint8_t bevel,
                uint8_t border) {
    HideMouse();
    const uint8_t savedFont = Graphics.CurrentFont;
    const WriteOp savedOp = Graphics.WriteOp;
    SetWriteOp(WriteOp::Copy);
    SelectFont(font);
    const ButtonStyleRecord& style = ButtonStyle;
    const int b = border;
    const int v = bevel;

    if (b > 0) {
        DrawRoundedBorder(x1, y1, x2, y2, b);
    }
    const int faceX1 = x1 + b + v, faceY1 = y1 + b + v;
    const int faceX2 = x2 - b - v, faceY2 = y2 - b - v;
    FillBox(Coord(faceX1), Coord(faceY1), Coord(faceX2), Coord(faceY2), style.FaceColour);

    // Callers make captions fit, so neither difference is negative.
    const int tx = x1 + (x2 - x1 - TextWidth(caption)) / 2 + 1;
    const int ty = y1 + (y2 - y1 - Graphics.FontHeight) / 2 + 1;
    const uint8_t captionColour = highlighted ? style.HighlightColour : style.CaptionColour;

    if (!pressed) {
        for (int i = 0; i < v; ++i) {
            DrawBevel(Coord(x1 + b + i), Coord(y1 + b + i), Coord(x2 - b - i), Coord(y2 - b - i),
                      style.LightColour, style.DarkColour);
        }
        DrawText(Coord(tx), Coord(ty), caption, captionColour);
        // A highlighted button is never greyed.
        if (!highlighted && !enabled) {
            PatternBox(Coord(faceX1), Coord(faceY1), Coord(faceX2), Coord(faceY2), style.FaceColour,
                       GreyPattern, GreyRotation);
        }
    } else {
        // Sunken: the top and left edges turn to shadow, the bottom and right ones to face, and
        // the caption moves right and down by the bevel width. It is never greyed.
        for (int i = 0; i < v; ++i) {
            DrawLine(Coord(x1 + b + i), Coord(y1 + b + i), Coord(x2 - b), Coord(y1 + b + i),
                     style.DarkColour);
            DrawLine(Coord(x1 + b + i), Coord(y1 + b + i), Coord(x1 + b + i), Coord(y2 - b),
                     style.DarkColour);
            DrawLine(Coord(x1 + b + v), Coord(y2 - b - i), Coord(x2 - b), Coord(y2 - b - i),
                     style.FaceColour);
            DrawLine(Coord(x2 - b - i), Coord(y1 + b + v), Coord(x2 - b - i), Coord(y2 - b),
                     style.FaceColour);
        }
        if (b == 0) {
            DrawFrame(x1, y1, x2, y2, style.DarkColour);
        }
        DrawText(Coord(tx + v), Coord(ty + v), caption, captionColour);
    }

    SelectFont(savedFont);
    SetWriteOp(savedOp);
    ShowMouse();
}

void RedrawButton(Button& button) {
    DrawNormalLook(button);
    button.Pressed = false;
    button.Clicked = false;
}

void MoveButton(Button& button, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    button.X1 = x1;
    button.Y1 = y1;
    button.X2 = x2;
    button.Y2 = y2;
    RedrawButton(button);
}

void RemoveButton(Button& button) {
    if (ButtonList.Item == &button) {
        ButtonNode* second = ButtonList.Next;
        if (second != nullptr) {
            ButtonList = *second;
            delete second;
        } else {
            ButtonList.Item = nullptr;
        }
        return;
    }
    for (ButtonNode* node = &ButtonList; node->Next != nullptr; node = node->Next) {
        ButtonNode* next = node->Next;
        if (next->Item == &button) {
            node->Next = next->Next;
            delete next;
            return;
        }
    }
}

void EnableButton(Button& button) {
    if (button.State < 1) {
        button.State = 1;
        DrawNormalLook(button);
    }
}

void DisableButton(Button& button) {
    if (button.State == 1) {
        button.State = 0;
        DrawNormalLook(button);
    } else {
        button.State = 0;
    }
}

void HighlightButton(Button& button) {
    button.Highlighted = true;
    DrawNormalLook(button);
}

void UnhighlightButton(Button& button) {
    button.Highlighted = false;
    DrawNormalLook(button);
}

bool ButtonHeld(Button& button) {
    CancelIfLeft(button);
    return button.Pressed;
}

bool ButtonClicked(Button& button) {
    CancelIfLeft(button);
    const bool clicked = button.Clicked;
    button.Clicked = false;
    return clicked;
}

void ClearButtonEvents() {
    if (ButtonList.Item == nullptr) {
        return;
    }
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        node->Item->Pressed = false;
        node->Item->Clicked = false;
    }
}

void DisableAllButtons() {
    if (ButtonList.Item == nullptr) {
        return;
    }
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        // Quirk: the state is a signed byte; it wraps as one would after 128 nested dialogs.
        node->Item->State = static_cast<int8_t>(node->Item->State - 1);
    }
}

void EnableAllButtons() {
    if (ButtonList.Item == nullptr) {
        return;
    }
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        if (node->Item->State < 1) {
            ++node->Item->State;
        }
    }
}

void RedrawAllButtons() {
    if (ButtonList.Item == nullptr) {
        return;
    }
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        RedrawButton(*node->Item);
    }
}

void OnPress(int16_t x, int16_t y, uint16_t /*eventBits*/) {
    if (MouseHidden() || ButtonList.Item == nullptr) {
        return;
    }
    // Where buttons overlap, the one created first takes the press.
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        Button& button = *node->Item;
        if (Contains(button, x, y) && button.State > 0) {
            DrawButton(button.X1, button.Y1, button.X2, button.Y2, button.Caption, true, true,
                       button.Highlighted, button.Font, button.BevelWidth, button.BorderWidth);
            button.Pressed = true;
            button.Clicked = false;
            return;
        }
    }
}

// Quirk: the release position is not looked at: a press dragged off its button is cancelled by the
// next poll, and one released before any poll noticed still counts as a click. A cancelled
// release (the window lost the focus with the button held) is no click at all.
void OnRelease(int16_t /*x*/, int16_t /*y*/, uint16_t eventBits) {
    if (MouseHidden() || ButtonList.Item == nullptr) {
        return;
    }
    for (ButtonNode* node = &ButtonList; node != nullptr; node = node->Next) {
        Button& button = *node->Item;
        if (!button.Pressed) {
            continue;
        }
        if ((eventBits & MouseReleaseCancelled) != 0) {
            CancelPress(button);
        } else {
            DrawNormalLook(button);
            button.Pressed = false;
            button.Clicked = true;
        }
        return;
    }
}

void ResetButtons() {
    FreeListedNodes();
    ButtonStyle = ButtonStyleRecord{};
    if (MouseEvents.OnPress == OnPress) {
        SetOnPress(nullptr);
    }
    if (MouseEvents.OnRelease == OnRelease) {
        SetOnRelease(nullptr);
    }
}
