#pragma once
// The keys of playback from a terminal (`--video none`): the bytes a terminal sends for a key
// press, turned into what the player does.

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TerminalAction : uint8_t {
    None, // a key the player does not use
    Pause,
    NextModule,
    PreviousModule,
    NextPosition,
    PreviousPosition,
    // The voice keys 1..4, in the window's screen order.
    ScreenVoice1,
    ScreenVoice2,
    ScreenVoice3,
    ScreenVoice4,
    RaiseRate,
    LowerRate,
    Quit,
};

struct DecodedKey {
    TerminalAction Action = TerminalAction::None;
    size_t Length = 0; // bytes the key took from the input, at least 1
};

// The first key of `bytes` (which must not be empty). An escape sequence the player does not
// know is taken whole, so that its tail is not read as keys; an Esc that no sequence follows
// (the last byte read, or one followed by a byte that starts no sequence) is the quit key.
DecodedKey DecodeTerminalKey(std::string_view bytes);
