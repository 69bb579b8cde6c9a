#pragma once
// Files in the layout of the data the program carries, written by the tests with the same
// coder the build uses.

#include <cstdint>
#include <string>
#include <vector>

// A page's stored text, its lines coded.
std::vector<uint8_t> CodedPage(const std::vector<std::string>& lines);

struct StoreFileContent {
    std::vector<std::vector<uint8_t>> Pages; // stored page texts
    std::vector<uint8_t> PicturePalette;     // 768 bytes; zeros when empty
    std::vector<uint8_t> CodedPicture;       // run-length coded image
    std::vector<uint8_t> Before;             // bytes ahead of the store, as a program's image
};

// The file's bytes: content.Before, then the store with offsets counted from the file's start.
std::vector<uint8_t> StoreFileBytes(const StoreFileContent& content);

// Writes them to a file of the running test's own and returns its path.
std::string WriteStoreFile(const std::string& name, const StoreFileContent& content);

// A store of one page with one line and a picture of one fill run.
StoreFileContent SmallStore();
