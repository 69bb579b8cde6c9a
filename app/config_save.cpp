/*
 * Builds the 118-byte configuration image from a palette and writes it to the first of two places
 * that accepts it: the path beside the program, then the user's configuration folder.
 */
#include "app/config_save.h"

#include <algorithm>

#include "platform/dos/dos_paths.h"
#include "platform/dos/file_writing.h"

ConfigFileImage ConfigFileImageOf(const Palette& palette) {
    ConfigFileImage image{};
    image[0] = static_cast<uint8_t>(ConfigHeader.size());
    std::copy(ConfigHeader.begin(), ConfigHeader.end(), image.begin() + 1);
    std::copy(palette.begin(), palette.end(), image.begin() + ConfigPaletteOffset);
    return image;
}

bool SaveConfigFileTo(std::string_view besideProgram, std::string_view userConfig,
                      const Palette& palette) {
    const ConfigFileImage image = ConfigFileImageOf(palette);
    if (!besideProgram.empty() && ReplaceFileContents(besideProgram, image)) {
        return true;
    }
    // Reached only when the beside-program path was empty or its write failed; an empty user path
    // returns false before any folder is made.
    return !userConfig.empty() && MakeFolders(SplitPath(userConfig).Directory) &&
           ReplaceFileContents(userConfig, image);
}

bool SaveConfigFile() {
    return SaveConfigFileTo(ConfigFilePath(), UserConfigFilePath(), ScreenPalette);
}
