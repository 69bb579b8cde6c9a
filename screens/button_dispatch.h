#pragma once
// Mouse clicks on the main screen turned into actions: a click in a display window switches
// that display, a click on a button plays, pauses, loads, switches voices, opens the dialogs of
// the lower-left panel or leaves the program.

#include <cstdint>
#include <string>

// A file selector list position: the entry in the first row (1-based) and the highlighted row.
struct SelectorPosition {
    uint16_t Top = 1;
    uint16_t Row = 0;
};

struct DispatchStateRecord {
    // Play is halted by the pause button (or by ADC Mode) and resumes from the same place.
    bool Paused = false;
    // What "Load MOD" and "Load FLI" offer the file selector, and where their lists stood
    // when each was last closed.
    std::string ModuleSpec = "*.MOD";
    std::string AnimationSpec = "*.FLI";
    SelectorPosition ModulePosition;
    SelectorPosition AnimationPosition;
};

extern DispatchStateRecord Dispatch;

// Offered a release or a double click (not a held button): switches the display whose window
// it fell in and reports whether one took it. A click in the lights window switches them but
// does not count; any click ends the full-screen picture.
bool HandleDisplayClick();

// Asks the buttons in turn and performs the action of the first that was clicked; when none
// was, the open dialog's handler runs.
void DispatchButtons();

// Shared by the play button and the load flow: the pause button released (the caller clears
// Paused). Nothing while the full-screen picture is up.
void StopCaptureAndClearPause();

// "ADC Mode": stops capture, or pauses what plays and starts capture.
void ToggleCapture();

// The position commands of the two position buttons and Page Down / Page Up, only while
// playing: the next position, or the previous one (position 0 restarts).
void GoToNextPosition();
void GoToPreviousPosition();
