#include "screens/appended_picture.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/graphics_state.h"
#include "platform/dos/file_reading.h"
#include "screens/appended_data.h"

// Quirk: a run is checked against both ends before it is expanded, so coded bytes that claim
// more pixels than the picture holds, or end inside a run, stop with false instead of writing
// past the screen or reading past the data.
bool DecodeRunLength(std::span<const uint8_t> coded, std::span<uint8_t> destination) {
    size_t from = 0;
    size_t to = 0;
    while (from < coded.size()) {
        const uint8_t control = coded[from++];
        if (control >= CopyRunBase) {
            const size_t count = control - CopyRunBase;
            if (count > coded.size() - from || count > destination.size() - to) {
                return false;
            }
            std::copy_n(coded.begin() + from, count, destination.begin() + to);
            from += count;
            to += count;
            continue;
        }
        if (from >= coded.size() || control > destination.size() - to) {
            return false;
        }
        const uint8_t value = coded[from++];
        if (value != 0) {
            std::fill_n(destination.begin() + to, control, value);
        }
        to += control;
    }
    return true;
}

bool ReadAppendedPicture(std::string_view fileName, AppendedPicture& picture) {
    ReadOnlyFile file;
    AppendedTrailer trailer;
    if (!OpenReadOnly(fileName, file) || !ReadAppendedTrailer(file, trailer)) {
        return false;
    }
    const uint64_t end = AppendedDataEnd(file);
    uint64_t offset = trailer.PictureOffset;
    uint8_t length[2];
    if (end - offset < PicturePaletteBytes + sizeof length ||
        !ReadFileAt(file, offset, picture.Palette.data(), PicturePaletteBytes) ||
        !ReadFileAt(file, offset + PicturePaletteBytes, length, sizeof length)) {
        return false;
    }
    offset += PicturePaletteBytes + sizeof length;
    const uint16_t codedBytes = LittleEndianWord(length);
    if (codedBytes > end - offset) {
        return false;
    }
    std::vector<uint8_t> coded(codedBytes);
    if (!ReadFileAt(file, offset, coded.data(), codedBytes)) {
        return false;
    }
    picture.Pixels.fill(0);
    return DecodeRunLength(coded, picture.Pixels);
}

bool LoadAppendedPicture(std::span<uint8_t, PicturePaletteBytes> picturePalette) {
    const auto picture = std::make_unique<AppendedPicture>();
    // Quirk: the whole picture is read and checked before the mode changes, so a damaged or
    // vanished data file leaves the main screen as it was instead of a half-drawn picture.
    if (!ReadAppendedPicture(AppendedDataPath, *picture)) {
        return false;
    }
    SetGraphicsMode(LinearMode);
    for (int entry = 0; entry < DacEntries; ++entry) {
        SetDacColour(uint8_t(entry), {});
    }
    std::copy(picture->Palette.begin(), picture->Palette.end(), picturePalette.begin());
    std::copy(picture->Pixels.begin(), picture->Pixels.end(), Video.Linear.begin());
    return true;
}
