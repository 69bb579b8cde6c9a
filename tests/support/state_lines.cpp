/*
 * Picks state objects out of the program's output and pulls single field values from them by text
 * search rather than by parsing JSON.
 */
#include "support/state_lines.h"

#include <sstream>

namespace {

constexpr const char* StateStart = "{\"module\":";

} // namespace

std::string Field(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    // Takes the first match anywhere in the text, nested objects included.
    const size_t at = json.find(key);
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + key.size();
    size_t end = start;
    // A string value ends at the next quote, an array at the first ']' and anything else before
    // the next ',' or '}'.
    if (json[start] == '"') {
        end = json.find('"', start + 1) + 1;
    } else if (json[start] == '[') {
        end = json.find(']', start) + 1;
    } else {
        end = json.find_first_of(",}", start);
    }
    return json.substr(start, end - start);
}

std::vector<std::string> StateLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find(StateStart);
        if (start == std::string::npos) {
            continue;
        }
        // A terminal's carriage return is dropped here; any text before the object is cut off by
        // the substring.
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(line.substr(start));
    }
    return lines;
}
