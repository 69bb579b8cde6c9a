/*
 * Turns paths into absolute, normalised form, splits them into directory, name and extension, and
 * finds the running program's own path. ExpandPath walks the current directory and then the path
 * over one stack of components, and SearchExecutablePath and SetProgramArgument0 use it to make a
 * found name absolute. ProgramPath prefers /proc/self/exe and falls back to what
 * SetProgramArgument0 stored, so that must run first, before the current directory changes.
 */
#include "platform/dos/dos_paths.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Written once at start by SetProgramArgument0; read by ProgramPath.
std::string ProgramArgument0;

// Applies the components of text to the stack of components of an absolute path.
void WalkComponents(std::string_view text, std::vector<std::string_view>& components) {
    size_t start = 0;
    // Runs while start equals the size too, so a trailing empty component is seen and dropped like
    // any other; for "a//b/../c" the stack ends as a, c.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view component = text.substr(start, end - start);
        if (component == "..") {
            // Popping nothing on an empty stack keeps ".." at the root there.
            if (!components.empty()) {
                components.pop_back();
            }
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        start = end + 1;
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

std::string SearchExecutablePath(std::string_view name) {
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr) {
        return {};
    }
    const std::string_view list = searchPath;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        // An empty PATH entry means the current directory.
        const std::string_view directory = end > start ? list.substr(start, end - start) : ".";
        const std::string candidate = std::string(directory).append("/").append(name);
        if (IsExecutableFile(candidate)) {
            // Candidates from a relative or empty PATH entry are made absolute here.
            return ExpandPath(candidate);
        }
        start = end + 1;
    }
    return {};
}

std::string ExpandPath(std::string_view path) {
    std::vector<std::string_view> components;
    std::string base;
    // The components are views into base and path, so base must live until the result is built.
    // When the current directory is unknown, base is empty and the path is taken from the root.
    if (path.empty() || path[0] != '/') {
        base = CurrentDirectory();
        WalkComponents(base, components);
    }
    WalkComponents(path, components);

    std::string expanded = "/";
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            expanded += '/';
        }
        expanded += components[i];
    }
    if (!path.empty() && path.back() == '/' && !components.empty()) {
        expanded += '/';
    }
    return expanded;
}

PathParts SplitPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t lastStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view last = path.substr(lastStart);

    PathParts parts;
    parts.Directory = path.substr(0, lastStart);
    const size_t dot = last.rfind('.');
    // For "song.mod" the name is "song" and the extension ".mod"; ".profile" and ".." keep
    // everything in the name.
    const bool onlyDots = last.find_first_not_of('.') == std::string_view::npos;
    if (dot == std::string_view::npos || dot == 0 || onlyDots) {
        parts.Name = last;
    } else {
        parts.Name = last.substr(0, dot);
        parts.Extension = last.substr(dot);
    }
    return parts;
}

std::string CurrentDirectory() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr || buffer[0] != '/') {
        return {};
    }
    return buffer;
}

bool ChangeDirectory(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return false;
    }
    return chdir(std::string(path).c_str()) == 0;
}

PathKind KindOfPath(std::string_view path) {
    struct stat info{};
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        stat(std::string(path).c_str(), &info) != 0) {
        return PathKind::Missing;
    }
    if (S_ISDIR(info.st_mode)) {
        return PathKind::Directory;
    }
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

void SetProgramArgument0(std::string_view argument0) {
    // A name containing a slash is a path, as a shell treats it; a bare name is looked up on PATH
    // and kept as given when not found.
    if (argument0.find('/') != std::string_view::npos) {
        ProgramArgument0 = ExpandPath(argument0);
        return;
    }
    ProgramArgument0 = SearchExecutablePath(argument0);
    if (ProgramArgument0.empty()) {
        ProgramArgument0 = argument0;
    }
}

std::string ProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    // A full buffer may hold a cut-off path, so only a shorter result is used.
    if (length > 0 && static_cast<size_t>(length) < sizeof buffer) {
        return std::string(buffer, static_cast<size_t>(length));
    }
    return ProgramArgument0;
}

std::string ConfigurationPath(std::string_view programPath) {
    const PathParts parts = SplitPath(programPath);
    // For "/bin/PLAYER.EXE" this gives "/bin/PLAYER.CFG"; for "player", with no extension,
    // "player.CFG".
    if (parts.Extension.size() == 4) {
        return parts.Directory + parts.Name + ".CFG";
    }
    return std::string(programPath) + ".CFG";
}
