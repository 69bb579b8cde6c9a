#pragma once
// How the window's key and text events become strokes of the keyboard buffer. Pure functions,
// so the translation can be checked without a window.

#include "platform/dos/keyboard.h"

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The stroke a key press puts into the buffer: Enter, Esc, Backspace, Tab and Ctrl+letter as
// characters, the function, cursor and editing keys as 0 plus their PC scan code. Printable
// keys give nothing here: their character comes with the text event that follows, which knows
// the keyboard layout and dead keys. Keys with Alt held give nothing either.
std::optional<KeyStroke> TranslateKeyDown(SDL_Keycode key, uint16_t modifiers);

// The strokes of a text event: each character that has a code page 437 glyph, in order.
std::vector<KeyStroke> TranslateTextInput(std::string_view utf8);

// F11 and Alt+Enter switch the window to and from full screen; the program never sees them.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers);

} // namespace platform
