// Where the program's data is looked for, and the trailer that says where its parts start.

#include "screens/appended_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos_paths.h"
#include "platform/dos/file_reading.h"
#include "support/scoped_environment.h"
#include "support/temp_files.h"

namespace {

// Tests where the program's appended data is looked for and how the eight-byte trailer at the end
// of the data is read and checked. AppendedDataPlaces lists the program itself, then a share
// folder beside the program's folder, then the XDG data folders with relative entries dropped. The
// trailer holds two little-endian offsets, and ReadAppendedTrailer refuses either one if it points
// at or past the trailer's start.
TEST(AppendedDataPlaces, TheProgramThenTheSharedFolderThenTheDataFolders) {
    ScopedVariable dataHome("XDG_DATA_HOME", "/home/someone/.data/");
    ScopedVariable dataDirs("XDG_DATA_DIRS", "/opt/share:relative/share:/usr/share");
    const std::string program = ProgramPath();
    const std::string folder = SplitPath(program).Directory;
    // The folder ends in '/', so the search starts before that slash: "/a/b/bin/" gives "/a/b/".
    const std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);

    const std::vector<std::string> expected = {
        program,
        parent + "share/corvantinelle/corvantinelle.dat",
        "/home/someone/.data/corvantinelle/corvantinelle.dat",
        "/opt/share/corvantinelle/corvantinelle.dat",
        "/usr/share/corvantinelle/corvantinelle.dat",
    };
    EXPECT_EQ(AppendedDataPlaces(), expected);
}

TEST(AppendedTrailer, ReadsBothOffsetsFromTheLastEightBytes) {
    std::vector<uint8_t> bytes(40, 0);
    // Two little-endian 32-bit offsets, 0x10 and 0x1F.
    bytes.insert(bytes.end(), {0x10, 0, 0, 0, 0x1F, 0, 0, 0});
    ReadOnlyFile file;
    ASSERT_TRUE(OpenReadOnly(WriteTempFile("data", bytes), file));
    AppendedTrailer trailer;
    ASSERT_TRUE(ReadAppendedTrailer(file, trailer));
    EXPECT_EQ(trailer.HelpStoreOffset, 0x10u);
    EXPECT_EQ(trailer.PictureOffset, 0x1Fu);
    // The data ends where the trailer begins: 48 bytes minus 8 leaves 40.
    EXPECT_EQ(AppendedDataEnd(file), 40u);
}

// Both parts lie before the trailer: an offset at or past it points outside the data.
TEST(AppendedTrailer, RefusesOffsetsOutsideTheData) {
    const struct {
        uint8_t Help;
        uint8_t Picture;
        bool Sound;
    } cases[] = {{39, 0, true}, {0, 39, true}, {40, 0, false}, {0, 40, false}, {200, 200, false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(40, 0);
        bytes.insert(bytes.end(), {c.Help, 0, 0, 0, c.Picture, 0, 0, 0});
        ReadOnlyFile file;
        ASSERT_TRUE(OpenReadOnly(WriteTempFile("data", bytes), file));
        AppendedTrailer trailer;
        EXPECT_EQ(ReadAppendedTrailer(file, trailer), c.Sound)
            << int(c.Help) << " " << int(c.Picture);
    }
}

} // namespace
