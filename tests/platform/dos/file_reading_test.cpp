/*
 * Exercises the read-only file layer. OpenReadOnly fills a ReadOnlyFile with a descriptor and a
 * size, ReadFileAt copies an exact byte range from an offset, and FileModifiedTime reports a
 * file's modification time as an integer. Files are created through the shared temp-file helpers.
 */
#include "platform/dos/file_reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

TEST(FileReading, ReadsExactlyWhatIsAskedAnywhereInTheFile) {
    ReadOnlyFile file;
    // Each byte equals its own offset, so any read's contents show where it came from.
    ASSERT_TRUE(OpenReadOnly(WriteTempFile("ten", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), file));
    EXPECT_EQ(file.Size, 10u);
    uint8_t bytes[4] = {};
    ASSERT_TRUE(ReadFileAt(file, 6, bytes, 4));
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[3], 9);
    ASSERT_TRUE(ReadFileAt(file, 1, bytes, 2));
    EXPECT_EQ(bytes[0], 1);
    // A zero-length read exactly at the size, offset 10, still succeeds.
    EXPECT_TRUE(ReadFileAt(file, 10, bytes, 0));
}

TEST(FileReading, AReadPastTheEndFails) {
    ReadOnlyFile file;
    ASSERT_TRUE(OpenReadOnly(WriteTempFile("ten", std::vector<uint8_t>(10, 7)), file));
    uint8_t bytes[4] = {};
    // 7 + 4 = 11 runs one byte past the 10-byte file, so the read fails instead of returning a
    // short result.
    EXPECT_FALSE(ReadFileAt(file, 7, bytes, 4));
    EXPECT_FALSE(ReadFileAt(file, 11, bytes, 0));
    // UINT64_MAX as either the offset or the count makes offset plus count wrap around; both calls
    // must still fail.
    EXPECT_FALSE(ReadFileAt(file, UINT64_MAX, bytes, 2));
    EXPECT_FALSE(ReadFileAt(file, 2, bytes, UINT64_MAX));
}

// Only regular files open: a pipe would make the reader wait, a directory has no bytes.
TEST(FileReading, OpensOnlyRegularFiles) {
    const std::string pipe = TestTempPath("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The list also covers an empty path and a 3-byte path containing a NUL. After each failure
    // Descriptor must stay at -1.
    for (const std::string& path : {pipe, testing::TempDir(), TestTempPath("missing"),
                                    std::string(), std::string("a\0b", 3)}) {
        ReadOnlyFile file;
        EXPECT_FALSE(OpenReadOnly(path, file)) << path;
        EXPECT_EQ(file.Descriptor, -1);
    }
    fs::remove(pipe);
}

TEST(FileReading, ModifiedTimeOrdersFiles) {
    const std::string older = WriteTempFile("older", {1});
    const std::string newer = WriteTempFile("newer", {1});
    const auto now = fs::file_time_type::clock::now();
    // The two times are about 4.99 seconds apart, so the 4'900'000'000 bound below holds only if
    // the result counts nanoseconds.
    fs::last_write_time(older, now - std::chrono::seconds(5));
    fs::last_write_time(newer, now - std::chrono::milliseconds(10));
    int64_t olderTime = 0;
    int64_t newerTime = 0;
    ASSERT_TRUE(FileModifiedTime(older, olderTime));
    ASSERT_TRUE(FileModifiedTime(newer, newerTime));
    EXPECT_GT(newerTime - olderTime, 4'900'000'000);
    int64_t time = 0;
    EXPECT_FALSE(FileModifiedTime(TestTempPath("missing"), time));
    // A directory has no modification time that this reader accepts, so the call fails.
    EXPECT_FALSE(FileModifiedTime(testing::TempDir(), time));
}

} // namespace
