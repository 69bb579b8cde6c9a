#include "platform/dos/video_memory.h"

#include "platform/dos/code_page_437.h"

#include <algorithm>
#include <cstdio>
#include <string>

VideoMemory Video;

namespace {

// The DAC contents the video BIOS loads on a mode set, 6-bit components. Entries 0..15 are the
// sixteen text and EGA colours (the attribute palette is the identity, so colour index n shows
// DAC entry n in every mode); 16..31 a grey ramp; 32..247 nine rings of 24 hues, each ring at
// one brightness and saturation; 248..255 black.
constexpr std::array<DacColour, 16> StandardColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr std::array<uint8_t, 16> GreyRamp = {0,  5,  8,  11, 14, 17, 20, 24,
                                              28, 32, 36, 40, 45, 50, 56, 63};

// Component levels of each hue ring, lowest to highest; the lowest is the ring's floor, the
// highest its full component.
constexpr std::array<std::array<uint8_t, 5>, 9> HueRingLevels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// Position on a ring of 24 steps: blue, to magenta, red, yellow, green, cyan and back. Each
// sixth of the ring ramps one component up or down through the five levels.
constexpr DacColour HueRingColour(const std::array<uint8_t, 5>& level, int step) {
    const int sixth = step / 4;
    const int rise = step % 4;
    const uint8_t lo = level[0], hi = level[4];
    const uint8_t up = level[rise], down = level[4 - rise];
    switch (sixth) {
    case 0:
        return {up, lo, hi}; // blue -> magenta
    case 1:
        return {hi, lo, down}; // magenta -> red
    case 2:
        return {hi, up, lo}; // red -> yellow
    case 3:
        return {down, hi, lo}; // yellow -> green
    case 4:
        return {lo, hi, up}; // green -> cyan
    default:
        return {lo, down, hi}; // cyan -> blue
    }
}

constexpr std::array<DacColour, DacEntries> MakeDefaultDac() {
    std::array<DacColour, DacEntries> dac{};
    for (int i = 0; i < 16; ++i) {
        dac[i] = StandardColours[i];
        dac[16 + i] = {GreyRamp[i], GreyRamp[i], GreyRamp[i]};
    }
    for (int ring = 0; ring < 9; ++ring) {
        for (int step = 0; step < 24; ++step) {
            dac[32 + ring * 24 + step] = HueRingColour(HueRingLevels[ring], step);
        }
    }
    return dac;
}

constexpr std::array<DacColour, DacEntries> DefaultDac = MakeDefaultDac();

constexpr uint16_t BlankTextCell = 0x0720; // a space in light grey on black
constexpr uint8_t TeletypeAttribute = 0x07;

void ScrollTextUp() {
    std::copy(Video.Text.begin() + TextColumns, Video.Text.end(), Video.Text.begin());
    std::fill(Video.Text.end() - TextColumns, Video.Text.end(), BlankTextCell);
}

void NewTextLine() {
    Video.CursorColumn = 0;
    if (Video.CursorRow + 1 < TextRows) {
        ++Video.CursorRow;
    } else {
        ScrollTextUp();
    }
}

void PutTextCharacter(uint8_t character) {
    if (Video.CursorColumn >= TextColumns) {
        NewTextLine();
    }
    Video.Text[Video.CursorRow * TextColumns + Video.CursorColumn] =
        static_cast<uint16_t>(TeletypeAttribute << 8 | character);
    ++Video.CursorColumn;
}

} // namespace

void SetVideoMode(uint8_t mode) {
    Video.Mode = mode;
    switch (mode) {
    case PlanarMode:
        for (auto& plane : Video.Planes) {
            plane.fill(0);
        }
        break;
    case LinearMode:
        Video.Linear.fill(0);
        break;
    default:
        Video.Text.fill(BlankTextCell);
        break;
    }
    Video.Dac = DefaultDac;
    Video.CrtcStart = 0;
    Video.Border = 0;
    Video.CursorRow = 0;
    Video.CursorColumn = 0;
}

void SetDacColour(uint8_t index, DacColour colour) {
    // The DAC keeps six bits of each component and ignores the rest.
    Video.Dac[index] = {static_cast<uint8_t>(colour.Red & 0x3F),
                        static_cast<uint8_t>(colour.Green & 0x3F),
                        static_cast<uint8_t>(colour.Blue & 0x3F)};
}

void SetCrtcStart(uint16_t byteOffset) {
    Video.CrtcStart = byteOffset;
}

void SetBorderColour(uint8_t colour) {
    Video.Border = colour;
}

void WriteTextScreen(std::string_view text) {
    for (const char byte : text) {
        switch (byte) {
        case '\n':
            NewTextLine();
            break;
        case '\r':
            Video.CursorColumn = 0;
            break;
        case '\b':
            if (Video.CursorColumn > 0) {
                --Video.CursorColumn;
            }
            break;
        case '\a':
            break;
        default:
            PutTextCharacter(static_cast<uint8_t>(byte));
            break;
        }
    }
    // The terminal shows the same characters in its own encoding; line ends stay line ends.
    std::string echoed;
    for (const char byte : text) {
        const bool control = static_cast<uint8_t>(byte) < 0x20;
        echoed += control ? std::string(1, byte) : Cp437ToUtf8(std::string_view(&byte, 1));
    }
    std::fwrite(echoed.data(), 1, echoed.size(), stdout);
    std::fflush(stdout);
}

uint8_t PlanarPixel(int x, int row) {
    const auto offset = static_cast<uint16_t>(row * PlanarBytesPerRow + x / 8);
    const int bit = 7 - x % 8;
    uint8_t colour = 0;
    for (int plane = PlaneCount - 1; plane >= 0; --plane) {
        colour = static_cast<uint8_t>(colour << 1 | ((Video.Planes[plane][offset] >> bit) & 1));
    }
    return colour;
}
