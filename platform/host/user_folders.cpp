/*
 * Finds the XDG configuration and data folders from the environment. Only absolute values are
 * taken, with trailing slashes removed. The per-user folder, from XDG_*_HOME or else HOME, comes
 * first. Then comes XDG_DATA_DIRS split on ':', or the default list when that variable is unset or
 * empty.
 */
#include "platform/host/user_folders.h"

#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view DefaultDataFolders = "/usr/local/share:/usr/share";

std::string WithoutTrailingSlashes(std::string_view folder) {
    // A lone "/" is kept, so root stays root; "/usr//" becomes "/usr".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

// The variable's value when it is an absolute path, else empty.
std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return WithoutTrailingSlashes(value);
}

// A folder below the home folder, or empty when the home folder is unknown.
std::string BelowHome(std::string_view below) {
    const std::string home = AbsoluteVariable("HOME");
    if (home.empty()) {
        return {};
    }
    // A home of "/" gives "/.config", not "//.config".
    return (home == "/" ? "" : home) + std::string(below);
}

} // namespace

std::string UserConfigFolder() {
    const std::string folder = AbsoluteVariable("XDG_CONFIG_HOME");
    return folder.empty() ? BelowHome("/.config") : folder;
}

std::vector<std::string> UserDataFolders() {
    std::vector<std::string> folders;
    std::string home = AbsoluteVariable("XDG_DATA_HOME");
    if (home.empty()) {
        home = BelowHome("/.local/share");
    }
    if (!home.empty()) {
        folders.push_back(home);
    }

    const char* list = std::getenv("XDG_DATA_DIRS");
    const std::string_view entries =
        list != nullptr && list[0] != 0 ? std::string_view(list) : DefaultDataFolders;
    size_t start = 0;
    // Using <= lets the entry after the last ':' be read; "/a:" ends with an empty entry, which is
    // skipped.
    while (start <= entries.size()) {
        size_t end = entries.find(':', start);
        if (end == std::string_view::npos) {
            end = entries.size();
        }
        const std::string_view entry = entries.substr(start, end - start);
        // Empty and relative entries are skipped, as in "/a::b" where only "/a" is kept.
        if (!entry.empty() && entry[0] == '/') {
            folders.push_back(WithoutTrailingSlashes(entry));
        }
        start = end + 1;
    }
    return folders;
}
