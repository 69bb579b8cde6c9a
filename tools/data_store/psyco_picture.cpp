/*
 * Draws the picture and its palette into an AppendedPicture. Each of the bass, middle and treble
 * bands is filled from a four-stop gradient, dark at its first entry and bright at its last. Each
 * pixel takes its colour from its distance and angle to the centre: a rayed sun in bass colours, a
 * lobed ring of waves in middle colours, and a plasma sky in treble colours. DrawStars then adds
 * stars to the sky. A shade from 0 to 1 picks a step within its band.
 */
#include "tools/data_store/psyco_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// A colour at a point of a band's gradient (0 dark .. 1 bright), 6-bit components.
struct GradientStop {
    // At is a position from 0 to 1, rising from stop to stop.
    double At;
    double Red, Green, Blue;
};

constexpr std::array<GradientStop, 4> SunGradient = {{
    {0.0, 18, 0, 0},
    {0.35, 60, 8, 0},
    {0.7, 63, 38, 0},
    {1.0, 63, 63, 36},
}};
constexpr std::array<GradientStop, 4> RingGradient = {{
    {0.0, 0, 8, 10},
    {0.4, 0, 36, 28},
    {0.75, 16, 60, 36},
    {1.0, 48, 63, 52},
}};
constexpr std::array<GradientStop, 4> SkyGradient = {{
    {0.0, 2, 0, 12},
    {0.4, 18, 2, 42},
    {0.75, 46, 10, 60},
    {1.0, 63, 44, 63},
}};

// The picture is shown 4:3, so a pixel is 1.2 times as tall as it is wide.
constexpr double PixelAspect = 1.2;
constexpr double CentreX = LinearWidth / 2.0;
constexpr double CentreY = LinearHeight / 2.0;

void FillBandPalette(AppendedPicture& picture, ColourBand band,
                     const std::array<GradientStop, 4>& gradient) {
    const int colours = band.Last - band.First + 1;
    for (int i = 0; i < colours; ++i) {
        // t runs from 0 at a band's first entry to 1 at its last.
        const double t = double(i) / (colours - 1);
        size_t stop = 1;
        // Finds the first stop at or past t. Example: in a band of 64 colours, entry 21 gives t =
        // 0.333, so the sun gradient uses stops 0 and 0.35 with f = 0.952, giving red 58.
        while (stop + 1 < gradient.size() && gradient[stop].At < t) {
            ++stop;
        }
        const GradientStop& low = gradient[stop - 1];
        const GradientStop& high = gradient[stop];
        const double f = std::clamp((t - low.At) / (high.At - low.At), 0.0, 1.0);
        uint8_t* rgb = picture.Palette.data() + (band.First + i) * 3;
        rgb[0] = uint8_t(std::lround(low.Red + (high.Red - low.Red) * f));
        rgb[1] = uint8_t(std::lround(low.Green + (high.Green - low.Green) * f));
        rgb[2] = uint8_t(std::lround(low.Blue + (high.Blue - low.Blue) * f));
    }
}

uint8_t BandColour(ColourBand band, double shade) {
    const int colours = band.Last - band.First + 1;
    // The clamp brings shade 1 down to the last entry; with 64 colours, shade 0.5 picks step 32.
    const int step = std::clamp(int(shade * colours), 0, colours - 1);
    return uint8_t(band.First + step);
}

uint8_t PixelColour(int x, int y) {
    const double u = x + 0.5 - CentreX;
    // v is stretched by PixelAspect so the shapes come out round on a 4:3 screen.
    const double v = (y + 0.5 - CentreY) * PixelAspect;
    const double r = std::hypot(u, v);
    const double a = std::atan2(v, u);

    // The sun's edge rises into twelve rays.
    const double ray = std::pow(0.5 + 0.5 * std::cos(12 * a), 6);
    // ray lies in 0..1, so the sun's radius swings between 34 and 50.
    const double sunEdge = 34 + 16 * ray;
    if (r < sunEdge) {
        return BandColour(BassBand, 1 - r / sunEdge);
    }

    // Rings of waves whose outer edge swings in five lobes.
    const double ringEdge = 92 + 9 * std::sin(5 * a + 0.7) + 4 * std::sin(11 * a);
    if (r < ringEdge) {
        const double wave = 0.5 + 0.5 * std::sin(r * 0.42 - 1.6 * std::sin(3 * a));
        // The waves dim over the last 10 pixels inside the ring's edge.
        const double fade = std::min(1.0, (ringEdge - r) / 10);
        return BandColour(MiddleBand, wave * (0.35 + 0.65 * fade));
    }

    // The sky: a plasma of crossing waves, brighter far from the sun.
    const double plasma = std::sin(u * 0.045 + 1.8 * std::sin(v * 0.031)) +
                          std::sin(v * 0.052 + 1.5 * std::sin(u * 0.027)) +
                          std::sin((u + v) * 0.036) + std::sin(r * 0.09 - a * 2);
    // Four sines sum to -4..4, so shade stays within 0..1.
    const double shade = 0.5 + plasma / 8;
    const double glow = std::min(1.0, (r - ringEdge) / 40);
    return BandColour(TrebleBand, shade * (0.45 + 0.55 * glow));
}

// Stars in the sky, at places a fixed sequence of numbers picks, each a bright point with a
// fainter cross around it.
constexpr int StarCount = 70;
constexpr uint32_t StarSeed = 0x2F6E2B1u;

void DrawStars(AppendedPicture& picture) {
    uint32_t state = StarSeed;
    const auto next = [&state](int range) {
        // A linear congruential step from a fixed seed, so the stars land in the same places on
        // every run.
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(range));
    };
    const auto inSky = [&picture](int x, int y) {
        return x >= 0 && y >= 0 && x < LinearWidth && y < LinearHeight &&
               picture.Pixels[size_t(y * LinearWidth + x)] >= TrebleBand.First;
    };
    for (int star = 0; star < StarCount; ++star) {
        const int x = next(LinearWidth);
        const int y = next(LinearHeight);
        // The size is drawn even for stars that are skipped, so each star's position in the
        // sequence stays fixed.
        const bool large = next(4) == 0;
        if (!inSky(x, y)) {
            continue;
        }
        // Only pixels at or above TrebleBand.First count as sky; the centre gets the band's
        // brightest entry and the cross gets an entry 12 steps dimmer.
        picture.Pixels[size_t(y * LinearWidth + x)] = uint8_t(TrebleBand.Last);
        if (!large) {
            continue;
        }
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            if (inSky(x + dx, y + dy)) {
                picture.Pixels[size_t((y + dy) * LinearWidth + x + dx)] =
                    uint8_t(TrebleBand.Last - 12);
            }
        }
    }
}

} // namespace

void MakePsycoPicture(AppendedPicture& picture) {
    // Cleared first, so entries outside the three bands stay black.
    picture.Palette.fill(0);
    FillBandPalette(picture, BassBand, SunGradient);
    FillBandPalette(picture, MiddleBand, RingGradient);
    FillBandPalette(picture, TrebleBand, SkyGradient);
    for (int y = 0; y < LinearHeight; ++y) {
        for (int x = 0; x < LinearWidth; ++x) {
            picture.Pixels[size_t(y * LinearWidth + x)] = PixelColour(x, y);
        }
    }
    DrawStars(picture);
}
