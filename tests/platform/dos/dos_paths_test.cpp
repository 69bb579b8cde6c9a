/*
 * Checks the path helpers against tables of inputs and expected results. ExpandPath folds "." and
 * ".." steps and repeated slashes, and resolves relative paths against the current directory.
 * ChangeDirectory and CurrentDirectory move to and report that directory, SplitPath cuts a path
 * into directory, name and extension, ConfigurationPath derives a settings file beside the
 * program, and ProgramPath names the running executable. The fixture runs the current-directory
 * tests inside a fresh temporary directory and restores the previous one afterwards.
 */
#include "platform/dos/dos_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One input path with the absolute path ExpandPath must give for it.
struct ExpandCase {
    const char* Path;
    const char* Expanded;
};

TEST(ExpandPathTest, AbsolutePaths) {
    // These paths need no current directory, so their results are fixed. For example, in
    // "/a/../../b" the first ".." leaves "a", the second stays at the root, and the result is
    // "/b"; a trailing slash after a step, as in "/a/b/../", survives as "/a/".
    constexpr ExpandCase cases[] = {
        {"/", "/"},
        {"/music/song.mod", "/music/song.mod"},
        {"/a/b/../c", "/a/c"},
        {"/a/b/..", "/a"},
        {"/a/b/../", "/a/"},
        {"/a/./b/", "/a/b/"},
        {"/a/.", "/a"},
        {"//a//b", "/a/b"},
        {"/..", "/"},
        {"/a/../../..", "/"},
        {"/a/../../b", "/b"},
        {"/Music/SONGS/*.MOD", "/Music/SONGS/*.MOD"}, // case and masks are left alone
        {"/a/..b/c", "/a/..b/c"},                     // only a whole ".." step goes up
        {"/a/.hidden/x", "/a/.hidden/x"},
        {"/a/b/.../c", "/a/b/.../c"},
    };
    for (const ExpandCase& c : cases) {
        // Streaming the input names the failing row, since one test covers the whole table.
        EXPECT_EQ(ExpandPath(c.Path), c.Expanded) << c.Path;
    }
}

// Runs in a fresh temporary directory made current, and puts the old one back afterwards.
class CurrentDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        Saved = fs::current_path();
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer from
        // data(), and afterwards pattern holds the created directory's name.
        std::string pattern = testing::TempDir() + "corv_paths_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The temporary directory may be reached through a link; the current directory is
        // reported as the system resolved it.
        Work = fs::canonical(pattern).string();
        // An existing subdirectory gives ChangeDirectory and the relative cases a real target.
        fs::create_directory(Work + "/songs");
        ASSERT_TRUE(ChangeDirectory(Work));
    }

    void TearDown() override {
        // Restoring first means Work is no longer the current directory when remove_all deletes
        // it.
        fs::current_path(Saved);
        std::error_code ignored;
        fs::remove_all(Work, ignored);
    }

    fs::path Saved;
    std::string Work;
};

TEST_F(CurrentDirectoryTest, RelativePathsExpandAgainstIt) {
    EXPECT_EQ(CurrentDirectory(), Work);
    // The parent is the expected result for "..". The "../" row adds a slash unless the parent is
    // the root, where adding one would give "//".
    const std::string parent = fs::path(Work).parent_path().string();
    const struct {
        std::string Path;
        std::string Expanded;
    } cases[] = {
        {"", Work},
        {".", Work},
        {"..", parent},
        {"../", parent == "/" ? "/" : parent + "/"},
        {"songs/*", Work + "/songs/*"},
        {"songs/", Work + "/songs/"},
        {"x/../y.mod", Work + "/y.mod"},
        {"./songs/../Song.MOD", Work + "/Song.MOD"},
        {"/abs/./x", "/abs/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExpandPath(c.Path), c.Expanded) << "\"" << c.Path << "\"";
    }
}

TEST_F(CurrentDirectoryTest, ChangeDirectoryMovesOrFailsWithoutMoving) {
    ASSERT_TRUE(ChangeDirectory("songs"));
    EXPECT_EQ(CurrentDirectory(), Work + "/songs");
    ASSERT_TRUE(ChangeDirectory(".."));
    EXPECT_EQ(CurrentDirectory(), Work);

    EXPECT_FALSE(ChangeDirectory("missing"));
    EXPECT_FALSE(ChangeDirectory(""));
    // Built with length 7, the string keeps its NUL and "x". If ChangeDirectory cut the string at
    // the NUL it would enter "songs", and the check below would then fail.
    EXPECT_FALSE(ChangeDirectory(std::string("songs\0x", 7)));
    EXPECT_EQ(CurrentDirectory(), Work);

    // The root must report as "/", not as an empty string or with a doubled slash.
    ASSERT_TRUE(ChangeDirectory("/"));
    EXPECT_EQ(CurrentDirectory(), "/");
}

// The extension starts at the last dot of the final component. A leading dot belongs to the name,
// and ".." is a name with no extension.
TEST(SplitPathTest, Table) {
    const struct {
        const char* Path;
        const char* Directory;
        const char* Name;
        const char* Extension;
    } cases[] = {
        {"/music/song.mod", "/music/", "song", ".mod"},
        {"/music/*.MOD", "/music/", "*", ".MOD"},
        {"song.mod", "", "song", ".mod"},
        {"/music/a.b.c", "/music/", "a.b", ".c"},
        {"/mu.sic/readme", "/mu.sic/", "readme", ""}, // a dot in the directory is no extension
        {"/music/.hidden", "/music/", ".hidden", ""},
        {"/music/.hidden.mod", "/music/", ".hidden", ".mod"},
        {"/music/name.", "/music/", "name", "."},
        {"/music/..", "/music/", "..", ""},
        {"/music/", "/music/", "", ""},
        {"/", "/", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        const PathParts parts = SplitPath(c.Path);
        EXPECT_EQ(parts.Directory, c.Directory) << c.Path;
        EXPECT_EQ(parts.Name, c.Name) << c.Path;
        EXPECT_EQ(parts.Extension, c.Extension) << c.Path;
    }
}

// ".EXE" and ".bin" are replaced by ".CFG". Dotted numbers such as ".10" and ".2024", and a name
// made only of a leading dot, are kept whole, with ".CFG" appended.
TEST(ConfigurationPathTest, Table) {
    const struct {
        const char* Program;
        const char* Configuration;
    } cases[] = {
        {"/usr/bin/corvantinelle", "/usr/bin/corvantinelle.CFG"},
        {"/games/PLAYER.EXE", "/games/PLAYER.CFG"},
        {"/games/player.bin", "/games/player.CFG"},
        {"/opt/corv-1.0/corvantinelle", "/opt/corv-1.0/corvantinelle.CFG"},
        {"/opt/corv-1.10", "/opt/corv-1.10.CFG"},
        {"/opt/corv.2024", "/opt/corv.2024.CFG"},
        {"/home/user/.corv", "/home/user/.corv.CFG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigurationPath(c.Program), c.Configuration) << c.Program;
    }
}

TEST(ProgramPathTest, NamesThisExecutable) {
    const std::string path = ProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
    // fs::equivalent compares the files themselves, so a link in the path does not matter.
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe")) << path;
}

} // namespace
