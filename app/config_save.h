#pragma once
// Saving the configuration file: the 118 bytes the start-up reads back (layout in
// app/config_file.h), with the palette the screen shows. The file goes beside the program when
// that place takes it, else into the user's configuration folder, which is made when missing.
// A save replaces the old file in one step, so a failed save leaves the old one as it was.

#include <array>
#include <cstdint>
#include <string_view>

#include "app/config_file.h"

using ConfigFileImage = std::array<uint8_t, ConfigFileBytes>;

// The header's length and the header, the palette at its offset, every other byte 0.
ConfigFileImage ConfigFileImageOf(const Palette& palette);

// Writes the palette's file to besideProgram, or, when that fails, to userConfig (its folder
// made first). False when neither place took it; an empty path is skipped.
bool SaveConfigFileTo(std::string_view besideProgram, std::string_view userConfig,
                      const Palette& palette);

// The "Save" button: ScreenPalette to the places ReadConfigFile looks in.
bool SaveConfigFile();
