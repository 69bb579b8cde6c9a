#include "support/temp_files.h"

#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

std::string TestTempPath(const std::string& name) {
    // ctest runs tests side by side in separate processes, and two builds' tests may run at
    // once: each test process gets its own names.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::to_string(getpid()) + "-" +
                         (test ? std::string(test->test_suite_name()) + "-" + test->name() : "");
    for (char& c : prefix) {
        if (c == '/') {
            c = '_';
        }
    }
    return testing::TempDir() + prefix + "-" + name;
}

std::string WriteTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TestTempPath(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}
