/*
 * Gives each test a directory tree of its own: the constructor clears and creates the directory at
 * TestTempPath(name), Add and AddNumbered create entries beneath it, and the destructor removes
 * everything.
 */
#include "support/temp_tree.h"

#include "support/temp_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TempTree::TempTree(const std::string& name) : root(TestTempPath(name)) {
    fs::remove_all(root);
    fs::create_directories(root);
}

TempTree::~TempTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::string TempTree::Path(const std::string& relative) const {
    return root + "/" + relative;
}

void TempTree::Add(const std::string& relative) const {
    const fs::path path = Path(relative);
    if (relative.ends_with('/')) {
        fs::create_directories(path);
        return;
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary);
}

void TempTree::AddNumbered(const char* format, int count) const {
    for (int number = 0; number < count; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, format, number);
        Add(name);
    }
}
