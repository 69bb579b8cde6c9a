#pragma once
// Help pages from their text files: one page a file, one line of the file a line of the page,
// in plain ASCII. The lines are coded as the program decodes them (screens/help_store.h).

#include <cstdint>
#include <string>
#include <vector>

// The lines of a page file; false with error set when it cannot be read or holds a character
// that is not printable ASCII.
bool ReadHelpPageFile(const std::string& path, std::vector<std::string>& lines, std::string& error);

// A page's stored text: each line coded and ended by a carriage return, then the form feed.
// False with error set when a line is too long, or when a coded character would read as a
// line's or the page's end (the key makes that impossible for printable ASCII in lines of up to
// 114 characters).
bool CodeHelpPage(const std::vector<std::string>& lines, std::vector<uint8_t>& text,
                  std::string& error);
