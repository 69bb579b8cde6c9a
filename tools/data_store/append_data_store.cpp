// append_data_store PROGRAM STORE.dat: appends the store to the program file with its trailer's
// offsets counted from the start of the program file. A program that already ends in that very
// store is left alone, so running the step twice appends once.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/data_store/store_layout.h"

namespace {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool EndsInStore(const std::vector<uint8_t>& program, const std::vector<uint8_t>& store) {
    if (program.size() < store.size()) {
        return false;
    }
    std::vector<uint8_t> moved = store;
    return MoveDataStore(moved, uint32_t(program.size() - store.size())) &&
           std::equal(moved.begin(), moved.end(), program.end() - std::ptrdiff_t(moved.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: append_data_store PROGRAM STORE.dat\n");
        return 2;
    }
    std::vector<uint8_t> program;
    std::vector<uint8_t> store;
    if (!ReadWholeFile(argv[1], program) || !ReadWholeFile(argv[2], store)) {
        std::fprintf(stderr, "append_data_store: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    if (program.size() > UINT32_MAX || !MoveDataStore(store, 0)) {
        std::fprintf(stderr, "append_data_store: %s is too large, or %s no store\n", argv[1],
                     argv[2]);
        return 1;
    }
    if (EndsInStore(program, store)) {
        return 0;
    }
    if (!MoveDataStore(store, uint32_t(program.size()))) {
        std::fprintf(stderr, "append_data_store: %s is too large to carry the store\n", argv[1]);
        return 1;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::app);
    file.write(reinterpret_cast<const char*>(store.data()), std::streamsize(store.size()));
    file.close();
    if (!file) {
        std::fprintf(stderr, "append_data_store: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
