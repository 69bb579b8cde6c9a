#pragma once
// The buttons of the main screen: the four Voice buttons, the eight captions of the menu panel,
// the seven symbols of the transport panel, and "Quit" and "Help", which move with the layout
// of the spectrum field. They are made once and never removed.

#include "widgets/buttons.h"

#include <array>
#include <cstdint>

enum MainButtonId : uint8_t {
    Voice1Button,
    Voice2Button,
    Voice3Button,
    Voice4Button,
    LoadModButton,
    LoadFliButton,
    SbMixerButton,
    AdcModeButton,
    PlayDeviceButton,
    ConfigButton,
    BigPsycoButton,
    OsShellButton,
    PlayButton,
    PauseButton,
    StopButton,
    PreviousModuleButton,
    PreviousPositionButton,
    NextPositionButton,
    NextModuleButton,
    QuitButton,
    HelpButton,
    MainButtonCount,
};

extern std::array<Button, MainButtonCount> MainButtons;

// The program's button look, set once right after InitButtons: black captions (red when
// highlighted) on the panel colour, bevel and border 1, captions in the program's font.
void SetMainButtonStyle();

// "Quit" and "Help", enabled, where the spectrum field of FFT method 1..5 puts them.
void CreateQuitAndHelp(uint8_t fftMethod);

// Play, pause, stop and the two position buttons: usable once a module is loaded (the two
// module buttons follow the play list instead).
void SetTransportButtonsEnabled(bool enabled);

// Every other button: Voice and menu buttons enabled ("ADC Mode" only when a Sound Blaster
// answered at start), the transport buttons disabled until a module has loaded.
void CreateMainButtons();
