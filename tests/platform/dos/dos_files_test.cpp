#include "platform/dos/dos_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct MaskCase {
    const char* Mask;
    const char* Name;
    bool Matches;
};

constexpr MaskCase MaskCases[] = {
    // Case does not matter, in either direction.
    {"*.MOD", "song.mod", true},
    {"*.mod", "SONG.MOD", true},
    {"*.MOD", "Song.Mod", true},
    {"*.MOD", "song.mo", false},
    {"*.MOD", "song.mod.bak", false},
    {"*.MOD", "mod", false},
    {"*.MOD", "song.xmod", false},
    // "*.*" and a trailing ".*" also take names without an extension.
    {"*.*", "README", true},
    {"*.*", "song.mod", true},
    {"*.*", ".hidden", true},
    {"readme.*", "README", true},
    {"readme.*", "readme.txt", true},
    {"readme.*", "readmeX", false},
    // '?' is exactly one character, also at the end.
    {"song.mo?", "song.mod", true},
    {"song.mo?", "song.mo", false},
    {"song.mo?", "song.mods", false},
    {"?ello.mod", "Hello.MOD", true},
    {"?ello.mod", "ello.mod", false},
    {"s?ng.mod", "sXYng.mod", false},
    // '*' in the middle, including cases that need the star to take more after a false start.
    {"a*z.mod", "az.mod", true},
    {"a*z.mod", "abcz.mod", true},
    {"a*z.mod", "abzc.mod", false},
    {"a*z.mod", "azbz.mod", true},
    {"*ab", "aab", true},
    {"*ab*ab", "xabyab", true},
    {"*ab*ab", "xabyba", false},
    {"*a*a*a*", "aaa", true},
    {"*a*a*a*", "aa", false},
    {"**", "x", true},
    // No wildcards: the name itself, case aside.
    {"Song.Mod", "SONG.MOD", true},
    {"song.mod", "song.mo", false},
    {"song.mod", "song.mod2", false},
    {"", "a", false},
    // Only ASCII letters fold; a UTF-8 letter is one character for '?'.
    {"?llo.mod", "\xC3\xA9llo.mod", true},
    {"??llo.mod", "\xC3\xA9llo.mod", false},
    {"*?llo.mod", "llo.mod", false},
    {"*\xA9llo.mod", "\xC3\xA9llo.mod", false}, // '*' never splits a letter
    {"\xC3\x89llo.mod", "\xC3\xA9llo.mod", false},
    {"[a].mod", "[A].MOD", true},
    {"@.mod", "`.mod", false},
};

TEST(MaskMatchesTest, Table) {
    for (const MaskCase& c : MaskCases) {
        EXPECT_EQ(MaskMatches(c.Mask, c.Name), c.Matches)
            << "mask \"" << c.Mask << "\" name \"" << c.Name << "\"";
    }
}

// A small tree in a fresh temporary directory:
//   a.MOD (1234 bytes), b.mod, c.Mod, notes.txt, README, .hidden.mod, Hello.mod,
//   sub/ (holding one.mod), Other.MOD/ (a directory), .cache/ (a hidden directory),
//   pipe.mod (a named pipe), link.mod -> a.MOD, dangling.mod -> nowhere, dirlink -> sub
class FindTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "corv_find_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Root = pattern;
        WriteFile("a.MOD", 1234);
        WriteFile("b.mod", 10);
        WriteFile("c.Mod", 0);
        WriteFile("notes.txt", 5);
        WriteFile("README", 7);
        WriteFile(".hidden.mod", 3);
        WriteFile("Hello.mod", 4);
        fs::create_directory(Root / "sub");
        WriteFile("sub/one.mod", 1);
        fs::create_directory(Root / "Other.MOD");
        fs::create_directory(Root / ".cache");
        ASSERT_EQ(mkfifo((Root / "pipe.mod").c_str(), 0600), 0);
        fs::create_symlink("a.MOD", Root / "link.mod");
        fs::create_symlink("missing.mod", Root / "dangling.mod");
        fs::create_directory_symlink("sub", Root / "dirlink");
    }

    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    void WriteFile(const std::string& name, size_t bytes) {
        std::ofstream file(Root / name, std::ios::binary);
        file << std::string(bytes, 'x');
    }

    std::string Spec(const std::string& mask) const { return (Root / mask).string(); }

    // Runs a whole search and returns its entries by name, failing on a repeated name.
    std::map<std::string, FindResult> Search(const std::string& spec, uint8_t attributes) {
        std::map<std::string, FindResult> found;
        FindState state;
        FindResult result;
        for (bool more = FindFirst(spec, attributes, state, result); more;
             more = FindNext(state, result)) {
            EXPECT_TRUE(found.emplace(result.Name, result).second) << "twice: " << result.Name;
        }
        EXPECT_EQ(state.Error, FindError::NoMoreFiles);
        return found;
    }

    static std::vector<std::string> NamesOf(const std::map<std::string, FindResult>& found) {
        std::vector<std::string> names;
        for (const auto& entry : found) {
            names.push_back(entry.first);
        }
        return names;
    }

    fs::path Root;
};

using NameList = std::vector<std::string>;

TEST_F(FindTest, MaskFindsFilesWhateverTheCaseOfTheirExtension) {
    // Not the directory Other.MOD, the hidden file, the pipe or the dangling link.
    EXPECT_EQ(NamesOf(Search(Spec("*.MOD"), 0)),
              (NameList{"Hello.mod", "a.MOD", "b.mod", "c.Mod", "link.mod"}));
}

TEST_F(FindTest, DirectoriesOnlyWhenAsked) {
    const auto files = Search(Spec("*.*"), 0);
    EXPECT_EQ(NamesOf(files), (NameList{"Hello.mod", "README", "a.MOD", "b.mod", "c.Mod",
                                        "link.mod", "notes.txt"}));

    const auto all = Search(Spec("*.*"), AttrDirectory);
    EXPECT_EQ(NamesOf(all), (NameList{"..", "Hello.mod", "Other.MOD", "README", "a.MOD", "b.mod",
                                      "c.Mod", "dirlink", "link.mod", "notes.txt", "sub"}));
    for (const char* directory : {"..", "Other.MOD", "dirlink", "sub"}) {
        EXPECT_EQ(all.at(directory).Attributes & AttrDirectory, AttrDirectory) << directory;
        EXPECT_EQ(all.at(directory).Size, 0u) << directory;
    }
    for (const char* file : {"README", "a.MOD", "link.mod"}) {
        EXPECT_EQ(all.at(file).Attributes & AttrDirectory, 0) << file;
    }
    // The Load MOD flow's attribute and mask: directories come along when the mask fits them.
    EXPECT_EQ(NamesOf(Search(Spec("*.MOD"), 0x30)),
              (NameList{"Hello.mod", "Other.MOD", "a.MOD", "b.mod", "c.Mod", "link.mod"}));
}

TEST_F(FindTest, ParentComesFirstAndSelfNever) {
    FindState state;
    FindResult result;
    ASSERT_TRUE(FindFirst(Spec("*.*"), AttrDirectory | AttrHidden, state, result));
    EXPECT_EQ(result.Name, "..");
    EXPECT_EQ(result.Attributes & AttrHidden, 0);
    while (FindNext(state, result)) {
        EXPECT_NE(result.Name, ".");
        EXPECT_NE(result.Name, "..");
    }
}

TEST_F(FindTest, RootHasNoParentEntry) {
    for (const char* spec : {"/*.*", "/../*.*", "//*.*"}) {
        const auto found = Search(spec, AttrDirectory | AttrHidden);
        EXPECT_FALSE(found.empty()) << spec;
        EXPECT_EQ(found.count(".."), 0u) << spec;
        EXPECT_EQ(found.count("."), 0u) << spec;
    }
}

TEST_F(FindTest, HiddenNamesOnlyWithHiddenAttribute) {
    const auto found = Search(Spec("*.*"), AttrHidden | AttrDirectory);
    ASSERT_EQ(found.count(".hidden.mod"), 1u);
    EXPECT_EQ(found.at(".hidden.mod").Attributes, AttrHidden);
    ASSERT_EQ(found.count(".cache"), 1u);
    EXPECT_EQ(found.at(".cache").Attributes, AttrHidden | AttrDirectory);
    // A hidden directory still needs the directory bit.
    EXPECT_EQ(NamesOf(Search(Spec(".*"), AttrHidden)), (NameList{".hidden.mod"}));
    EXPECT_EQ(NamesOf(Search(Spec("*.MOD"), AttrHidden)),
              (NameList{".hidden.mod", "Hello.mod", "a.MOD", "b.mod", "c.Mod", "link.mod"}));
}

TEST_F(FindTest, ResultDescribesTheFile) {
    fs::permissions(Root / "b.mod", fs::perms::owner_read | fs::perms::group_read);
    const auto found = Search(Spec("*.mod"), 0);
    EXPECT_EQ(found.at("a.MOD").Size, 1234u);
    EXPECT_EQ(found.at("a.MOD").Attributes, 0);
    EXPECT_EQ(found.at("link.mod").Size, 1234u); // the target's size
    EXPECT_EQ(found.at("b.mod").Attributes, AttrReadOnly);
    EXPECT_EQ(found.at("c.Mod").Size, 0u);

    const auto written = fs::last_write_time(Root / "a.MOD");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    EXPECT_EQ(found.at("a.MOD").ModifiedTime, seconds.count());
}

TEST_F(FindTest, DirectoryPartIsUsedAsWritten) {
    EXPECT_EQ(NamesOf(Search(Spec("sub/*.MOD"), 0)), (NameList{"one.mod"}));
    EXPECT_EQ(NamesOf(Search(Spec("dirlink/*.*"), 0)), (NameList{"one.mod"}));
    EXPECT_EQ(NamesOf(Search(Spec("sub/../sub/?NE.MOD"), 0)), (NameList{"one.mod"}));

    FindState state;
    FindResult result;
    EXPECT_FALSE(FindFirst(Spec("SUB/*.*"), AttrDirectory, state, result));
    EXPECT_EQ(state.Error, FindError::PathNotFound);
}

TEST_F(FindTest, RelativeSpecUsesTheCurrentDirectory) {
    const fs::path saved = fs::current_path();
    fs::current_path(Root);
    const auto inSub = Search("sub/?ne.MOD", 0);
    const auto here = Search("?ello.mod", 0);
    fs::current_path(saved);
    EXPECT_EQ(NamesOf(inSub), (NameList{"one.mod"}));
    EXPECT_EQ(NamesOf(here), (NameList{"Hello.mod"}));
}

TEST_F(FindTest, FailuresSayWhy) {
    struct FailCase {
        std::string Spec;
        FindError Error;
    };
    const std::vector<FailCase> cases = {
        {Spec("nothing/*.*"), FindError::PathNotFound},
        {Spec("a.MOD/*.*"), FindError::PathNotFound}, // a file is no directory
        {Spec("*.xm"), FindError::NoMoreFiles},       // wildcards, no match: an empty list
        {Spec("missing.mod"), FindError::FileNotFound},
        {Spec("pipe.mod"), FindError::FileNotFound},
        {Spec("sub/"), FindError::FileNotFound}, // an empty mask names nothing
        {"/" + std::string(PATH_MAX, 'x') + "/*.*", FindError::PathNotFound},
        {Spec(std::string(NAME_MAX + 1, 'y') + "/*.*"), FindError::PathNotFound},
    };
    for (const FailCase& c : cases) {
        FindState state;
        FindResult result;
        EXPECT_FALSE(FindFirst(c.Spec, AttrDirectory | AttrHidden, state, result))
            << c.Spec.substr(0, 80);
        EXPECT_EQ(state.Error, c.Error) << c.Spec.substr(0, 80);
        EXPECT_FALSE(FindNext(state, result));
    }
}

// Reports through the exit code whether a search of spec fails as access denied.
[[noreturn]] void ExitWithAccessDeniedCheck(const std::string& spec) {
    FindState state;
    FindResult result;
    const bool denied =
        !FindFirst(spec, 0, state, result) && state.Error == FindError::AccessDenied;
    std::_Exit(denied ? 0 : 1);
}

TEST_F(FindTest, UnreadableDirectoryYieldsFalse) {
    fs::create_directory(Root / "locked");
    WriteFile("locked/x.mod", 1);
    fs::permissions(Root / "locked", fs::perms::none);
    if (geteuid() != 0) {
        FindState state;
        FindResult result;
        EXPECT_FALSE(FindFirst(Spec("locked/*.*"), 0, state, result));
        EXPECT_EQ(state.Error, FindError::AccessDenied);
    } else {
        // Permissions do not stop the superuser, so the search runs in a child that has given
        // them up; the tree's own directory (mode 0700) is closed to it as well.
        const std::string spec = Spec("locked/*.*");
        EXPECT_EXIT(
            {
                if (setgid(65534) != 0 || setuid(65534) != 0) {
                    std::_Exit(2);
                }
                ExitWithAccessDeniedCheck(spec);
            },
            testing::ExitedWithCode(0), "");
    }
    fs::permissions(Root / "locked", fs::perms::owner_all);
}

TEST_F(FindTest, SearchEndsAndRestarts) {
    FindState state;
    FindResult result;
    ASSERT_TRUE(FindFirst(Spec("sub/*.*"), 0, state, result));
    EXPECT_EQ(result.Name, "one.mod");
    EXPECT_FALSE(FindNext(state, result));
    EXPECT_EQ(state.Error, FindError::NoMoreFiles);
    EXPECT_FALSE(FindNext(state, result)); // stays ended
    EXPECT_FALSE(state.Directory);

    // A new FindFirst on a search in progress starts over; FindClose ends one early.
    ASSERT_TRUE(FindFirst(Spec("*.MOD"), 0, state, result));
    ASSERT_TRUE(FindFirst(Spec("sub/*.*"), 0, state, result));
    EXPECT_EQ(result.Name, "one.mod");
    ASSERT_TRUE(FindFirst(Spec("*.MOD"), 0, state, result));
    FindClose(state);
    EXPECT_FALSE(FindNext(state, result));
}

} // namespace
