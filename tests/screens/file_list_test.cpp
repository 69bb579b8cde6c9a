// The file selector's list: what one directory read gives, the 400 it holds at most, its order
// and what a row shows of a name.

#include "screens/file_list.h"

#include "platform/dos/dos_files.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both bits ask ReadFileList for subdirectories as well as the files the mask matches.
constexpr uint8_t DirectoriesAndFiles = AttrDirectory | AttrArchive;

// Keeps only the names so that one EXPECT_EQ can compare a whole ordered list.
std::vector<std::string> Names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> names;
    for (const FileEntry& entry : entries) {
        names.push_back(entry.Name);
    }
    return names;
}

// A failed read is a nonfatal expectation here, and the list comes back sorted because the cases
// check order only after SortFileList.
std::vector<FileEntry> ReadSorted(const std::string& directory, const std::string& mask,
                                  uint8_t attributes) {
    std::vector<FileEntry> entries;
    EXPECT_TRUE(ReadFileList(directory, mask, attributes, entries));
    SortFileList(entries);
    return entries;
}

TEST(FileListTest, ListsTheParentAndSubdirectoriesFirstThenTheFilesTheMaskMatchesInAnyCase) {
    const TempTree tree("list");
    for (const char* name : {"sub/", "Other Dir/", ".hidden/", "a.MOD", "b.mod", "c.xm", ".h.mod",
                             "Zed.Mod", "sub/inside.mod"}) {
        tree.Add(name);
    }
    const std::vector<FileEntry> entries =
        ReadSorted(tree.Root() + "/", "*.mod", DirectoriesAndFiles);
    // Going by this list, names starting with a dot are left out and the mask ignores case, so
    // a.MOD and Zed.Mod match *.mod. The parent comes first, then directories, then files.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"../", "Other Dir/", "sub/", "a.MOD", "b.mod", "Zed.Mod"}));
    EXPECT_TRUE(IsDirectoryEntry(entries[1]));
    EXPECT_FALSE(IsDirectoryEntry(entries[3]));

    // Without the directory bit only the files come, through a search of the mask itself.
    EXPECT_EQ(Names(ReadSorted(tree.Root() + "/", "*.MOD", AttrArchive)),
              (std::vector<std::string>{"a.MOD", "b.mod", "Zed.Mod"}));
}

TEST(FileListTest, TheRootHasNoParentEntry) {
    std::vector<FileEntry> entries;
    // ASSERT because the loop below proves nothing if reading the root failed.
    ASSERT_TRUE(ReadFileList("/", "*.mod", DirectoriesAndFiles, entries));
    for (const FileEntry& entry : entries) {
        EXPECT_NE(entry.Name, "../");
    }
}

TEST(FileListTest, AMissingDirectoryFailsWithAnEmptyList) {
    const TempTree tree("missing");
    // The stale entry shows that a failed read empties the output rather than leaving it as it
    // was.
    std::vector<FileEntry> entries{{"left over", 0}};
    EXPECT_FALSE(ReadFileList(tree.Path("gone/"), "*.mod", DirectoriesAndFiles, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(FileListTest, AnExactNameThatIsNotThereIsAnEmptyListNotAFault) {
    const TempTree tree("exact");
    std::vector<FileEntry> entries;
    // A mask with no wildcard that matches nothing still succeeds, with no entries.
    EXPECT_TRUE(ReadFileList(tree.Root() + "/", "song.mod", AttrArchive, entries));
    EXPECT_TRUE(entries.empty());
}

struct CapCase {
    int Directories;
    int Files;
    size_t ListedDirectories; // the parent included
    size_t ListedFiles;
};

TEST(FileListTest, HoldsAtMost400EntriesDirectoriesFirst) {
    // With 10 directories plus the parent, 11 slots leave 389 for files. 405 directories fill all
    // 400 slots with the parent, so no file fits. With files alone, the parent takes one slot, so
    // 400 files list 399.
    for (const CapCase& c : {CapCase{10, 450, 11, 389}, CapCase{405, 5, 400, 0},
                             CapCase{0, 399, 1, 399}, CapCase{0, 400, 1, 399}}) {
        SCOPED_TRACE(std::to_string(c.Directories) + " directories, " + std::to_string(c.Files) +
                     " files");
        const TempTree tree("cap");
        tree.AddNumbered("d%03d/", c.Directories);
        tree.AddNumbered("f%03d.mod", c.Files);
        const std::vector<FileEntry> entries =
            ReadSorted(tree.Root() + "/", "*.mod", DirectoriesAndFiles);
        ASSERT_EQ(entries.size(), c.ListedDirectories + c.ListedFiles);
        for (size_t i = 0; i < entries.size(); ++i) {
            // Every index below ListedDirectories must hold a directory and every later one a
            // file.
            EXPECT_EQ(IsDirectoryEntry(entries[i]), i < c.ListedDirectories) << entries[i].Name;
        }
    }
}

struct OrderCase {
    FileEntry First;
    FileEntry Second;
};

TEST(FileListTest, SortsDirectoriesFirstThenByLowerCasePaddedNamesThenExactly) {
    // Names compare lowercased and padded with spaces, so 'ab' acts as 'ab ' and sorts before
    // 'ab-c'. Only an exact tie falls back to the raw bytes.
    const OrderCase cases[] = {
        {{"zz/", AttrDirectory}, {"aa.mod", 0}},          // a directory before any file
        {{"../", AttrDirectory}, {".a/", AttrDirectory}}, // the parent before any name
        {{"a.mod", 0}, {"B.mod", 0}},                     // case does not count
        {{"ab", 0}, {"ab-c", 0}},                         // padding: ' ' before '-'
        {{"A.mod", 0}, {"a.mod", 0}},                     // equal but for case: exact bytes decide
        {{"longname_0001.mod", 0}, {"LONGNAME_0002.mod", 0}}, // past 12 characters too
        {{"zebra.mod", 0},
         {"\xC3\x9C"
          "ber.mod",
          0}}, // UTF-8 after ASCII
    };
    // Checking both directions rules out a comparison that answers true for both orders.
    for (const OrderCase& c : cases) {
        EXPECT_TRUE(SortsBefore(c.First, c.Second)) << c.First.Name << " / " << c.Second.Name;
        EXPECT_FALSE(SortsBefore(c.Second, c.First)) << c.First.Name << " / " << c.Second.Name;
    }
    std::vector<FileEntry> entries{
        {"b.mod", 0}, {"A.mod", 0}, {"sub/", AttrDirectory}, {"a.mod", 0}, {"../", AttrDirectory}};
    // 'A.mod' and 'a.mod' tie once lowercased, so the raw bytes put the upper case first.
    SortFileList(entries);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"../", "sub/", "A.mod", "a.mod", "b.mod"}));
}

TEST(FileListTest, ARowShowsTwelveLowerCaseCharactersInCodePage437) {
    // A row is cut after twelve characters and lowercased.
    EXPECT_EQ(ShownEntryName({"My Song With A Long Name.MOD", 0}), "my song with");
    EXPECT_EQ(ShownEntryName({"Sub Dir/", AttrDirectory}), "sub dir/");
    // A letter is shown as its code page 437 lowercase glyph where one exists, and as '?' where
    // none does.
    EXPECT_EQ(ShownEntryName({"\xC3\x91U.MOD", 0}), "\xA4u.mod"); // Ñ has a small letter
    EXPECT_EQ(ShownEntryName({"\xE2\x82\xAC.mod", 0}), "?.mod");  // € has no glyph
    // The path text uses the same mapping and lowercasing, without the twelve-character cut.
    EXPECT_EQ(ShownPathText("/Music/Caf\xC3\xA9/"), "/music/caf\x82/");
}

} // namespace
