// Saving the configuration file: the bytes written, the place they go to, and a failed save
// that leaves the old file as it was with nothing else behind.

#include "app/config_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every palette byte different, so a shifted copy shows.
Palette CountingPalette() {
    Palette palette{};
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<uint8_t>(i + 10);
    }
    return palette;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A fresh folder of the running test's own.
std::string FreshFolder(const std::string& name) {
    const std::string folder = TestTempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

TEST(ConfigSave, WritesTheHeaderAndThePaletteIn118Bytes) {
    const std::string folder = FreshFolder("save");
    const std::string beside = folder + "/corvantinelle.CFG";
    const std::string user = folder + "/user/corvantinelle/corvantinelle.cfg";
    ASSERT_TRUE(SaveConfigFileTo(beside, user, CountingPalette()));

    const std::vector<uint8_t> bytes = FileBytes(beside);
    ASSERT_EQ(bytes.size(), 118u);
    EXPECT_EQ(bytes[0], 37);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 38),
              "Corvantinelle 2.0 configuration file.");
    for (int i = 38; i < 53; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(bytes[53 + i], i + 10) << "palette byte " << i;
    }
    for (int i = 101; i < 118; ++i) {
        EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_FALSE(fs::exists(folder + "/user")) << "the user's place is left alone";
    EXPECT_EQ(FolderEntries(folder).size(), 1u) << "no temporary file left";

    Palette readBack{};
    ASSERT_TRUE(ReadConfigFileAt(beside, readBack));
    EXPECT_EQ(readBack, CountingPalette());
}

// Beside the program cannot be written (its folder missing, a file, or the name a folder): the
// user's place is used, its folders made, and the reader chooses it.
TEST(ConfigSave, GoesToTheUserFolderWhenTheProgramsPlaceTakesNothing) {
    struct Case {
        const char* Name;
        void (*Prepare)(const std::string& folder);
        const char* Beside;
    };
    const Case cases[] = {
        {"missing folder", [](const std::string&) {}, "/gone/corvantinelle.CFG"},
        {"folder is a file", [](const std::string& f) { std::ofstream(f + "/plain") << "x"; },
         "/plain/corvantinelle.CFG"},
        {"name is a folder",
         [](const std::string& f) { fs::create_directories(f + "/corvantinelle.CFG"); },
         "/corvantinelle.CFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = FreshFolder("place");
        c.Prepare(folder);
        const std::string beside = folder + c.Beside;
        const std::string user = folder + "/xdg/corvantinelle/corvantinelle.cfg";
        ASSERT_TRUE(SaveConfigFileTo(beside, user, CountingPalette()));
        EXPECT_EQ(FileBytes(user).size(), 118u);
        EXPECT_EQ(ChooseConfigFile(beside, user), user);
        Palette readBack{};
        ASSERT_TRUE(ReadConfigFileAt(user, readBack));
        EXPECT_EQ(readBack, CountingPalette());
        EXPECT_EQ(FolderEntries(folder + "/xdg/corvantinelle").size(), 1u);
    }
}

TEST(ConfigSave, FailsWhenNeitherPlaceTakesTheFile) {
    const std::string folder = FreshFolder("nowhere");
    std::ofstream(folder + "/plain") << "x";
    EXPECT_FALSE(SaveConfigFileTo(folder + "/gone/corvantinelle.CFG",
                                  folder + "/plain/corvantinelle/corvantinelle.cfg",
                                  CountingPalette()));
    EXPECT_FALSE(SaveConfigFileTo("", "", CountingPalette()));
    EXPECT_EQ(FolderEntries(folder).size(), 1u);
}

// The file system refuses the bytes half-way (here: a file-size limit of 50 bytes): the old
// file keeps its content and the temporary file is gone.
TEST(ConfigSave, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string folder = FreshFolder("full");
    const std::string beside = folder + "/corvantinelle.CFG";
    const std::vector<char> old(118, 'o');
    std::ofstream(beside, std::ios::binary).write(old.data(), std::streamsize(old.size()));

    bool saved50 = false;
    {
        const FileSizeLimit limit(50);
        saved50 = SaveConfigFileTo(beside, "", CountingPalette());
    }

    EXPECT_FALSE(saved50);
    const std::vector<uint8_t> bytes = FileBytes(beside);
    EXPECT_EQ(std::vector<char>(bytes.begin(), bytes.end()), old);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"corvantinelle.CFG"});
}

} // namespace
