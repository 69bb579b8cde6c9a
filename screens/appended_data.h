#pragma once
// The data the program carries after its own executable image: the help store, then the Big
// Psyco picture, then the 8-byte `AppendedTrailer` that says where both start (all integers
// little-endian, offsets from the start of the file). An installed program that was stripped of
// it reads the same layout from a data file of its own instead.

#include <cstdint>
#include <string>
#include <vector>

struct ReadOnlyFile;

constexpr uint32_t TrailerBytes = 8;
constexpr const char* DataFileName = "corvantinelle.dat";

struct AppendedTrailer {
    uint32_t HelpStoreOffset = 0;
    uint32_t PictureOffset = 0;
};

// Both offsets lie inside the data before the trailer; false on a file too short for a trailer
// or one that points outside itself.
bool ReadAppendedTrailer(const ReadOnlyFile& file, AppendedTrailer& trailer);

// How many bytes of the file the stored data may occupy: everything before the trailer.
uint64_t AppendedDataEnd(const ReadOnlyFile& file);

// A little-endian word or double word of bytes.
constexpr uint16_t LittleEndianWord(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}
constexpr uint32_t LittleEndianDoubleWord(const uint8_t* bytes) {
    return uint32_t(LittleEndianWord(bytes)) | uint32_t(LittleEndianWord(bytes + 2)) << 16;
}

// Where the data may be, in the order they are tried: the running program itself, then
// corvantinelle.dat in ../share/corvantinelle/ beside its folder, then in corvantinelle/ of each
// of the user's data folders.
std::vector<std::string> AppendedDataPlaces();

// The file the help store was read from at start-up; the picture is read from the same file.
// Empty until then.
extern std::string AppendedDataPath;
