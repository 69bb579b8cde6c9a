// The configuration file: its header and palette, and which of its two places is read.

#include "app/config_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_paths.h"
#include "support/scoped_environment.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// A configuration as the Save button writes it, with palette bytes 3 x colour + component + 1.
std::vector<uint8_t> ConfigBytes() {
    // The layout is 118 bytes: a length byte, the 37-character header at 1..37, zeros up to 52, 48
    // palette bytes at 53..100, and zeros up to 117.
    std::vector<uint8_t> bytes(118, 0);
    bytes[0] = 37;
    const std::string header = "Corvantinelle 2.0 configuration file.";
    std::copy(header.begin(), header.end(), bytes.begin() + 1);
    // Palette byte i is i + 1, so byte 53 holds 1 and byte 100 holds 48.
    for (int i = 0; i < 48; ++i) {
        bytes[size_t(53 + i)] = uint8_t(i + 1);
    }
    return bytes;
}

// The palette ConfigBytes stores, as a successful read should return it.
Palette ExpectedPalette() {
    Palette palette;
    for (int i = 0; i < 48; ++i) {
        palette[size_t(i)] = uint8_t(i + 1);
    }
    return palette;
}

TEST(ReadConfigFileAt, TakesThePaletteAtOffset53) {
    Palette palette = DefaultPalette;
    ASSERT_TRUE(ReadConfigFileAt(WriteTempFile("corv.cfg", ConfigBytes()), palette));
    EXPECT_EQ(palette, ExpectedPalette());
}

// Each case changes one byte of a valid file and the read must still succeed. Only a change inside
// 53..100 may show in the palette, so the length byte and the bytes around the palette are
// ignored. A palette value such as 200 is taken as it is stored.
TEST(ReadConfigFileAt, AcceptsAnyLengthByteAndPalettesAsStored) {
    const struct {
        const char* Why;
        size_t At;
        uint8_t Value;
    } cases[] = {
        {"length byte 0", 0, 0},
        {"length byte 255", 0, 255},
        {"a byte before the palette", 52, 0x77},
        {"a byte after the palette", 101, 0x77},
        {"the last byte", 117, 0x77},
        {"a palette byte above 63", 60, 200},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = ConfigBytes();
        bytes[c.At] = c.Value;
        Palette palette = DefaultPalette;
        EXPECT_TRUE(ReadConfigFileAt(WriteTempFile("corv.cfg", bytes), palette)) << c.Why;
        Palette expected = ExpectedPalette();
        // Offsets 53..100 are palette entries 0..47; for the case at 60, entry 7 becomes 200 and
        // the others stay i + 1.
        if (c.At >= 53 && c.At < 101) {
            expected[c.At - 53] = c.Value;
        }
        EXPECT_EQ(palette, expected) << c.Why;
    }
}

// Every case must return false and leave the palette untouched. The header is compared with its
// letter case, up to and including its last byte, and a file shorter than 118 bytes, a missing
// path or a directory is refused.
TEST(ReadConfigFileAt, AnythingElseLeavesThePaletteAlone) {
    std::vector<uint8_t> lowerCase = ConfigBytes();
    lowerCase[1] = 'c';
    std::vector<uint8_t> lastLetter = ConfigBytes();
    // Byte 37 is the header's closing full stop.
    lastLetter[37] = ',';
    std::vector<uint8_t> shortFile = ConfigBytes();
    shortFile.pop_back();
    const struct {
        const char* Why;
        std::string Path;
    } cases[] = {
        {"header differing in letter case", WriteTempFile("a.cfg", lowerCase)},
        {"header's last character", WriteTempFile("b.cfg", lastLetter)},
        {"117 bytes", WriteTempFile("c.cfg", shortFile)},
        {"empty", WriteTempFile("d.cfg", {})},
        {"missing", TestTempPath("missing.cfg")},
        {"a directory", testing::TempDir()},
    };
    for (const auto& c : cases) {
        Palette palette = DefaultPalette;
        EXPECT_FALSE(ReadConfigFileAt(c.Path, palette)) << c.Why;
        EXPECT_EQ(palette, DefaultPalette) << c.Why;
    }
}

// A longer file is read like a whole one: its first 118 bytes count.
TEST(ReadConfigFileAt, ALongerFileIsReadByItsFirst118Bytes) {
    std::vector<uint8_t> bytes = ConfigBytes();
    bytes.resize(500, 0x3F);
    Palette palette = DefaultPalette;
    EXPECT_TRUE(ReadConfigFileAt(WriteTempFile("long.cfg", bytes), palette));
    EXPECT_EQ(palette, ExpectedPalette());
}

// The first two paths are full files of different ages. The third stops after 100 bytes, before
// the palette's last byte. The fourth does not exist.
TEST(ChooseConfigFile, TheNewerOfTheFilesThatAreThere) {
    const std::string beside = WriteTempFile("beside.cfg", ConfigBytes());
    const std::string user = WriteTempFile("user.cfg", ConfigBytes());
    std::vector<uint8_t> shortBytes = ConfigBytes();
    shortBytes.resize(100);
    const std::string shortFile = WriteTempFile("short.cfg", shortBytes);
    const std::string missing = TestTempPath("missing.cfg");
    // All ages are measured from one `now`, so the order is fixed: beside is 2000 ms old, user is
    // 1000 ms, and the short file is the newest.
    const auto now = fs::file_time_type::clock::now();
    const auto setAge = [&](const std::string& path, std::chrono::milliseconds age) {
        fs::last_write_time(path, now - age);
    };
    using std::chrono::milliseconds;

    setAge(beside, milliseconds(2000));
    setAge(user, milliseconds(1000));
    setAge(shortFile, milliseconds(0));
    EXPECT_EQ(ChooseConfigFile(beside, user), user);
    EXPECT_EQ(ChooseConfigFile(beside, missing), beside);
    EXPECT_EQ(ChooseConfigFile(missing, user), user);
    // An empty path stands for no file, so the result with no usable file is empty.
    EXPECT_EQ(ChooseConfigFile(missing, missing), "");
    EXPECT_EQ(ChooseConfigFile(beside, ""), beside);
    // A short file counts as absent, however new.
    EXPECT_EQ(ChooseConfigFile(beside, shortFile), beside);
    EXPECT_EQ(ChooseConfigFile(shortFile, user), user);

    // Beside is now 10 ms old, newer than user at 1000 ms, so it wins.
    setAge(beside, milliseconds(10));
    EXPECT_EQ(ChooseConfigFile(beside, user), beside);
    fs::last_write_time(user, fs::last_write_time(beside));
    EXPECT_EQ(ChooseConfigFile(beside, user), beside); // a tie goes to the program's own place
}

// The user's path comes from XDG_CONFIG_HOME if it is set, otherwise from HOME/.config, and is
// empty without either.
TEST(ConfigFilePaths, BesideTheProgramAndInTheUsersFolder) {
    EXPECT_EQ(ConfigFilePath(), ConfigurationPath(ProgramPath()));
    {
        ScopedVariable configHome("XDG_CONFIG_HOME", "/etc/me");
        EXPECT_EQ(UserConfigFilePath(), "/etc/me/corvantinelle/corvantinelle.cfg");
    }
    {
        ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
        ScopedVariable home("HOME", "/home/me");
        EXPECT_EQ(UserConfigFilePath(), "/home/me/.config/corvantinelle/corvantinelle.cfg");
    }
    ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home("HOME", nullptr);
    EXPECT_EQ(UserConfigFilePath(), "");
}

// At start-up the user's file is read into the palette the screen is drawn with (the tests'
// program has no configuration file beside it).
TEST(ReadConfigFile, FillsTheScreenPalette) {
    // A config home that has the corvantinelle folder but no file yet, so the first read finds
    // nothing and returns false.
    const std::string folder = TestTempPath("config");
    fs::create_directories(folder + "/corvantinelle");
    ScopedVariable configHome("XDG_CONFIG_HOME", folder);
    ScreenPalette = DefaultPalette;
    EXPECT_FALSE(ReadConfigFile());
    EXPECT_EQ(ScreenPalette, DefaultPalette);

    // The file is written under another name and then renamed, so it appears whole at the name
    // ReadConfigFile looks for.
    fs::rename(WriteTempFile("written.cfg", ConfigBytes()),
               folder + "/corvantinelle/corvantinelle.cfg");
    EXPECT_TRUE(ReadConfigFile());
    EXPECT_EQ(ScreenPalette, ExpectedPalette());
    // ScreenPalette is shared program state, so it is put back for the tests that follow.
    ScreenPalette = DefaultPalette;
}

} // namespace
