#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "modules/module.h"

enum LoadErrorCode : uint8_t {
    LoadOk = 0,
    LoadFileNotFound = 1,
    LoadNoModFile = 2, // reserved; the loader never produces it
    LoadNotEnoughMemory = 3,
    LoadSampleRead = 4,
    LoadDataRead = 5,
};

// Quirk: each text is at most 15 characters, which cuts code 3's short ("Not Enough Memo").
constexpr std::array<std::string_view, 6> LoadErrorText = {
    "OK", "File Not Found", "No Mod File", "Not Enough Memo", "Sample Read", "Data Read",
};

// Reads a module file into `LoadedModule` and sets its `LoadError`. On an error the record is left
// as far as the load got, so the caller may still use it. The previous module must have been
// released with FreeModule.
void LoadModule(std::string_view path);

// Releases the pattern data and the sample buffers and zeroes their sizes.
void FreeModule();

// Every field back to its start value, LoadCount included.
void ClearModule();
