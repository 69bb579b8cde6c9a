#pragma once
// Path expansion and splitting, the current directory and the program's own path, in the shape
// of the DOS services the program uses. Paths use '/'.
// Quirk: no path is ever changed in case, though DOS upper-cased names, since Linux names
// differ by case.

#include <cstdint>
#include <string>
#include <string_view>

struct PathParts {
    std::string Directory; // everything up to and including the last '/'; may be empty
    std::string Name;      // the last component without its extension
    std::string Extension; // from the last dot of the last component, dot included; may be empty
};

// An absolute path with "." and ".." steps and repeated slashes removed, relative paths taken
// from the current directory. Purely textual: symbolic links are not resolved and nothing need
// exist. A trailing '/' is kept, so "songs/" stays a directory part. ".." at the root stays there.
std::string ExpandPath(std::string_view path);

// Splits as DOS's fsplit does. A last component that starts with its only dot (".profile") or
// consists of dots only ("..") has no extension.
PathParts SplitPath(std::string_view path);

// The current directory without a trailing '/' (except "/" itself); empty when the system
// cannot tell (the directory was removed).
std::string CurrentDirectory();
bool ChangeDirectory(std::string_view path);

// What a path names now, following symbolic links: nothing (or something unreadable), a
// directory, a regular file, or something else (a pipe, a device).
enum class PathKind : uint8_t { Missing, Directory, File, Other };
PathKind KindOfPath(std::string_view path);
// The absolute path of the first executable file named `name` in the directories of $PATH (an
// empty entry is the current directory), as a shell finds a bare program name; empty when none.
std::string SearchExecutablePath(std::string_view name);

// The program's first argument, for ProgramPath when /proc is not there. Called once at start,
// before the current directory changes, because a relative argument is expanded here.
void SetProgramArgument0(std::string_view argument0);

// The running executable's absolute path.
std::string ProgramPath();

// The configuration file beside the program: a four-character extension (".EXE") replaced by
// ".CFG", or ".CFG" appended when there is none.
std::string ConfigurationPath(std::string_view programPath);
