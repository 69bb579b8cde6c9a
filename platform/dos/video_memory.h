#pragma once
// The display adapter as the program sees it: four bit planes, the 256-colour buffer of the
// picture mode, the text screen, the DAC and the CRTC start address. The drawing code writes
// these directly; the display back end only reads them when it presents a frame.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int PlaneBytes = 65536; // one 64 KB window per bit plane
constexpr int PlaneCount = 4;
constexpr int PlanarWidth = 640;
constexpr int PlanarVisibleRows = 480;
constexpr int PlanarBytesPerRow = 80;
constexpr int LinearWidth = 320;
constexpr int LinearHeight = 200;
constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int DacEntries = 256;

constexpr uint8_t TextMode = 3;    // 80x25 characters
constexpr uint8_t PlanarMode = 18; // 640x480, 16 colours in four planes
constexpr uint8_t LinearMode = 19; // 320x200, 256 colours, one byte a pixel

struct DacColour {
    uint8_t Red = 0, Green = 0, Blue = 0; // 6-bit components, 0..63
};

struct VideoMemory {
    std::array<std::array<uint8_t, PlaneBytes>, PlaneCount> Planes{};
    std::array<uint8_t, LinearWidth * LinearHeight> Linear{};
    // Character in the low byte, attribute in the high byte, as in text-mode memory.
    std::array<uint16_t, TextColumns * TextRows> Text{};
    std::array<DacColour, DacEntries> Dac{};
    uint16_t CrtcStart = 0; // byte offset of the first visible row in each plane
    uint8_t Border = 0;
    uint8_t Mode = TextMode;
    uint8_t CursorRow = 0, CursorColumn = 0; // text-mode cursor
};

extern VideoMemory Video;

// Video BIOS "set mode": clears the mode's memory, loads the mode's default DAC, start 0.
void SetVideoMode(uint8_t mode);
void SetDacColour(uint8_t index, DacColour colour);
void SetCrtcStart(uint16_t byteOffset);
void SetBorderColour(uint8_t colour);

// Teletype output on the text screen (scrolls at the bottom), echoed to standard output so a
// message stays readable in the terminal after the window is gone.
void WriteTextScreen(std::string_view text);

// The colour index of a pixel of the planar mode, for tests and the presenter.
uint8_t PlanarPixel(int x, int row);
