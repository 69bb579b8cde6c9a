#pragma once
// The main screen: one 640x810 virtual screen of which the display shows 480 lines from ViewTop.
// It holds the four voice scopes and the big one, the VU meters, the lights, the InfoPanel with
// its read-outs, the title logo, the spectrum field, the song title bar, the transport and menu
// panels, and the lower-left panel with the sample list or a dialog.

#include <cstdint>

// Start-up, once, before ResetScreenState: the program's colours for the dialogs' colour grid
// and sliders.
void InitScreens();

// Start-up, before StartMainScreen: the default palette, Big Psyco mode off, every read-out and
// LED due for a redraw, no song timing.
void ResetScreenState();

// Start-up, once: the graphics mode, the mouse and its pointer, the button style, the program's
// font in slot 4, "Quit" and "Help" where FFT method fftMethod (1..5) puts them, the whole screen,
// then (unless Big Psyco mode is on) the other buttons and the fade in. The pointer is not shown
// yet.
void StartMainScreen(uint8_t fftMethod);

// Rebuilds the whole screen with the palette black, for start-up and for the return from the
// shell or the full-screen picture; the caller fades in afterwards. The open dialog's window is
// drawn again, not its buttons. Hide the pointer around it.
void RedrawMainScreen(uint8_t fftMethod);

// The way back from a screen that replaced the main one (the shell, the full-screen picture, an
// animation): the whole screen rebuilt for the current FFT method, every button drawn again, the
// palette faded in. Call it with the pointer hidden; the caller shows it afterwards.
void RebuildMainScreen();

// The body of RedrawMainScreen: every panel, window, frame, label and read-out ghost, the logo,
// the spectrum field for fftMethod, the meter grids, and the lower-left panel.
void DrawMainScreen(uint8_t fftMethod);

// Clears the traces (plane 0) inside the five scope windows, when a scope is switched off or on.
void ClearScopeTraces();

// Switches the VU meters on or off; switched off they are cleared. Hide the pointer around it.
void ToggleVuMeters();
