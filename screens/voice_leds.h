#pragma once
// The LEDs beside the four Voice buttons, each showing whether its voice is audible.
//
// The screen lists the voices in the order the scopes show them, the two mixed to the left
// first: screen voice 1 is player voice 0, then 3, 1 and 2.

#include <array>
#include <cstdint>

constexpr int ScreenVoices = 4;
constexpr std::array<uint8_t, ScreenVoices> PlayerVoiceOfScreenVoice = {0, 3, 1, 2};

// The first LED's icon at (VoiceLedX, VoiceLedLine), the others VoiceLedSpacing further right.
constexpr int16_t VoiceLedX = 32;
constexpr int16_t VoiceLedLine = 145;
constexpr int16_t VoiceLedSpacing = 160;

// Byte column of the LED of screen voice 0..3: 4, 24, 44, 64.
constexpr int VoiceLedColumn(int screenVoice) {
    return (VoiceLedX + VoiceLedSpacing * screenVoice) / 8;
}

// Whether the player voice of screen voice 0..3 is audible.
bool ScreenVoiceEnabled(int screenVoice);

// Draws the lit or unlit LED icon at a byte column on the LED line, all four planes: hide the
// pointer around it.
void SetVoiceLed(int column, bool lit);

// Redraws the four LEDs from VoiceEnabled; hide the pointer around it.
void DrawVoiceLeds();

// Makes screen voice 0..3 audible or silent, the other way round, and shows it on its LED
// (not while the full-screen picture is up). Draws with the pointer hidden.
void ToggleScreenVoice(int screenVoice);
