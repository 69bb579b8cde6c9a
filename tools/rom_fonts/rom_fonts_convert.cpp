// Builds the three video BIOS character sets (8x8, 8x14, 8x16) in code page 437 order from Linux
// console fonts and writes them as a C++ source file for the program to link.
//
// Usage:
//   rom_fonts_convert --out FILE --8x16 FONT... --8x14 FONT... --8x8 FONT...
// Each option may repeat; the first font named for a height is its main source and the others
// only fill in what it lacks. Fonts are PSF1 or PSF2 with a Unicode table, gzip-compressed or
// not, 8 pixels wide.
//
// A glyph is taken from a font only when the code point is the first one the font's table lists
// for it. Console fonts list further code points after it that they merely approximate with that
// glyph (a double box line drawn as a single one, for instance), and those would spoil a code
// page that has a separate picture for each.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/code_page_437.h"

namespace {

constexpr int GlyphCount = 256;
constexpr int TallHeight = 16;

// Fonts carry some of these pictures under a neighbouring code point instead.
struct AlternateCodePoint {
    uint8_t code;
    char32_t unicode;
};
constexpr std::array<AlternateCodePoint, 7> Alternates = {{
    {0x10, 0x25B6}, // black right-pointing triangle
    {0x11, 0x25C0}, // black left-pointing triangle
    {0xE1, 0x03B2}, // beta
    {0xE6, 0x03BC}, // mu
    {0xEA, 0x2126}, // ohm sign
    {0xED, 0x03D5}, // phi symbol
    {0xEE, 0x2208}, // element of
}};

// Glyphs of the 8x8 set drawn here, to match it: 7 pixels wide, base line on row 6, row 7 for
// descenders. No 8-row console font has the five symbols, and the 8-row fonts hold the wrong
// pictures under most Greek code points (a tee for gamma, three bars for pi, an s-sharp for
// alpha), so these take precedence over the fonts.
struct DrawnGlyph {
    uint8_t code;
    std::array<uint8_t, 8> rows;
};
constexpr std::array<DrawnGlyph, 17> Drawn8x8 = {{
    {0x9E, {0xFC, 0x66, 0x7C, 0x66, 0x6F, 0x66, 0xF3, 0x00}}, // peseta: a P and a t
    {0xA9, {0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00}}, // reversed not sign
    {0xE0, {0x00, 0x00, 0x76, 0xDC, 0xCC, 0xDC, 0x76, 0x00}}, // alpha
    {0xE2, {0xFE, 0x62, 0x60, 0x60, 0x60, 0x60, 0xF0, 0x00}}, // Gamma
    {0xE3, {0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}}, // pi
    {0xE4, {0xFE, 0xC2, 0x60, 0x30, 0x60, 0xC2, 0xFE, 0x00}}, // Sigma
    {0xE5, {0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00}}, // sigma
    {0xE7, {0x00, 0x00, 0x7E, 0xD8, 0x18, 0x18, 0x1C, 0x00}}, // tau
    {0xE8, {0x18, 0x7E, 0xDB, 0xDB, 0xDB, 0x7E, 0x18, 0x00}}, // Phi
    {0xE9, {0x7C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x7C, 0x00}}, // Theta
    {0xEA, {0x7C, 0xC6, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00}}, // Omega
    {0xEB, {0x3C, 0x60, 0x30, 0x78, 0xCC, 0xCC, 0x78, 0x00}}, // delta
    {0xEC, {0x00, 0x00, 0x76, 0xDB, 0xDB, 0x6E, 0x00, 0x00}}, // infinity
    {0xED, {0x00, 0x06, 0x7C, 0xDE, 0xF6, 0x7C, 0xC0, 0x00}}, // phi
    {0xEE, {0x00, 0x00, 0x3C, 0x60, 0x78, 0x60, 0x3C, 0x00}}, // epsilon
    {0xEF, {0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00}}, // intersection
    {0xF0, {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}}, // identical to
}};

using Glyph = std::vector<uint8_t>; // one byte a row, bit 7 leftmost

struct ConsoleFont {
    std::string path;
    int height = 0;
    std::vector<Glyph> glyphs;
    std::map<char32_t, int> ownGlyph; // code point -> the glyph drawn for it, not approximating it
};

struct CharacterSet {
    int height = 0;
    std::string mainFont;                // file name of the font most glyphs come from
    std::vector<Glyph> glyphs;           // GlyphCount of them
    std::vector<std::string> borrowedAt; // per code: empty, or how a glyph not in the main font
                                         // was obtained
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "rom_fonts_convert: %s\n", message.c_str());
    return false;
}

// zlib reads plain files as they are, so one routine serves .psf and .psf.gz.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return Fail(path + ": cannot open");
    }
    std::array<uint8_t, 65536> chunk{};
    int got = 0;
    while ((got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0) {
        data.insert(data.end(), chunk.begin(), chunk.begin() + got);
    }
    const bool ok = got == 0;
    gzclose(file);
    return ok ? true : Fail(path + ": read error");
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
           static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void Remember(ConsoleFont& font, char32_t unicode, int glyph) {
    font.ownGlyph.emplace(unicode, glyph); // a code point listed first twice keeps its first glyph
}

// PSF1: 4-byte header, 256 or 512 glyphs, then per glyph 16-bit code points ended by 0xFFFF,
// with 0xFFFE opening the combining sequences, which a code page cannot use.
bool ParsePsf1(const std::vector<uint8_t>& d, ConsoleFont& font) {
    const uint8_t mode = d[2];
    font.height = d[3];
    const int count = (mode & 0x01) != 0 ? 512 : 256;
    size_t at = 4;
    if (font.height == 0 || d.size() < at + static_cast<size_t>(count * font.height)) {
        return Fail(font.path + ": truncated glyphs");
    }
    for (int g = 0; g < count; ++g, at += font.height) {
        font.glyphs.emplace_back(d.begin() + at, d.begin() + at + font.height);
    }
    if ((mode & 0x06) == 0) {
        return Fail(font.path + ": no Unicode table");
    }
    for (int g = 0; g < count; ++g) {
        bool first = true;
        bool inSequences = false;
        for (;;) {
            if (at + 2 > d.size()) {
                return Fail(font.path + ": truncated Unicode table");
            }
            const char32_t value = static_cast<char32_t>(d[at] | d[at + 1] << 8);
            at += 2;
            if (value == 0xFFFF) {
                break;
            }
            if (value == 0xFFFE) {
                inSequences = true;
            } else if (!inSequences && first) {
                Remember(font, value, g);
            }
            first = false;
        }
    }
    return true;
}

// Decodes one UTF-8 character at `at`; 0 marks a malformed one.
char32_t DecodeUtf8(const std::vector<uint8_t>& d, size_t& at) {
    const uint8_t lead = d[at++];
    int extra = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return 0;
    }
    for (; extra > 0; --extra) {
        if (at >= d.size() || (d[at] & 0xC0) != 0x80) {
            return 0;
        }
        value = value << 6 | (d[at++] & 0x3F);
    }
    return value;
}

// PSF2: 32-byte little-endian header, then glyphs, then per glyph UTF-8 code points ended by
// 0xFF, with 0xFE opening the combining sequences.
bool ParsePsf2(const std::vector<uint8_t>& d, ConsoleFont& font) {
    if (d.size() < 32) {
        return Fail(font.path + ": truncated header");
    }
    const uint32_t headerSize = Le32(d, 8);
    const uint32_t flags = Le32(d, 12);
    const uint32_t count = Le32(d, 16);
    const uint32_t glyphBytes = Le32(d, 20);
    const uint32_t height = Le32(d, 24);
    const uint32_t width = Le32(d, 28);
    if (width != 8 || glyphBytes != height || height == 0 || height > 64 || count > 65536) {
        return Fail(font.path + ": not a font 8 pixels wide");
    }
    font.height = static_cast<int>(height);
    size_t at = headerSize;
    if (d.size() < at + static_cast<size_t>(count) * glyphBytes) {
        return Fail(font.path + ": truncated glyphs");
    }
    for (uint32_t g = 0; g < count; ++g, at += glyphBytes) {
        font.glyphs.emplace_back(d.begin() + at, d.begin() + at + glyphBytes);
    }
    if ((flags & 0x01) == 0) {
        return Fail(font.path + ": no Unicode table");
    }
    for (uint32_t g = 0; g < count; ++g) {
        bool first = true;
        bool inSequences = false;
        for (;;) {
            if (at >= d.size()) {
                return Fail(font.path + ": truncated Unicode table");
            }
            if (d[at] == 0xFF) {
                ++at;
                break;
            }
            if (d[at] == 0xFE) {
                ++at;
                inSequences = true;
            } else {
                const char32_t value = DecodeUtf8(d, at);
                if (value == 0) {
                    return Fail(font.path + ": bad UTF-8 in the Unicode table");
                }
                if (!inSequences && first) {
                    Remember(font, value, static_cast<int>(g));
                }
            }
            first = false;
        }
    }
    return true;
}

bool LoadFont(const std::string& path, ConsoleFont& font) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) {
        return false;
    }
    font.path = path;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        return ParsePsf1(data, font);
    }
    if (data.size() >= 4 && data[0] == 0x72 && data[1] == 0xB5 && data[2] == 0x4A &&
        data[3] == 0x86) {
        return ParsePsf2(data, font);
    }
    return Fail(path + ": not a PSF font");
}

// A glyph with no ink is a hole in the font, not a picture: only the blank codes are drawn blank.
std::optional<Glyph> FromFont(const ConsoleFont& font, uint8_t code) {
    auto found = font.ownGlyph.find(Cp437ToUnicode[code]);
    for (const AlternateCodePoint& alt : Alternates) {
        if (found == font.ownGlyph.end() && alt.code == code) {
            found = font.ownGlyph.find(alt.unicode);
        }
    }
    if (found == font.ownGlyph.end()) {
        return std::nullopt;
    }
    const Glyph& glyph = font.glyphs[static_cast<size_t>(found->second)];
    for (uint8_t row : glyph) {
        if (row != 0) {
            return glyph;
        }
    }
    return std::nullopt;
}

bool IsBoxDrawing(uint8_t code) {
    return code >= 0xB3 && code <= 0xDA;
}

// A glyph for a shorter set cut out of the 8x16 set. Box-drawing glyphs are uniform above and
// below their junction rows (7 +- 1 in 8x16), so a window that keeps those rows in the same place
// relative to the cell's middle keeps them joining their neighbours; it is taken only when the
// rows left out repeat the window's edge rows. Any other glyph is only cut to 14 rows, and only
// when its two bottom rows are empty.
std::optional<Glyph> FromTallSet(const CharacterSet& tall, uint8_t code, int height) {
    const Glyph& source = tall.glyphs[code];
    if (IsBoxDrawing(code)) {
        const int first = height == 14 ? 0 : 3; // junction rows 6..8 in 14, 3..5 in 8
        const int last = first + height - 1;
        for (int row = 0; row < TallHeight; ++row) {
            if ((row < first && source[row] != source[first]) ||
                (row > last && source[row] != source[last])) {
                return std::nullopt;
            }
        }
        return Glyph(source.begin() + first, source.begin() + last + 1);
    }
    if (height == 14 && source[14] == 0 && source[15] == 0) {
        return Glyph(source.begin(), source.begin() + 14);
    }
    return std::nullopt;
}

std::optional<Glyph> FromDrawing(uint8_t code, int height) {
    for (const DrawnGlyph& drawn : Drawn8x8) {
        if (height == 8 && drawn.code == code) {
            return Glyph(drawn.rows.begin(), drawn.rows.end());
        }
    }
    return std::nullopt;
}

std::string FileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::string Hex(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%02X", value);
    return text.data();
}

// Fills each code from, in turn: the drawn glyphs; the main font; the 8x16 set (for the shorter
// sets); the other fonts. Only the null, space and no-break space codes are blank.
bool BuildSet(const std::vector<ConsoleFont>& fonts, const CharacterSet* tall, CharacterSet& set) {
    set.mainFont = FileName(fonts.front().path);
    set.glyphs.assign(GlyphCount, Glyph(static_cast<size_t>(set.height), 0));
    set.borrowedAt.assign(GlyphCount, std::string());
    std::string missing;
    for (int code = 0; code < GlyphCount; ++code) {
        const uint8_t c = static_cast<uint8_t>(code);
        if (c == 0x00 || c == 0x20 || c == 0xFF) {
            continue;
        }
        std::optional<Glyph> glyph = FromDrawing(c, set.height);
        set.borrowedAt[c] = glyph ? "drawn by rom_fonts_convert" : "";
        if (!glyph) {
            glyph = FromFont(fonts.front(), c);
        }
        if (!glyph && tall != nullptr) {
            glyph = FromTallSet(*tall, c, set.height);
            set.borrowedAt[c] = glyph ? "cut from the 8x16 set" : "";
        }
        for (size_t f = 1; !glyph && f < fonts.size(); ++f) {
            glyph = FromFont(fonts[f], c);
            set.borrowedAt[c] = glyph ? std::string("from ").append(FileName(fonts[f].path)) : "";
        }
        if (glyph) {
            set.glyphs[c] = *glyph;
        } else {
            missing.append(" ").append(Hex(c));
        }
    }
    if (!missing.empty()) {
        return Fail("8x" + std::to_string(set.height) + ": no glyph for" + missing);
    }
    // Every code has a picture of its own; two codes sharing one means a font put a picture
    // under the wrong code point.
    // Keyed by the glyph's rows as a string: GCC 12's optimiser misreads the bounds of a vector
    // comparison inside a map and warns in the release build.
    std::map<std::string, int> owner;
    std::string shared;
    for (int code = 0; code < GlyphCount; ++code) {
        const Glyph blank(static_cast<size_t>(set.height), 0);
        const Glyph& glyph = set.glyphs[code];
        const auto [at, added] = owner.emplace(std::string(glyph.begin(), glyph.end()), code);
        if (!added && set.glyphs[code] != blank) {
            shared += " " + Hex(static_cast<unsigned>(at->second)) + "=" +
                      Hex(static_cast<unsigned>(code));
        }
    }
    if (!shared.empty()) {
        return Fail("8x" + std::to_string(set.height) + ": same glyph for" + shared);
    }
    return true;
}

void WriteSet(std::ofstream& out, const CharacterSet& set) {
    const std::string name = "Glyphs8x" + std::to_string(set.height);
    out << "\n// 8x" << set.height << ": glyphs from " << set.mainFont << " except\n";
    for (int code = 0; code < GlyphCount; ++code) {
        if (!set.borrowedAt[code].empty()) {
            out << "//   " << Hex(static_cast<unsigned>(code)) << " " << set.borrowedAt[code]
                << "\n";
        }
    }
    out << "constexpr std::array<uint8_t, " << GlyphCount * set.height << "> " << name << " = {\n";
    for (int code = 0; code < GlyphCount; ++code) {
        out << "   ";
        for (uint8_t row : set.glyphs[code]) {
            out << " " << Hex(row) << ",";
        }
        out << " // " << Hex(static_cast<unsigned>(code)) << "\n";
    }
    out << "};\n";
}

// Written under a temporary name and renamed, so a failed run never leaves a half-written source
// that the build would take as up to date.
bool WriteSource(const std::string& path, const std::vector<std::string>& inputs,
                 const std::array<CharacterSet, 3>& sets) {
    const std::string partPath = path + ".part";
    std::ofstream out(partPath, std::ios::trunc);
    if (!out) {
        return Fail(partPath + ": cannot write");
    }
    out << "// The video BIOS character sets in code page 437 order, written by rom_fonts_convert\n"
           "// from these console fonts:\n";
    for (const std::string& input : inputs) {
        out << "//   " << input << "\n";
    }
    out << "// Generated at build time; do not edit.\n\n"
           "#include \"platform/dos/rom_fonts.h\"\n\n"
           "#include <array>\n\n"
           "namespace {\n";
    for (const CharacterSet& set : sets) {
        WriteSet(out, set);
    }
    out << "\n} // namespace\n\n";
    for (const CharacterSet& set : sets) {
        const std::string h = std::to_string(set.height);
        out << "std::span<const uint8_t> RomFont8x" << h << "() { return Glyphs8x" << h << "; }\n";
    }
    out.close();
    if (!out) {
        return Fail(partPath + ": write error");
    }
    std::error_code error;
    std::filesystem::rename(partPath, path, error);
    return error ? Fail(path + ": " + error.message()) : true;
}

int Usage() {
    std::fprintf(stderr, "usage: rom_fonts_convert --out FILE --8x16 FONT... --8x14 FONT... "
                         "--8x8 FONT...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string outPath;
    std::map<int, std::vector<std::string>> paths; // cell height -> fonts, main one first
    std::vector<std::string> inputs;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--out") {
            outPath = argv[i + 1];
        } else if (option == "--8x8" || option == "--8x14" || option == "--8x16") {
            paths[std::stoi(option.substr(4))].push_back(argv[i + 1]);
            inputs.push_back(argv[i + 1]);
        } else {
            return Usage();
        }
    }
    if (argc % 2 == 0 || outPath.empty() || paths.size() != 3) {
        return Usage();
    }

    std::array<CharacterSet, 3> sets; // 8x16 first: the shorter sets borrow from it
    const std::array<int, 3> heights = {16, 14, 8};
    for (size_t s = 0; s < sets.size(); ++s) {
        sets[s].height = heights[s];
        std::vector<ConsoleFont> fonts(paths[heights[s]].size());
        for (size_t f = 0; f < fonts.size(); ++f) {
            if (!LoadFont(paths[heights[s]][f], fonts[f])) {
                return 1;
            }
            if (fonts[f].height != heights[s]) {
                Fail(fonts[f].path + ": " + std::to_string(fonts[f].height) + " rows, expected " +
                     std::to_string(heights[s]));
                return 1;
            }
        }
        if (!BuildSet(fonts, s == 0 ? nullptr : &sets[0], sets[s])) {
            return 1;
        }
    }
    return WriteSource(outPath, inputs, {sets[2], sets[1], sets[0]}) ? 0 : 1;
}
