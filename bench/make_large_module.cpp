// make_large_module OUT.mod: writes a busy module of about 300 KiB for timing comparisons.
// 31 samples of 8800 bytes (looping waveforms and one-shot noises), 32 patterns played over 48
// positions (about six minutes), a note or an effect in most cells of every row. Everything
// comes from a fixed-seed generator, so each run writes the same bytes.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "tools/mod_writer/mod_writer.h"

namespace {

constexpr size_t SampleBytes = 8800;
constexpr size_t PatternTotal = 32;
constexpr size_t PositionTotal = 48;

// The plain scale, three octaves.
constexpr std::array<uint16_t, 36> Periods = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453, 428, 404, 381, 360, 339, 320,
    302, 285, 269, 254, 240, 226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
};

struct Generator {
    uint32_t State = 0x2545F491;
    uint32_t Next() {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
};

int8_t Clip(double value) {
    return int8_t(std::lround(std::fmax(-127.0, std::fmin(127.0, value))));
}

// Odd samples are one-shot noises with a decay; even ones loop a waveform of a few harmonics
// over their second half.
ModSample MakeSample(int number, Generator& random) {
    ModSample sample;
    sample.Name = "large " + std::to_string(number);
    sample.Volume = uint8_t(40 + random.Below(25));
    sample.Finetune = uint8_t(random.Below(4) == 0 ? random.Below(16) : 0);
    sample.Data.resize(SampleBytes);
    const double cycle = 16.0 * (1 + number % 4);
    for (size_t i = 0; i < SampleBytes; ++i) {
        const double t = double(i);
        if (number % 2 == 1) {
            const double decay = std::exp(-t / (600.0 + 200.0 * (number % 5)));
            const double noise = double(int(random.Below(255)) - 127);
            sample.Data[i] = Clip(decay * (0.7 * noise + 50.0 * std::sin(t / 7.0)));
        } else {
            const double phase = 2 * std::numbers::pi * t / cycle;
            sample.Data[i] = Clip(70 * std::sin(phase) + 30 * std::sin(2 * phase + number) +
                                  15 * std::sin(3 * phase));
        }
    }
    if (number % 2 == 0) {
        sample.LoopStart = SampleBytes / 2;
        sample.LoopLength = SampleBytes / 2;
    }
    return sample;
}

// An effect for a cell: mostly none, otherwise one of the common melodic and volume effects.
void AddEffect(PatternCell& cell, Generator& random) {
    switch (random.Below(16)) {
    case 0:
        cell.Command = 0x0;
        cell.Param = uint8_t(0x37);
        break; // arpeggio
    case 1:
        cell.Command = 0x1;
        cell.Param = uint8_t(1 + random.Below(4));
        break; // slide up
    case 2:
        cell.Command = 0x2;
        cell.Param = uint8_t(1 + random.Below(4));
        break; // slide down
    case 3:
        cell.Command = 0x3;
        cell.Param = uint8_t(4 + random.Below(12));
        break; // tone porta
    case 4:
        cell.Command = 0x4;
        cell.Param = uint8_t(0x40 | (1 + random.Below(6)));
        break;
    case 5:
        cell.Command = 0x7;
        cell.Param = uint8_t(0x50 | (1 + random.Below(6)));
        break;
    case 6:
        cell.Command = 0xA;
        cell.Param = uint8_t(random.Below(2) ? 0x02 : 0x20);
        break;
    case 7:
        cell.Command = 0xC;
        cell.Param = uint8_t(16 + random.Below(49));
        break;
    case 8:
        cell.Command = 0x9;
        cell.Param = uint8_t(random.Below(32));
        break; // sample offset
    case 9:
        cell.Command = 0xE;
        cell.Param = uint8_t(0x90 | (2 + random.Below(3)));
        break;
    case 10:
        cell.Command = 0xE;
        cell.Param = uint8_t(0xC0 | (3 + random.Below(3)));
        break;
    default:
        break;
    }
}

Pattern MakePattern(size_t number, Generator& random) {
    Pattern pattern{};
    for (size_t row = 0; row < RowsPerPattern; ++row) {
        for (size_t track = 0; track < TrackCount; ++track) {
            PatternCell& cell = pattern[row][track];
            if (random.Below(3) != 0) {
                cell.Sample = uint8_t(1 + random.Below(SampleSlots));
                cell.Period = Periods[random.Below(Periods.size())];
            }
            AddEffect(cell, random);
        }
    }
    // A tempo of its own for each pattern, 4 to 7 ticks a row.
    pattern[0][0] = {
        .Sample = 1, .Period = Periods[12], .Command = 0xF, .Param = uint8_t(4 + number % 4)};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_large_module OUT.mod\n");
        return 2;
    }
    Generator random;
    ModSong song;
    song.Title = "large bench module";
    for (int s = 0; s < SampleSlots; ++s) {
        song.Samples[size_t(s)] = MakeSample(s + 1, random);
    }
    for (size_t p = 0; p < PatternTotal; ++p) {
        song.Patterns.push_back(MakePattern(p, random));
    }
    for (size_t position = 0; position < PositionTotal; ++position) {
        song.Orders.push_back(uint8_t(position % PatternTotal));
    }

    std::vector<uint8_t> bytes;
    std::string error;
    if (!SerializeModule(song, bytes, error) || !WriteFileReplacing(argv[1], bytes, error)) {
        std::fprintf(stderr, "make_large_module: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
