#pragma once
// The program's state as one line of JSON, for scripts (the input script's `state` command)
// and the tests that check what the screen shows against it.

#include <string>

std::string ProgramStateJson();
