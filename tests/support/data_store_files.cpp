/*
 * Builds store files for tests with the build's own page coder and layout code. Pages and the
 * picture are copied into a DataStoreContent and laid out after the caller's leading bytes. Coding
 * or layout errors fail the running test through EXPECT, and the bytes made so far are still
 * returned.
 */
#include "support/data_store_files.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/temp_files.h"
#include "tools/data_store/help_coding.h"
#include "tools/data_store/store_layout.h"

std::vector<uint8_t> CodedPage(const std::vector<std::string>& lines) {
    std::vector<uint8_t> text;
    std::string error;
    EXPECT_TRUE(CodeHelpPage(lines, text, error)) << error;
    return text;
}

std::vector<uint8_t> StoreFileBytes(const StoreFileContent& content) {
    DataStoreContent store;
    store.Pages = content.Pages;
    // The palette is cut to the store's palette size. A shorter palette leaves the remaining
    // entries as DataStoreContent starts them.
    std::copy_n(content.PicturePalette.begin(),
                std::min<size_t>(content.PicturePalette.size(), store.PicturePalette.size()),
                store.PicturePalette.begin());
    store.CodedPicture = content.CodedPicture;
    std::vector<uint8_t> laidOut;
    std::string error;
    // Passing the length of Before makes the offsets inside the laid-out store count from the
    // file's first byte, not from the store's own start.
    EXPECT_TRUE(LayOutDataStore(store, uint32_t(content.Before.size()), laidOut, error)) << error;
    std::vector<uint8_t> bytes = content.Before;
    bytes.insert(bytes.end(), laidOut.begin(), laidOut.end());
    return bytes;
}

std::string WriteStoreFile(const std::string& name, const StoreFileContent& content) {
    return WriteTempFile(name, StoreFileBytes(content));
}

StoreFileContent SmallStore() {
    return {.Pages = {CodedPage({"Hello"})}, .CodedPicture = {100, 7}};
}
