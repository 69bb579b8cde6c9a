/*
 * Builds the program's data store in this order: each help page as a little-endian 16-bit length
 * and its bytes, the end mark, the picture palette, the coded picture's length and bytes, and a
 * trailer of two 32-bit offsets. The trailer is first written relative to the store's start, then
 * MoveDataStore raises both offsets by base.
 */
#include "tools/data_store/store_layout.h"

#include "screens/appended_data.h"
#include "screens/help_store.h"

namespace {

constexpr uint32_t LargestLength = 0xFFFF;

void PutWord(std::vector<uint8_t>& bytes, uint16_t word) {
    bytes.push_back(uint8_t(word));
    bytes.push_back(uint8_t(word >> 8));
}

void PutDoubleWord(std::vector<uint8_t>& bytes, uint32_t value) {
    PutWord(bytes, uint16_t(value));
    PutWord(bytes, uint16_t(value >> 16));
}

} // namespace

bool LayOutDataStore(const DataStoreContent& content, uint32_t base, std::vector<uint8_t>& bytes,
                     std::string& error) {
    bytes.clear();
    for (size_t i = 0; i < content.Pages.size(); ++i) {
        const std::vector<uint8_t>& page = content.Pages[i];
        // A page exactly as long as HelpEndMark is refused because its length word would read as
        // the end of the pages.
        if (page.size() > LargestLength || page.size() == HelpEndMark) {
            error = "help page " + std::to_string(i + 1) + " has a length the store cannot hold";
            return false;
        }
        PutWord(bytes, uint16_t(page.size()));
        bytes.insert(bytes.end(), page.begin(), page.end());
    }
    PutWord(bytes, HelpEndMark);
    if (content.CodedPicture.size() > LargestLength) {
        error = "the coded picture is longer than the store can hold";
        return false;
    }
    // Taken after the end mark, this is the picture's offset from the store's start. Pages of 10
    // and 3 bytes give 2+10+2+3+2 = 19, so with base 1000 the trailer ends up holding 1000 and
    // 1019.
    const uint32_t pictureOffset = uint32_t(bytes.size());
    bytes.insert(bytes.end(), content.PicturePalette.begin(), content.PicturePalette.end());
    PutWord(bytes, uint16_t(content.CodedPicture.size()));
    bytes.insert(bytes.end(), content.CodedPicture.begin(), content.CodedPicture.end());
    PutDoubleWord(bytes, 0);
    PutDoubleWord(bytes, pictureOffset);
    if (!MoveDataStore(bytes, base)) {
        error = "the store would end beyond 4 GiB";
        return false;
    }
    return true;
}

bool MoveDataStore(std::vector<uint8_t>& store, uint32_t base) {
    if (store.size() < TrailerBytes) {
        return false;
    }
    uint8_t* trailer = store.data() + store.size() - TrailerBytes;
    const uint64_t help = uint64_t(LittleEndianDoubleWord(trailer)) + base;
    const uint64_t picture = uint64_t(LittleEndianDoubleWord(trailer + 4)) + base;
    // The offsets are summed in 64 bits so that a result past 4 GiB is caught, and store is left
    // unchanged when the function returns false.
    if (help > UINT32_MAX || picture > UINT32_MAX) {
        return false;
    }
    store.resize(store.size() - TrailerBytes);
    PutDoubleWord(store, uint32_t(help));
    PutDoubleWord(store, uint32_t(picture));
    return true;
}
