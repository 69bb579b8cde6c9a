#pragma once
// The configuration file: 118 bytes that carry the main screen's palette. It may sit beside the
// program or in the user's configuration folder; when both exist the newer is read. Reading
// never reports anything: whatever is wrong leaves the palette as it was.
//
// Layout: byte 0 the header's length (37, not checked), bytes 1..37 `ConfigHeader`, 38..52 not
// used, 53..100 the palette (16 colours x red, green, blue), 101..117 not used.

#include <cstdint>
#include <string>
#include <string_view>

#include "screens/main_palette.h"

constexpr std::string_view ConfigHeader = "Corvantinelle 2.0 configuration file.";
constexpr uint64_t ConfigFileBytes = 118;
constexpr uint64_t ConfigPaletteOffset = 53;

// Beside the program: its path with a four-character extension replaced by ".CFG", or with
// ".CFG" appended when it has none.
std::string ConfigFilePath();

// $XDG_CONFIG_HOME/corvantinelle/corvantinelle.cfg, else under ~/.config; empty when neither
// folder is known.
std::string UserConfigFilePath();

// The palette of one file into palette. False, with palette untouched, when the file is missing,
// unreadable, shorter than 118 bytes or its header differs in any character.
bool ReadConfigFileAt(std::string_view path, Palette& palette);

// Of the two places, the newer file that is there and at least 118 bytes long (beside the
// program on a tie); empty when there is none. A shorter file counts as absent.
std::string ChooseConfigFile(std::string_view besideProgram, std::string_view userConfig);

// Start-up: the chosen configuration file's palette into ScreenPalette. True when it was taken.
bool ReadConfigFile();
