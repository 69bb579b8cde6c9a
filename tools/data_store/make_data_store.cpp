// make_data_store OUT.dat PAGE.txt...: codes the help pages (one a file, in the order given) and
// the Big Psyco picture into the data the program carries, laid out on their own with offsets
// from the start of OUT.dat.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/data_store/help_coding.h"
#include "tools/data_store/psyco_picture.h"
#include "tools/data_store/run_length_coding.h"
#include "tools/data_store/store_layout.h"
#include "tools/mod_writer/mod_writer.h"

namespace {

bool CodePages(int count, char** paths, DataStoreContent& content, std::string& error) {
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> lines;
        std::vector<uint8_t> text;
        if (!ReadHelpPageFile(paths[i], lines, error)) {
            return false;
        }
        if (!CodeHelpPage(lines, text, error)) {
            error = std::string(paths[i]) + ": " + error;
            return false;
        }
        content.Pages.push_back(std::move(text));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_data_store OUT.dat PAGE.txt...\n");
        return 2;
    }
    DataStoreContent content;
    const auto picture = std::make_unique<AppendedPicture>();
    MakePsycoPicture(*picture);
    content.PicturePalette = picture->Palette;
    content.CodedPicture = EncodeRunLength(picture->Pixels);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!CodePages(argc - 2, argv + 2, content, error) ||
        !LayOutDataStore(content, 0, bytes, error) || !WriteFileReplacing(argv[1], bytes, error)) {
        std::fprintf(stderr, "make_data_store: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
