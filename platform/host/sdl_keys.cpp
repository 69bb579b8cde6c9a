#include "platform/host/sdl_keys.h"

#include "platform/host/utf8_text.h"

#include <array>

namespace platform {
namespace {

struct KeyMapping {
    SDL_Keycode Key;
    KeyStroke Stroke;
};

constexpr KeyStroke Extended(uint8_t scanCode) {
    return {0, scanCode};
}

// Keys that read the same whatever the modifiers and the keyboard layout.
constexpr std::array<KeyMapping, 25> FixedKeys = {{
    {SDLK_RETURN, {KeyEnter, 0x1C}},
    {SDLK_KP_ENTER, {KeyEnter, 0x1C}},
    {SDLK_ESCAPE, {KeyEscape, 0x01}},
    {SDLK_BACKSPACE, {KeyBackspace, 0x0E}},
    {SDLK_F1, Extended(ScanF1)},
    {SDLK_F2, Extended(ScanFunctionKey(2))},
    {SDLK_F3, Extended(ScanF3)},
    {SDLK_F4, Extended(ScanFunctionKey(4))},
    {SDLK_F5, Extended(ScanFunctionKey(5))},
    {SDLK_F6, Extended(ScanFunctionKey(6))},
    {SDLK_F7, Extended(ScanFunctionKey(7))},
    {SDLK_F8, Extended(ScanFunctionKey(8))},
    {SDLK_F9, Extended(ScanFunctionKey(9))},
    {SDLK_F10, Extended(ScanFunctionKey(10))},
    {SDLK_UP, Extended(ScanUp)},
    {SDLK_DOWN, Extended(ScanDown)},
    {SDLK_LEFT, Extended(ScanLeft)},
    {SDLK_RIGHT, Extended(ScanRight)},
    {SDLK_HOME, Extended(ScanHome)},
    {SDLK_END, Extended(ScanEnd)},
    {SDLK_PAGEUP, Extended(ScanPageUp)},
    {SDLK_PAGEDOWN, Extended(ScanPageDown)},
    {SDLK_INSERT, Extended(ScanInsert)},
    {SDLK_DELETE, Extended(ScanDelete)},
    {SDLK_KP_PERIOD, Extended(ScanDelete)}, // only reached with Num Lock off, see below
}};

// The keypad's cursor and editing keys while Num Lock is off; with it on they type digits,
// which arrive as text.
constexpr std::array<KeyMapping, 9> KeypadKeys = {{
    {SDLK_KP_8, Extended(ScanUp)},
    {SDLK_KP_2, Extended(ScanDown)},
    {SDLK_KP_4, Extended(ScanLeft)},
    {SDLK_KP_6, Extended(ScanRight)},
    {SDLK_KP_7, Extended(ScanHome)},
    {SDLK_KP_1, Extended(ScanEnd)},
    {SDLK_KP_9, Extended(ScanPageUp)},
    {SDLK_KP_3, Extended(ScanPageDown)},
    {SDLK_KP_0, Extended(ScanInsert)},
}};

std::optional<KeyStroke> Find(const auto& table, SDL_Keycode key) {
    for (const KeyMapping& mapping : table) {
        if (mapping.Key == key) {
            return mapping.Stroke;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyStroke> TranslateKeyDown(SDL_Keycode key, uint16_t modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    if (alt) {
        return std::nullopt;
    }
    // Quirk: Ctrl+letter gives the control character, as on a PC: Ctrl+A is 1 and Ctrl+C is 3,
    // an ordinary key that never interrupts the program.
    if (ctrl && key >= SDLK_a && key <= SDLK_z) {
        return KeyStroke{static_cast<uint8_t>(key - SDLK_a + 1), 0};
    }
    if (key == SDLK_TAB) {
        // Shift+Tab is the extended "back tab" key.
        return shift ? Extended(0x0F) : KeyStroke{9, 0x0F};
    }
    if (key == SDLK_KP_PERIOD && numLock) {
        return std::nullopt;
    }
    if (auto stroke = Find(FixedKeys, key)) {
        return stroke;
    }
    if (!numLock) {
        return Find(KeypadKeys, key);
    }
    return std::nullopt;
}

std::vector<KeyStroke> TranslateTextInput(std::string_view utf8) {
    std::vector<KeyStroke> strokes;
    for (const char character : Utf8ToCp437(utf8)) {
        strokes.push_back({static_cast<uint8_t>(character), 0});
    }
    return strokes;
}

bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

} // namespace platform
