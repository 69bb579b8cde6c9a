#pragma once
// The program's state lines (the script's `state` command, one JSON object a line) read back
// from what it wrote.

#include <string>
#include <vector>

// The value of a field of a one-line JSON object, as written (quotes kept on strings); empty
// when the object has no such field.
std::string Field(const std::string& json, const std::string& name);

// Every state line of the output, in order. A line may carry other text before the object (a
// shell's prompt on a terminal) and a carriage return after it; both are left out.
std::vector<std::string> StateLines(const std::string& output);
