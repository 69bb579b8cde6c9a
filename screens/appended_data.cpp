/*
 * Finds and checks the trailer at the end of a data-carrying file, and lists the files where that
 * data may be. ReadAppendedTrailer reads the last eight bytes as two little-endian offsets and
 * keeps them only when both fall before the trailer, using AppendedDataEnd as the bound;
 * AppendedDataPlaces gives the candidates in the order a caller tries them.
 */
#include "screens/appended_data.h"

#include "platform/dos/dos_paths.h"
#include "platform/dos/file_reading.h"
#include "platform/host/user_folders.h"

std::string AppendedDataPath;

uint64_t AppendedDataEnd(const ReadOnlyFile& file) {
    // A file shorter than the trailer gives 0, so every offset check against this bound fails; a
    // 1000-byte file gives 992.
    return file.Size < TrailerBytes ? 0 : file.Size - TrailerBytes;
}

bool ReadAppendedTrailer(const ReadOnlyFile& file, AppendedTrailer& trailer) {
    uint8_t bytes[TrailerBytes];
    if (file.Size < TrailerBytes ||
        !ReadFileAt(file, file.Size - TrailerBytes, bytes, TrailerBytes)) {
        return false;
    }
    const AppendedTrailer read = {LittleEndianDoubleWord(bytes), LittleEndianDoubleWord(bytes + 4)};
    const uint64_t end = AppendedDataEnd(file);
    // An offset equal to end is refused as well, since it would point at the trailer itself.
    if (read.HelpStoreOffset >= end || read.PictureOffset >= end) {
        return false;
    }
    trailer = read;
    return true;
}

std::vector<std::string> AppendedDataPlaces() {
    const std::string program = ProgramPath();
    std::vector<std::string> places = {program};
    const std::string besideFolder = SplitPath(program).Directory;
    // With no folder part in the program path the share location is skipped.
    if (!besideFolder.empty()) {
        places.push_back(ExpandPath(besideFolder + "../share/corvantinelle/" + DataFileName));
    }
    for (const std::string& folder : UserDataFolders()) {
        places.push_back(folder + "/corvantinelle/" + DataFileName);
    }
    return places;
}
