/*
 * Codes pixels as fills, a count byte then one value, and copies, a byte of CopyRunBase plus the
 * length then that many pixels; no run is longer than LongestRun.
 */
#include "tools/data_store/run_length_coding.h"

#include "screens/appended_picture.h"

namespace {

constexpr size_t LongestRun = 0x7F; // both a fill's count and a copy's length fit in 7 bits
constexpr size_t ShortestFill = 3;  // a shorter fill takes as many bytes as copying it

// Counts equal pixels starting at from, never fewer than 1.
size_t EqualRun(std::span<const uint8_t> pixels, size_t from) {
    size_t length = 1;
    while (from + length < pixels.size() && length < LongestRun &&
           pixels[from + length] == pixels[from]) {
        ++length;
    }
    return length;
}

} // namespace

std::vector<uint8_t> EncodeRunLength(std::span<const uint8_t> pixels) {
    std::vector<uint8_t> coded;
    size_t at = 0;
    while (at < pixels.size()) {
        const size_t run = EqualRun(pixels, at);
        if (run >= ShortestFill) {
            coded.push_back(uint8_t(run));
            coded.push_back(pixels[at]);
            at += run;
            continue;
        }
        size_t length = 0;
        // A copy stops before any pixel that starts a fill, so 5 5 7 7 7 codes as a copy of two (5
        // 5) followed by a fill of three 7s.
        while (at + length < pixels.size() && length < LongestRun &&
               EqualRun(pixels, at + length) < ShortestFill) {
            ++length;
        }
        coded.push_back(uint8_t(CopyRunBase + length));
        coded.insert(coded.end(), pixels.begin() + at, pixels.begin() + at + length);
        at += length;
    }
    return coded;
}
