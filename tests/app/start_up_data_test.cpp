// The whole program and the data it starts with: the help pages it carries (or the data file of
// an installed copy that lost them) and the configuration file's palette.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/appended_data.h"
#include "support/png_reader.h"
#include "support/program_runner.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// A copy of the program in ROOT/bin without the data appended to it, as `strip` leaves an
// installed program; the store it carried goes to dataFile when one is named.
std::string StrippedProgram(const std::string& root, const std::string& dataFile = "") {
    fs::create_directories(root + "/bin");
    const std::string program = root + "/bin/corvantinelle";
    fs::copy_file(CORV_PROGRAM, program, fs::copy_options::overwrite_existing);
    fs::permissions(program, fs::perms::owner_all);
    std::vector<uint8_t> trailer(8);
    std::ifstream(program, std::ios::binary)
        .seekg(-8, std::ios::end)
        .read(reinterpret_cast<char*>(trailer.data()), 8);
    const uint32_t imageEnd = LittleEndianDoubleWord(trailer.data());
    if (!dataFile.empty()) {
        fs::create_directories(fs::path(dataFile).parent_path());
        fs::copy_file(CORV_DATA_STORE, dataFile, fs::copy_options::overwrite_existing);
    }
    fs::resize_file(program, imageEnd);
    return program;
}

std::string EmptyDataFolders(const std::string& root) {
    return "XDG_DATA_HOME=" + root + "/data XDG_DATA_DIRS=" + root + "/system";
}

TEST(StartUpData, WithoutTheHelpPagesTheProgramSaysSoAndEnds) {
    const std::string root = TestTempPath("install");
    const std::string program = StrippedProgram(root);
    const ProgramRun run = RunProgramAt(program, "--video headless", EmptyDataFolders(root));
    EXPECT_EQ(run.ExitStatus, 0) << run.Errors;
    EXPECT_NE(run.Output.find("Help file not found\n"), std::string::npos) << run.Output;
}

// An installed program finds the data file in ../share/corvantinelle/ from its own folder, or
// in the user's data folders.
TEST(StartUpData, AnInstalledProgramReadsTheDataFile) {
    const std::string root = TestTempPath("install");
    const std::string script = WriteTempText("quit.script", "wait 50\nkey esc\n");
    const std::vector<std::string> places = {
        root + "/share/corvantinelle/corvantinelle.dat",
        root + "/data/corvantinelle/corvantinelle.dat",
        root + "/system/corvantinelle/corvantinelle.dat",
    };
    for (const std::string& place : places) {
        fs::remove_all(root);
        const std::string program = StrippedProgram(root, place);
        const ProgramRun run =
            RunProgramAt(program, "--video headless --script " + script, EmptyDataFolders(root));
        EXPECT_EQ(run.ExitStatus, 0) << place << "\n" << run.Errors;
        EXPECT_EQ(run.Output.find("Help file not found"), std::string::npos) << place;
    }
}

TEST(StartUpData, TheConfigurationFileColoursTheScreen) {
    const std::string folder = TestTempPath("user-config");
    fs::create_directories(folder + "/corvantinelle");
    std::vector<uint8_t> config(118, 0);
    const std::string header = "Corvantinelle 2.0 configuration file.";
    config[0] = 37;
    std::copy(header.begin(), header.end(), config.begin() + 1);
    config[53 + 4 * 3] = 10; // colour 4, the background
    config[53 + 4 * 3 + 1] = 20;
    config[53 + 4 * 3 + 2] = 30;
    std::ofstream(folder + "/corvantinelle/corvantinelle.cfg", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), std::streamsize(config.size()));

    const std::string shot = TestTempPath("configured.png");
    const std::string script = WriteTempText(
        "shot.script", std::string(ScriptStartWait) + "screenshot " + shot + "\nkey esc\n");
    const ProgramRun run =
        RunProgramWith("--video headless --script " + script, "XDG_CONFIG_HOME=" + folder);
    ASSERT_EQ(run.ExitStatus, 0) << run.Errors;
    RgbImage image;
    ASSERT_TRUE(ReadRgbPng(shot, image));
    const uint8_t* pixel = image.At(320, 160); // the panel between the scopes
    EXPECT_EQ(pixel[0] >> 2, 10);
    EXPECT_EQ(pixel[1] >> 2, 20);
    EXPECT_EQ(pixel[2] >> 2, 30);
}

} // namespace
