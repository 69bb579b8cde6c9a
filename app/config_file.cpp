#include "app/config_file.h"

#include <algorithm>
#include <array>

#include "platform/dos/dos_paths.h"
#include "platform/dos/file_reading.h"
#include "platform/host/user_folders.h"

namespace {

// A file that is there and long enough to hold a configuration, and when it was changed.
bool ConfigFileCandidate(std::string_view path, int64_t& modified) {
    ReadOnlyFile file;
    return OpenReadOnly(path, file) && file.Size >= ConfigFileBytes &&
           FileModifiedTime(path, modified);
}

} // namespace

std::string ConfigFilePath() {
    return ConfigurationPath(ProgramPath());
}

std::string UserConfigFilePath() {
    const std::string folder = UserConfigFolder();
    return folder.empty() ? std::string() : folder + "/corvantinelle/corvantinelle.cfg";
}

bool ReadConfigFileAt(std::string_view path, Palette& palette) {
    ReadOnlyFile file;
    std::array<uint8_t, ConfigFileBytes> bytes;
    // Quirk: a file shorter than a whole configuration counts as absent, since its missing bytes
    // would otherwise be whatever the buffer held before.
    if (!OpenReadOnly(path, file) || !ReadFileAt(file, 0, bytes.data(), bytes.size())) {
        return false;
    }
    // Byte 0, the header's length, is not checked: any value there is accepted.
    if (!std::equal(ConfigHeader.begin(), ConfigHeader.end(), bytes.begin() + 1)) {
        return false;
    }
    std::copy_n(bytes.begin() + ConfigPaletteOffset, palette.size(), palette.begin());
    return true;
}

std::string ChooseConfigFile(std::string_view besideProgram, std::string_view userConfig) {
    int64_t besideTime = 0;
    int64_t userTime = 0;
    const bool beside = ConfigFileCandidate(besideProgram, besideTime);
    const bool user = ConfigFileCandidate(userConfig, userTime);
    if (user && (!beside || userTime > besideTime)) {
        return std::string(userConfig);
    }
    return beside ? std::string(besideProgram) : std::string();
}

bool ReadConfigFile() {
    const std::string chosen = ChooseConfigFile(ConfigFilePath(), UserConfigFilePath());
    return !chosen.empty() && ReadConfigFileAt(chosen, ScreenPalette);
}
