/*
 * Builds a module file in memory and writes test-owned temporary files. The header has a 20-byte
 * title, 15 or 31 sample records of 30 bytes, the song length, a restart byte, the order list and
 * an optional tag. Then come as many 64-row, 4-channel patterns as the highest order needs,
 * followed by the sample bytes. The offset helpers use the same rules as BuildModFile, so tests
 * can find the pattern and sample areas in the built file.
 */
#include "support/mod_writer.h"

#include <algorithm>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

void PutWord(std::vector<uint8_t>& out, uint16_t word) {
    // Words are written high byte first.
    out.push_back(uint8_t(word >> 8));
    out.push_back(uint8_t(word));
}

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t bytes) {
    // The text is cut at the given byte count or padded with zeros up to it.
    for (size_t i = 0; i < bytes; ++i)
        out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

int SampleSlots(const TestModule& module) {
    // An empty tag selects the 15-sample layout. Any tag selects 31 samples.
    return module.Tag.empty() ? 15 : 31;
}

int PatternsInFile(const TestModule& module) {
    // Patterns numbered up to the highest order entry are written, even ones no order uses. Orders
    // must not be empty.
    return 1 + *std::max_element(module.Orders.begin(), module.Orders.end());
}

} // namespace

TestSample FlatLoopingSample(int8_t value) {
    return {.Name = "flat",
            .LengthWords = 16,
            .Volume = 64,
            .LoopStartWords = 0,
            .LoopLengthWords = 16,
            .Data = std::vector<int8_t>(32, value)};
}

size_t PatternDataOffset(const TestModule& module) {
    // These offsets hold when Orders has 128 entries and a present tag has 4 bytes. 20 + 15 * 30 +
    // 2 + 128 = 600, and 20 + 31 * 30 + 2 + 128 + 4 = 1084.
    return module.Tag.empty() ? 600 : 1084;
}

size_t SampleDataOffset(const TestModule& module) {
    return PatternDataOffset(module) + size_t(PatternsInFile(module)) * 1024;
}

std::vector<uint8_t> BuildModFile(const TestModule& module) {
    std::vector<uint8_t> out;
    PutText(out, module.Title, 20);
    for (int i = 0; i < SampleSlots(module); ++i) {
        // Slots past the given samples get a default-built record, so the header always has the
        // full slot count.
        const TestSample blank;
        const TestSample& s = i < int(module.Samples.size()) ? module.Samples[i] : blank;
        PutText(out, s.Name, 22);
        PutWord(out, s.LengthWords);
        out.push_back(s.Finetune);
        out.push_back(s.Volume);
        PutWord(out, s.LoopStartWords);
        PutWord(out, s.LoopLengthWords);
    }
    out.push_back(module.SongLength);
    out.push_back(module.RestartByte);
    out.insert(out.end(), module.Orders.begin(), module.Orders.end());
    // The tag is written at its own length, so an empty tag adds no bytes.
    PutText(out, module.Tag, module.Tag.size());

    for (int p = 0; p < PatternsInFile(module); ++p) {
        for (int row = 0; row < 64; ++row) {
            for (int channel = 0; channel < 4; ++channel) {
                TestCell cell;
                // Patterns past those given are written with default cells, so every order still
                // points into the file.
                if (p < int(module.Patterns.size()))
                    cell = module.Patterns[p][row][channel];
                // The sample number is split into high and low nibbles around the 12-bit period.
                // For example, sample 1 with period 428 (0x1AC) gives 0x01, 0xAC, 0x10, then the
                // parameter.
                out.push_back(uint8_t((cell.Sample & 0xF0) | (cell.Period >> 8 & 0x0F)));
                out.push_back(uint8_t(cell.Period));
                out.push_back(uint8_t((cell.Sample & 0x0F) << 4 | (cell.Command & 0x0F)));
                out.push_back(cell.Param);
            }
        }
    }
    // Samples past the slot count are left out of the data as well as the header.
    for (int i = 0; i < std::min(int(module.Samples.size()), SampleSlots(module)); ++i) {
        const TestSample& s = module.Samples[i];
        const size_t bytes = size_t(s.LengthWords) * 2;
        for (size_t b = 0; b < bytes; ++b)
            out.push_back(b < s.Data.size() ? uint8_t(s.Data[b]) : uint8_t(b * 7 + i));
    }
    return out;
}

std::string TestTempPath(const std::string& name) {
    // ctest runs tests side by side in separate processes, and two builds' tests may run at
    // once: each test process gets its own names.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::to_string(getpid()) + "-" +
                         (test ? std::string(test->test_suite_name()) + "-" + test->name() : "");
    for (char& c : prefix)
        if (c == '/')
            c = '_';
    return testing::TempDir() + prefix + "-" + name;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TestTempPath(name);
    // An existing file from an earlier run of the same test is truncated.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
