/*
 * Builds a song straight into `LoadedModule`: four sine samples that loop over their last 3072
 * bytes, and one pattern on one position. Row 0 starts a note on each voice with samples 1 to 4;
 * rows 1 to 63 carry vibrato 0x46 on voice 0 and a volume slide on voice 1.
 */
#include "busy_song.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "modules/mod_loader.h"

namespace {

// One cell in the file's four bytes: sample high bits and period, then sample low bits and
// command, then the parameter.
void PutCell(uint8_t* at, uint8_t sample, uint16_t period, uint8_t command, uint8_t param) {
    // Period 428 (0x1AC) with sample 1 gives bytes 0x01 and 0xAC, then 0x10 with the command in
    // its low four bits.
    at[0] = uint8_t((sample & 0xF0) | (period >> 8));
    at[1] = uint8_t(period & 0xFF);
    at[2] = uint8_t((sample & 0x0F) << 4 | command);
    at[3] = param;
}

} // namespace

void LoadFourLoopingVoices() {
    FreeModule();
    ClearModule();
    Module& song = LoadedModule;
    song.SampleCount = MaxSamples;
    for (int s = 0; s < 4; ++s) {
        std::vector<int8_t>& data = song.SampleBuffers[size_t(s)];
        data.resize(4096);
        for (size_t i = 0; i < data.size(); ++i) {
            // Sample s advances (s + 1) / 20 radians a byte, so the first one repeats about every
            // 126 bytes.
            data[i] = int8_t(std::lround(100 * std::sin(double(i) * (s + 1) / 20.0)));
        }
        SampleHeader& header = song.Samples[size_t(s)];
        header.Length = uint16_t(data.size());
        header.Volume = 64;
        header.LoopStart = 1024;
        header.LoopEnd = uint16_t(data.size());
    }
    song.SongLength = 1;
    song.PatternCount = 1;
    song.PatternBytes = PatternSize;
    song.PatternData.assign(PatternSize, 0);
    constexpr uint16_t Periods[4] = {428, 339, 285, 214};
    for (int v = 0; v < 4; ++v) {
        PutCell(&song.PatternData[size_t(v) * CellBytes], uint8_t(v + 1), Periods[v], 0, 0);
    }
    for (size_t row = 1; row < PatternRows; ++row) {
        uint8_t* cells = &song.PatternData[row * RowBytes];
        PutCell(cells, 0, 0, 0x4, 0x46);
        // Rows 1 to 31 slide the volume down by 1 (A01); later rows slide it up by 16 (A10).
        PutCell(cells + CellBytes, 0, 0, 0xA, row < 32 ? 0x01 : 0x10);
    }
    song.DescriptionsConverted = true;
    song.LoadError = LoadOk;
}
