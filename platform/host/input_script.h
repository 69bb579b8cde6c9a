#pragma once
// Scripted input: a text file of timed pointer, button and key events, replayed by the pump so
// that a session can be driven like a person would, with or without a window.
//
// One command a line; blank lines and lines starting with '#' are ignored:
//   wait MS               pause MS milliseconds after the previous wait ended
//   move X Y              put the pointer at (X, Y) (clamped to the driver's limits)
//   motion DX DY          move the pointer by DX, DY mickeys
//   press left|right      press a button; release left|right; click left|right (both)
//   key NAME              esc enter backspace tab space f1..f10 up down left right home end
//                         pgup pgdn insert delete, or a single printable character
//   text "..."            each character as a key (\" and \\ inside the quotes)
//   screenshot FILE.png   write what the display shows
//   state                 print one line of the program's state (JSON) on standard output
//   quit                  ask the program to end, as closing the window does
//   sound-device gone|back  the sound device goes away (as unplugged) or may be found again
//   nomouse               only as the first command: the session has no pointing device

#include "platform/dos/keyboard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ScriptAction : uint8_t {
    Wait,
    Move,
    Motion,
    Press,
    Release,
    Key,
    Screenshot,
    State,
    Quit,
    SoundDevice
};

struct ScriptCommand {
    ScriptAction Action = ScriptAction::Wait;
    int Line = 0;        // line number in the script, for messages
    int X = 0, Y = 0;    // wait: milliseconds in X; move: position; motion: mickeys;
                         // sound-device: 1 in X for gone, 0 for back
    uint16_t Button = 0; // press and release: MouseLeftButton or MouseRightButton
    KeyStroke Key;       // key: the stroke to type
    std::string Path;    // screenshot: the file to write
};

struct InputScript {
    bool NoMouse = false;
    std::vector<ScriptCommand> Commands; // click and text are already split into single events
};

// Parses a whole script. On the first bad line returns false with error "line N: reason".
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);

// Reads and parses a script file; the error then starts with the file's name.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

} // namespace platform
