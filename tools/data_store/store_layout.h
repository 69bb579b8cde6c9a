#pragma once
// The data the program carries, laid out as it reads it (screens/appended_data.h): the help
// pages, the end mark, the picture, and the trailer with both offsets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screens/appended_picture.h"

struct DataStoreContent {
    std::vector<std::vector<uint8_t>> Pages; // stored page texts (help_coding.h)
    std::array<uint8_t, PicturePaletteBytes> PicturePalette{};
    std::vector<uint8_t> CodedPicture; // run_length_coding.h
};

// The layout as it lies from file offset base on, so that the trailer's offsets count from the
// start of the file it ends. False with error set when a page or the picture is too long for its
// 16-bit length, or a page's length would read as the end mark.
bool LayOutDataStore(const DataStoreContent& content, uint32_t base, std::vector<uint8_t>& bytes,
                     std::string& error);

// The same layout moved to start at file offset base: its trailer's offsets raised by base.
// False when store has no trailer or the offsets would not fit in 32 bits.
bool MoveDataStore(std::vector<uint8_t>& store, uint32_t base);
