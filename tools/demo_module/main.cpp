// make_demo_module OUT.mod: composes the demo song and writes it as a module file.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/demo_module/score.h"
#include "tools/mod_writer/mod_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_module OUT.mod\n");
        return 2;
    }
    ModSong song;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ComposeDemoSong(song, error) || !SerializeModule(song, bytes, error) ||
        !WriteFileReplacing(argv[1], bytes, error)) {
        std::fprintf(stderr, "make_demo_module: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
