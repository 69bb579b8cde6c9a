#include "platform/host/frame_presenter.h"

#include "platform/dos/mouse_driver.h"
#include "platform/dos/rom_fonts.h"

#include <array>
#include <span>
#include <string_view>

namespace platform {
namespace {

constexpr int TextCellWidth = 8;
constexpr int TextCellHeight = 16;
// Quirk: the text cursor covers the two bottom rows of its cell and is drawn steadily, not
// blinking, so that equal screens give equal frames.
constexpr int TextCursorTop = 14;

using RgbLookup = std::array<std::array<uint8_t, 3>, DacEntries>;

RgbLookup DacToRgb(const VideoMemory& video) {
    RgbLookup rgb{};
    for (int i = 0; i < DacEntries; ++i) {
        rgb[i] = {ExpandDacComponent(video.Dac[i].Red), ExpandDacComponent(video.Dac[i].Green),
                  ExpandDacComponent(video.Dac[i].Blue)};
    }
    return rgb;
}

void Resize(RgbFrame& frame, int width, int height) {
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.resize(static_cast<size_t>(width) * height * 3);
}

void PutPixel(RgbFrame& frame, int x, int y, const std::array<uint8_t, 3>& colour) {
    uint8_t* pixel = &frame.Pixels[(static_cast<size_t>(y) * frame.Width + x) * 3];
    pixel[0] = colour[0];
    pixel[1] = colour[1];
    pixel[2] = colour[2];
}

void ConvertPlanar(const VideoMemory& video, const RgbLookup& rgb, RgbFrame& frame) {
    Resize(frame, PlanarWidth, PlanarVisibleRows);
    uint8_t* out = frame.Pixels.data();
    for (int row = 0; row < PlanarVisibleRows; ++row) {
        // Quirk: the display reads on past the end of the 64 KB planes from their start again.
        const uint16_t rowStart = static_cast<uint16_t>(video.CrtcStart + row * PlanarBytesPerRow);
        for (int column = 0; column < PlanarBytesPerRow; ++column) {
            const uint16_t offset = static_cast<uint16_t>(rowStart + column);
            const uint8_t p0 = video.Planes[0][offset], p1 = video.Planes[1][offset];
            const uint8_t p2 = video.Planes[2][offset], p3 = video.Planes[3][offset];
            for (int bit = 7; bit >= 0; --bit) {
                const int colour = ((p3 >> bit) & 1) << 3 | ((p2 >> bit) & 1) << 2 |
                                   ((p1 >> bit) & 1) << 1 | ((p0 >> bit) & 1);
                *out++ = rgb[colour][0];
                *out++ = rgb[colour][1];
                *out++ = rgb[colour][2];
            }
        }
    }
}

void ConvertLinear(const VideoMemory& video, const RgbLookup& rgb, RgbFrame& frame) {
    Resize(frame, LinearWidth, LinearHeight);
    uint8_t* out = frame.Pixels.data();
    for (const uint8_t colour : video.Linear) {
        *out++ = rgb[colour][0];
        *out++ = rgb[colour][1];
        *out++ = rgb[colour][2];
    }
}

void ConvertText(const VideoMemory& video, const RgbLookup& rgb, RgbFrame& frame) {
    Resize(frame, TextColumns * TextCellWidth, TextRows * TextCellHeight);
    const std::span<const uint8_t> font = RomFont8x16();
    const bool haveFont = font.size() >= 256 * TextCellHeight;
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            const uint16_t cell = video.Text[row * TextColumns + column];
            const uint8_t character = cell & 0xFF;
            const uint8_t attribute = cell >> 8;
            // Bit 7 of the attribute is blinking, not a bright background, as after a mode set.
            const auto& foreground = rgb[attribute & 0x0F];
            const auto& background = rgb[(attribute >> 4) & 0x07];
            const bool cursorHere =
                row == video.CursorRow &&
                (column == video.CursorColumn ||
                 (video.CursorColumn >= TextColumns && column == TextColumns - 1));
            for (int line = 0; line < TextCellHeight; ++line) {
                uint8_t bits = haveFont ? font[character * TextCellHeight + line] : 0;
                if (cursorHere && line >= TextCursorTop) {
                    bits = 0xFF;
                }
                for (int x = 0; x < TextCellWidth; ++x) {
                    const bool set = (bits >> (7 - x)) & 1;
                    PutPixel(frame, column * TextCellWidth + x, row * TextCellHeight + line,
                             set ? foreground : background);
                }
            }
        }
    }
}

// The driver's own pointer, a plain arrow with its hot spot at the top left: 'X' outline in
// black, 'o' inside in white. The program normally keeps it hidden and draws its own.
constexpr std::array<std::string_view, 16> DriverArrow = {
    "X...........", "XX..........", "XoX.........", "XooX........", "XoooX.......", "XooooX......",
    "XoooooX.....", "XooooooX....", "XoooooooX...", "XooooooooX..", "XoooooXXXXX.", "XooXooX.....",
    "XoX.XooX....", "XX..XooX....", "X....XooX...", ".....XXX....",
};

void OverlayDriverPointer(const VideoMemory& video, RgbFrame& frame) {
    const MouseDriverStatus status = MouseDriverQuery();
    int x = status.X;
    int y = status.Y;
    // The driver counts in a 640-wide space in every mode; text rows are 8 units high. In the
    // planar mode it draws into video memory, so its pointer scrolls with the picture.
    if (video.Mode == PlanarMode) {
        y -= video.CrtcStart / PlanarBytesPerRow;
    } else if (video.Mode == LinearMode) {
        x /= 2;
    } else if (video.Mode == TextMode) {
        x = x / 8 * TextCellWidth;
        y = y / 8 * TextCellHeight;
    }
    constexpr std::array<uint8_t, 3> Black = {0, 0, 0};
    constexpr std::array<uint8_t, 3> White = {255, 255, 255};
    for (int row = 0; row < static_cast<int>(DriverArrow.size()); ++row) {
        for (int column = 0; column < static_cast<int>(DriverArrow[row].size()); ++column) {
            const char shade = DriverArrow[row][column];
            const int px = x + column, py = y + row;
            if (shade == '.' || px < 0 || py < 0 || px >= frame.Width || py >= frame.Height) {
                continue;
            }
            PutPixel(frame, px, py, shade == 'X' ? Black : White);
        }
    }
}

} // namespace

PictureSize ModePictureSize(const VideoMemory& video) {
    switch (video.Mode) {
    case PlanarMode:
        return {PlanarWidth, PlanarVisibleRows};
    case LinearMode:
        return {LinearWidth, LinearHeight};
    default:
        return {TextColumns * TextCellWidth, TextRows * TextCellHeight};
    }
}

// The overscan register's value is a DAC entry of its own, outside the attribute palette.
std::array<uint8_t, 3> BorderRgb(const VideoMemory& video) {
    const DacColour& colour = video.Dac[video.Border];
    return {ExpandDacComponent(colour.Red), ExpandDacComponent(colour.Green),
            ExpandDacComponent(colour.Blue)};
}

DriverPoint DriverPointOfPicture(const VideoMemory& video, int x, int y) {
    switch (video.Mode) {
    case PlanarMode:
        return {x, y + video.CrtcStart / PlanarBytesPerRow};
    case LinearMode:
        return {x * 2, y};
    default:
        return {x / TextCellWidth * 8, y / TextCellHeight * 8};
    }
}

void ConvertFrame(const VideoMemory& video, RgbFrame& frame) {
    const RgbLookup rgb = DacToRgb(video);
    switch (video.Mode) {
    case PlanarMode:
        ConvertPlanar(video, rgb, frame);
        break;
    case LinearMode:
        ConvertLinear(video, rgb, frame);
        break;
    default:
        ConvertText(video, rgb, frame);
        break;
    }
    if (MouseDriverPointerVisible()) {
        OverlayDriverPointer(video, frame);
    }
}

} // namespace platform
