#include "platform/host/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct KeyCase {
    SDL_Keycode Key;
    uint16_t Modifiers;
    std::optional<KeyStroke> Expected;
};

constexpr KeyStroke Stroke(uint8_t character, uint8_t scanCode) {
    return {character, scanCode};
}
constexpr KeyStroke Extended(uint8_t scanCode) {
    return {0, scanCode};
}

// The keys the program reads, and keys that must not reach the buffer from a key press.
const KeyCase KeyCases[] = {
    {SDLK_RETURN, KMOD_NONE, Stroke(KeyEnter, 0x1C)},
    {SDLK_KP_ENTER, KMOD_NUM, Stroke(KeyEnter, 0x1C)},
    {SDLK_ESCAPE, KMOD_NONE, Stroke(KeyEscape, 0x01)},
    {SDLK_BACKSPACE, KMOD_NONE, Stroke(KeyBackspace, 0x0E)},
    {SDLK_TAB, KMOD_NONE, Stroke(9, 0x0F)},
    {SDLK_TAB, KMOD_LSHIFT, Extended(0x0F)},
    {SDLK_F1, KMOD_NONE, Extended(0x3B)},
    {SDLK_F3, KMOD_NONE, Extended(0x3D)},
    {SDLK_F10, KMOD_NONE, Extended(0x44)},
    {SDLK_UP, KMOD_NONE, Extended(0x48)},
    {SDLK_DOWN, KMOD_NONE, Extended(0x50)},
    {SDLK_LEFT, KMOD_NONE, Extended(0x4B)},
    {SDLK_RIGHT, KMOD_NONE, Extended(0x4D)},
    {SDLK_HOME, KMOD_NONE, Extended(0x47)},
    {SDLK_END, KMOD_NONE, Extended(0x4F)},
    {SDLK_PAGEUP, KMOD_NONE, Extended(0x49)},
    {SDLK_PAGEDOWN, KMOD_NONE, Extended(0x51)},
    {SDLK_PAGEDOWN, KMOD_LSHIFT, Extended(0x51)},
    {SDLK_INSERT, KMOD_NONE, Extended(0x52)},
    {SDLK_DELETE, KMOD_NONE, Extended(0x53)},
    // Ctrl+letter is a control character; Ctrl-C is an ordinary key.
    {SDLK_a, KMOD_LCTRL, Stroke(1, 0)},
    {SDLK_c, KMOD_RCTRL, Stroke(3, 0)},
    {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, Stroke(26, 0)},
    // The keypad edits with Num Lock off and types digits (as text) with it on.
    {SDLK_KP_8, KMOD_NONE, Extended(0x48)},
    {SDLK_KP_3, KMOD_NONE, Extended(0x51)},
    {SDLK_KP_PERIOD, KMOD_NONE, Extended(0x53)},
    {SDLK_KP_8, KMOD_NUM, std::nullopt},
    {SDLK_KP_PERIOD, KMOD_NUM, std::nullopt},
    // Printable keys come through the text event only, so they are not typed twice.
    {SDLK_a, KMOD_NONE, std::nullopt},
    {SDLK_s, KMOD_LSHIFT, std::nullopt},
    {SDLK_SPACE, KMOD_NONE, std::nullopt},
    {SDLK_PLUS, KMOD_NONE, std::nullopt},
    {SDLK_1, KMOD_NONE, std::nullopt},
    // Modifiers alone, Alt combinations and the full-screen key give nothing.
    {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
    {SDLK_x, KMOD_LALT, std::nullopt},
    {SDLK_F1, KMOD_LALT, std::nullopt},
    {SDLK_F11, KMOD_NONE, std::nullopt},
};

TEST(SdlKeysTest, KeyPressesBecomeBufferStrokes) {
    for (const KeyCase& c : KeyCases) {
        const auto stroke = platform::TranslateKeyDown(c.Key, c.Modifiers);
        const std::string name = SDL_GetKeyName(c.Key);
        ASSERT_EQ(stroke.has_value(), c.Expected.has_value())
            << name << " with modifiers " << c.Modifiers;
        if (stroke) {
            EXPECT_EQ(stroke->Character, c.Expected->Character) << name;
            EXPECT_EQ(stroke->ScanCode, c.Expected->ScanCode) << name;
        }
    }
}

TEST(SdlKeysTest, TextEventsTypeEachCharacterInCodePage437) {
    const auto strokes = platform::TranslateTextInput("S\xC3\xB1\xE2\x82\xAC!");
    ASSERT_EQ(strokes.size(), 3u); // the euro sign has no glyph
    EXPECT_EQ(strokes[0].Character, 'S');
    EXPECT_EQ(strokes[1].Character, 0xA4);
    EXPECT_EQ(strokes[2].Character, '!');
    for (const KeyStroke& stroke : strokes) {
        EXPECT_NE(stroke.Character, 0) << "a typed character must never look like an extended key";
    }
}

TEST(SdlKeysTest, FullScreenKeys) {
    EXPECT_TRUE(platform::IsFullScreenToggle(SDLK_F11, KMOD_NONE));
    EXPECT_TRUE(platform::IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(platform::IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
    EXPECT_FALSE(platform::IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(platform::IsFullScreenToggle(SDLK_F10, KMOD_LALT));
}

} // namespace
