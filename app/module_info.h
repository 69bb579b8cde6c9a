#pragma once
// `--info`: a module's facts on standard output, without opening a window.

#include <ostream>
#include <string_view>

// Loads the file, prints what it holds and the load result. Returns the exit status: 0 for a
// module that loaded completely, 1 otherwise (the error text is printed either way).
int PrintModuleInfo(std::string_view path, std::ostream& out, std::ostream& errors);
