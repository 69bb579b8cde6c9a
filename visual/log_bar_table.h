#pragma once
// The logarithmic scale of the spectrum bars: height = whole part of 8.5 x log2(value) - 67.5,
// 0..68, looked up rather than computed. The fine part covers values below 1024 one by one;
// the coarse part every 256th value above.

#include <array>
#include <cstdint>

constexpr int LogFineEntries = 1024;
constexpr int LogCoarseEntries = 256;

namespace log_bar_detail {

// The whole part of 8.5 x log2(v) - 67.5, at least 0: the largest n with v^17 >= 2^(2n + 135).
// Both sides are formed by repeated multiplication: powers of two exactly, and no other v^17
// lies near enough to a power of two for the rounding to matter.
constexpr uint8_t LogLevel(uint32_t v) {
    double power = 1;
    for (int i = 0; i < 17; ++i) {
        power *= v;
    }
    double threshold = 1; // 2^(2n + 135) for n = 1
    for (int i = 0; i < 137; ++i) {
        threshold *= 2;
    }
    uint8_t level = 0;
    while (power >= threshold) {
        ++level;
        threshold *= 4;
    }
    return level;
}

// The fine part's 17 begins one value early, at 983, where the rule gives 16.99.
constexpr uint32_t FineTopStart = 983;
constexpr uint8_t FineTop = 17;

constexpr std::array<uint8_t, LogFineEntries> MakeFine() {
    std::array<uint8_t, LogFineEntries> table{};
    for (uint32_t v = 1; v < LogFineEntries; ++v) {
        table[v] = v >= FineTopStart ? FineTop : LogLevel(v);
    }
    return table;
}

constexpr std::array<uint8_t, LogCoarseEntries> MakeCoarse() {
    std::array<uint8_t, LogCoarseEntries> table{};
    for (uint32_t k = 0; k < LogCoarseEntries; ++k) {
        table[k] = LogLevel(256 * (k + 1));
    }
    return table;
}

} // namespace log_bar_detail

struct LogBarTables {
    std::array<uint8_t, LogFineEntries> Fine;     // by value, 0..1023
    std::array<uint8_t, LogCoarseEntries> Coarse; // by value / 256
};

constexpr LogBarTables LogBarTable = {log_bar_detail::MakeFine(), log_bar_detail::MakeCoarse()};

// A spectrum value on the logarithmic scale.
constexpr uint8_t LogBarHeight(uint16_t value) {
    return value < LogFineEntries ? LogBarTable.Fine[value] : LogBarTable.Coarse[value >> 8];
}
