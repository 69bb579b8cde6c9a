#pragma once
// Builds module files for tests, field by field, so each test states only what it is about.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TestSample {
    std::string Name;
    uint16_t LengthWords = 0;
    uint8_t Finetune = 0;
    uint8_t Volume = 64;
    uint16_t LoopStartWords = 0;
    uint16_t LoopLengthWords = 1;
    // Data written for the sample; when shorter than the length, a ramp fills the rest.
    std::vector<int8_t> Data;
};

// A sample of 32 bytes all of one value, looping over its whole length: a steady level.
TestSample FlatLoopingSample(int8_t value);

struct TestCell {
    uint8_t Sample = 0; // 1..31, 0 = none
    uint16_t Period = 0;
    uint8_t Command = 0;
    uint8_t Param = 0;
};

struct TestModule {
    std::string Title = "test";
    std::string Tag = "M.K.";        // empty = the 15-sample form
    std::vector<TestSample> Samples; // up to 31 (15 without a tag)
    uint8_t SongLength = 1;
    uint8_t RestartByte = 127;
    std::array<uint8_t, 128> Orders{};
    // Cells by pattern, row and channel; patterns not given are written empty. The file holds
    // 1 + the highest order entry patterns.
    std::vector<std::array<std::array<TestCell, 4>, 64>> Patterns;
};

std::vector<uint8_t> BuildModFile(const TestModule& module);
// Offset of the first pattern byte and of the first sample byte in a built file.
size_t PatternDataOffset(const TestModule& module);
size_t SampleDataOffset(const TestModule& module);

// A path in the temporary directory that belongs to the running test alone.
std::string TestTempPath(const std::string& name);

// Writes bytes to a fresh file of the running test's own and returns its path.
std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes);
