#pragma once
// The one-line JSON states a scripted run prints with its `state` command.

#include <string>
#include <vector>

// The value of a field of a one-line JSON object, as written (quotes kept on strings).
std::string Field(const std::string& json, const std::string& name);

// The state lines among a run's standard output, in order.
std::vector<std::string> StateLines(const std::string& output);
