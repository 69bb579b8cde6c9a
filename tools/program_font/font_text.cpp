/*
 * Parses the drawn-font text into the packed font array. ReadFontText loads the file as lines,
 * dropping a trailing carriage return. ReadFont then walks the lines with Reader's cursor, reading
 * for each glyph a header "code N width W" followed by exactly 14 rows of '#' and '.'. The first
 * mistake stops the parse and is printed by Reader::Fail. RunFontTextTool chains reading with a
 * caller-supplied writer and turns the outcome into an exit status.
 */
#include "tools/program_font/font_text.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int MaxWidth = 16; // two bytes a row fit in a record

struct Reader {
    std::string path;
    std::vector<std::string> lines;
    size_t next = 0;

    // Takes a zero-based index and prints it as a one-based line. It returns false so callers can
    // return its result directly.
    bool Fail(size_t line, const std::string& message) const {
        std::fprintf(stderr, "%s:%zu: %s\n", path.c_str(), line + 1, message.c_str());
        return false;
    }
};

bool ParseHeader(const std::string& line, int& code, int& width) {
    std::istringstream in(line);
    std::string codeWord, widthWord;
    // Words after the width are not examined.
    return static_cast<bool>(in >> codeWord >> code >> widthWord >> width) && codeWord == "code" &&
           widthWord == "width";
}

bool ReadFont(Reader& reader, FontTextData& font) {
    // Starting from all 1 bits makes blank pixels and unused bits 1, so drawing only has to clear
    // ink bits. Every width byte is then zeroed, so codes the text never draws keep width 0.
    font.fill(0xFF);
    font[0] = FontTextHeight;
    for (int code = 0; code < 256; ++code) {
        font[1 + code * FontTextRecordBytes] = 0;
    }
    std::array<bool, 256> seen{};
    while (reader.next < reader.lines.size()) {
        const size_t headerLine = reader.next++;
        const std::string& header = reader.lines[headerLine];
        // Blank and '#' lines are skipped only between glyphs; inside a glyph every line is read
        // as a row.
        if (header.empty() || header[0] == '#') {
            continue;
        }
        int code = 0, width = 0;
        if (!ParseHeader(header, code, width)) {
            return reader.Fail(headerLine, "expected \"code N width W\"");
        }
        // The range is tested before `seen` is indexed.
        if (code < 0 || code > 255 || seen[code]) {
            return reader.Fail(headerLine, "code out of range or drawn twice");
        }
        if (width < 1 || width > MaxWidth) {
            return reader.Fail(headerLine, "width must be 1 to 16");
        }
        seen[code] = true;
        // Widths 1 to 8 take one byte per row and widths 9 to 16 take two; 14 rows of two bytes
        // plus the width byte fill the 29-byte record.
        const int rowBytes = (width - 1) / 8 + 1;
        uint8_t* record = &font[1 + code * FontTextRecordBytes];
        record[0] = static_cast<uint8_t>(width);
        for (int row = 0; row < FontTextHeight; ++row) {
            const size_t at = reader.next++;
            if (at >= reader.lines.size()) {
                // Here `at` is one past the last line, so the message names the line after the end
                // of the file.
                return reader.Fail(at, "glyph ends before its 14th row");
            }
            const std::string& pixels = reader.lines[at];
            if (static_cast<int>(pixels.size()) != width ||
                pixels.find_first_not_of("#.") != std::string::npos) {
                return reader.Fail(at, "row must be " + std::to_string(width) +
                                           " characters of '#' and '.'");
            }
            for (int x = 0; x < width; ++x) {
                if (pixels[x] == '#') {
                    // For x = 9 this clears mask 0x40 in the row's second byte.
                    record[1 + row * rowBytes + x / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
                }
            }
        }
    }
    return true;
}

} // namespace

bool ReadFontText(const std::string& path, FontTextData& font) {
    Reader reader{path, {}, 0};
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        reader.lines.push_back(line);
    }
    return ReadFont(reader, font);
}

int RunFontTextTool(int argc, char** argv, const char* tool, FontTextWriter write) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FONT_TEXT OUTPUT_CPP\n", tool);
        return 2;
    }
    FontTextData font{};
    if (!ReadFontText(argv[1], font)) {
        return 1;
    }
    const std::string error = write(argv[2], font);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 1;
    }
    return 0;
}
