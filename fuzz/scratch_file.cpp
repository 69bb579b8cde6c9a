/*
 * Writes fuzz input to a per-process scratch file named by PID and extension, overwriting it on
 * every call.
 */
#include "scratch_file.h"

#include <cstdio>
#include <unistd.h>

std::string WriteScratchFile(const std::string& extension, const uint8_t* data, size_t size) {
    const std::string path =
        "/tmp/corvantinelle-fuzz-" + std::to_string(getpid()) + "." + extension;
    // If the file cannot be opened, nothing is written but the path is still returned.
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}
