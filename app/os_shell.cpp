#include "app/os_shell.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/player_state.h"
#include "gfx/graphics_state.h"
#include "gfx/mouse.h"
#include "platform/dos/keyboard.h"
#include "platform/dos/memory.h"
#include "platform/dos/video_memory.h"
#include "platform/host/display.h"
#include "platform/host/shell_process.h"
#include "platform/machine/machine.h"
#include "screens/appended_picture.h"
#include "screens/fades.h"
#include "screens/main_palette.h"
#include "screens/main_screen.h"
#include "screens/message_box.h"
#include "screens/screen_state.h"
#include "visual/big_psyco.h"
#include "visual/big_psyco_mode.h"

namespace {

enum class ShellOutcome : uint8_t { Ran, NoTerminal, NotStarted };

// LoopSong is read by the sound interrupt's sequencer: it changes with the CPU held.
uint8_t ExchangeLoopSong(uint8_t loopSong) {
    DisableInterrupts();
    const uint8_t before = Player.LoopSong;
    Player.LoopSong = loopSong;
    EnableInterrupts();
    return before;
}

ShellOutcome RunInterpreter() {
    ShellCommand command;
    if (!ChooseShell(ProgramOwnsTerminal(), command)) {
        return ShellOutcome::NoTerminal;
    }
    // Each pass of the wait pumps, so the window shows the text screen and stays responsive.
    return RunShellCommand(command, WaitBriefly) ? ShellOutcome::Ran : ShellOutcome::NotStarted;
}

// The full-screen picture comes back as Big Psyco mode shows it; when it cannot be read any more,
// the mode ends and the main screen comes back instead.
void ShowScreenAgain() {
    if (!Screen.BigPsycoMode) {
        RebuildMainScreen();
        return;
    }
    if (!LoadAppendedPicture(PicturePalette)) {
        ToggleBigPsyco();
    }
}

// Quirk: while the full-screen picture shows, a message goes to standard error instead of a
// window, as a window drawn on the hidden main screen would wait for an answer nobody can see.
void TellUser(std::string_view message) {
    if (Screen.BigPsycoMode) {
        std::fprintf(stderr, "corvantinelle: %.*s\n", int(message.size()), message.data());
        return;
    }
    MessageBox(message);
}

} // namespace

void RunShell() {
    if (LargestFreeBlock() < ShellMemoryNeeded) {
        TellUser(NotEnoughMemoryMessage);
        return;
    }
    const MousePoint pointer = GetMousePos();
    HideMouse();
    SuspendMouseEvents();
    if (!Screen.BigPsycoMode) {
        FadeOut(ScreenPalette);
    }
    ResetVgaWriteState();
    SetGraphicsMode(TextMode);
    // The song must not end, and no next module fall due, while nobody watches.
    const uint8_t loopSong = ExchangeLoopSong(1);
    WriteTextScreen(std::string(TypeExitToReturnLine) + "\n");
    const ShellOutcome outcome = RunInterpreter();
    // Keys typed into the window while the shell ran were meant for nothing here.
    ClearKeyboard();
    ExchangeLoopSong(loopSong);
    ShowScreenAgain();
    ResumeMouseEvents();
    // Over the full-screen picture the pointer stays hidden, as it was before the shell.
    if (!Screen.BigPsycoMode) {
        ShowMouse();
    }
    SetMousePos(pointer.X, pointer.Y);
    if (outcome == ShellOutcome::NoTerminal) {
        TellUser(NoTerminalMessage);
    } else if (outcome == ShellOutcome::NotStarted) {
        TellUser(ShellNotStartedMessage);
    }
}
