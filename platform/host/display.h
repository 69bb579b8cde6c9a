#pragma once
// platform/host: the Linux host: SDL display and sound, scripts, files, signals, lock, terminal.
//
// The display back ends and the pump that every waiting loop of the program calls.

#include <cstdint>
#include <string>

// None: no screen at all, for playing from a terminal; nothing is opened or presented.
enum class DisplayBackend : uint8_t { Sdl, Headless, None };

// Opens the back end. On failure prints one line to standard error (for the window back end it
// names "--video headless") and returns false. A script, when given, is replayed by the pump.
bool OpenDisplay(DisplayBackend backend, const std::string& scriptPath);
void CloseDisplay();

// One pass of the platform: reads host (or scripted) input into the keyboard buffer and the
// mouse driver, calls the mouse event handler, and presents the screen when it changed and a
// display refresh is due. Never blocks for long.
void PlatformPump();

// True once the host asked the program to end (window closed, SIGINT, SIGTERM). The main loop
// ends as it does for Esc.
bool QuitSignalled();
void SignalQuit();
// Forgets a quit request, for a program that has dealt with it otherwise (for example a Ctrl-C
// typed into a shell it started, which the terminal also sends to the program).
void ClearQuitSignal();

// The display's 60 Hz frames run on this clock; so do the script's waits and the pauses of the
// waits below. Now: microseconds since any fixed start, never going back. Pause: gives the
// processor away for about that long. Tests put in a scripted clock whose pause moves its time
// on; SetDisplayClock({}) goes back to the host's monotonic clock.
struct DisplayClock {
    uint64_t (*Now)() = nullptr;
    void (*Pause)(uint64_t microseconds) = nullptr;
};
void SetDisplayClock(DisplayClock clock);
uint64_t DisplayMicroseconds();

// Waits, pumping, until the retrace bit is set: returns at once during a retrace, otherwise at
// the start of the next one (at most a frame, about 16.7 ms). What a palette load waits for.
void WaitUntilRetrace();

// Waits, pumping, for the start of the next vertical retrace, also when one is under way now:
// for loops that take one step per frame (the idle frame, each step of a fade).
void WaitRetrace();

// The display adapter's input status register (port 0x3DA) on the display clock: each
// sixtieth of a second starts with the vertical blanking (45 of its 525 lines, about 1.4 ms),
// and each of the 480 visible lines after it ends in a horizontal blanking of a fifth of a line.
constexpr uint8_t DisplayInactiveBit = 0x01; // any blanking, horizontal or vertical
constexpr uint8_t VerticalRetraceBit = 0x08; // the vertical blanking
// The register at a time of the display clock (DisplayMicroseconds).
uint8_t InputStatusAt(uint64_t microseconds);
// The register now.
uint8_t ReadInputStatus();

// One pass of a waiting loop that waits for something other than the display, such as the
// sound interrupt's next block: pumps, then gives the processor away until the machine serves
// an interrupt, for at most BriefWaitMicroseconds (input is still read 250 times a second).
constexpr uint32_t BriefWaitMicroseconds = 4000;
void WaitBriefly();

// Writes what the display shows now (the visible window through the DAC, with the mouse
// driver's own pointer if it is showing) as an RGB PNG. False on a write error.
bool WriteScreenshotPng(const std::string& path);
