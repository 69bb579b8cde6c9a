/*
 * Turns a help page's text file into the coded bytes the program reads. ReadHelpPageFile splits
 * the file into lines and rejects any byte outside printable ASCII. CodeHelpPage then XOR-codes
 * each line with a key that grows with the column, ending each line with HelpLineEnd and the page
 * with HelpPageEnd. Both report failure as false with the error string set.
 */
#include "tools/data_store/help_coding.h"

#include <fstream>

#include "screens/help_store.h"

bool ReadHelpPageFile(const std::string& path, std::vector<std::string>& lines,
                      std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    lines.clear();
    std::string line;
    // getline drops only the newline, so the carriage return of a CRLF line stays and is refused
    // below as a control character.
    while (std::getline(file, line)) {
        for (const char c : line) {
            // Where char is signed, bytes of 128 and above read as negative and also fail c < ' '.
            if (c < ' ' || c > '~') {
                error = path + ":" + std::to_string(lines.size() + 1) +
                        ": only printable ASCII characters are allowed";
                return false;
            }
        }
        lines.push_back(line);
    }
    return true;
}

bool CodeHelpPage(const std::vector<std::string>& lines, std::vector<uint8_t>& text,
                  std::string& error) {
    text.clear();
    for (size_t number = 0; number < lines.size(); ++number) {
        const std::string& line = lines[number];
        if (line.size() > LongestHelpLine) {
            error = "line " + std::to_string(number + 1) + " is too long";
            return false;
        }
        for (size_t i = 0; i < line.size(); ++i) {
            // The key rises with the column, so the same letter codes differently at each
            // position.
            const uint8_t coded = uint8_t(line[i]) ^ uint8_t(i + HelpLineKey); // mod 256
            // A coded byte equal to the line end is refused in any column, but one equal to the
            // page end only in the first column of a later line.
            if (coded == HelpLineEnd || (i == 0 && number > 0 && coded == HelpPageEnd)) {
                error = "line " + std::to_string(number + 1) + " cannot be coded";
                return false;
            }
            text.push_back(coded);
        }
        text.push_back(HelpLineEnd);
    }
    if (lines.empty()) {
        error = "a page needs at least one line";
        return false;
    }
    text.push_back(HelpPageEnd);
    return true;
}
