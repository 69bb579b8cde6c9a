// The `--card` option: reading and writing the card's part of a machine configuration.

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/host/text_parsing.h"
#include "platform/machine/machine_control.h"

namespace {

// A name accepted in place of a DSP version, with the major and minor version it stands for.
struct CardAlias {
    std::string_view Name;
    uint8_t Major, Minor;
};

constexpr std::array<CardAlias, 4> CardAliases = {{
    {"sb", 1, 5},
    {"sb2", 2, 1},
    {"sbpro", 3, 2},
    {"sb16", 4, 5},
}};

// A whole number in the given base, at most `limit`.
bool ParseNumber(std::string_view text, int base, unsigned limit, unsigned& value) {
    int64_t number = 0;
    // A lowest value of 0 also refuses a leading '-'.
    if (!ParseWholeNumber(text, base, 0, limit, number)) {
        return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

// "M.mm" with major 1..4 and a minor of one or two digits.
bool ParseVersion(std::string_view text, uint8_t& major, uint8_t& minor) {
    const size_t dot = text.find('.');
    unsigned m = 0, n = 0;
    // The dot must sit at index 1 and the text must be 3 or 4 bytes, so "4.5" and "4.05" both give
    // major 4, minor 5, while "4.123" and "10.1" are refused.
    if (dot != 1 || text.size() < 3 || text.size() > 4 ||
        !ParseNumber(text.substr(0, 1), 10, 4, m) || m < 1 ||
        !ParseNumber(text.substr(2), 10, 99, n)) {
        return false;
    }
    major = static_cast<uint8_t>(m);
    minor = static_cast<uint8_t>(n);
    return true;
}

// One setting is a letter followed by its number; on failure, error holds the message.
bool ParseSetting(std::string_view setting, MachineConfig& card, std::string& error) {
    if (setting.empty()) {
        error = "empty setting in --card";
        return false;
    }
    const char letter = setting.front();
    const std::string_view value = setting.substr(1);
    unsigned number = 0;
    switch (letter) {
    case 'i':
        if (!ParseNumber(value, 10, 255, number)) {
            break;
        }
        card.CardIrq = static_cast<uint8_t>(number);
        return true;
    case 'd':
        if (!ParseNumber(value, 10, 255, number)) {
            break;
        }
        card.CardDma8 = static_cast<uint8_t>(number);
        return true;
    case 'h':
        // "-" and "none" both mean no 16-bit DMA channel.
        if (value == "-" || value == "none") {
            card.CardDma16 = NoDmaChannel;
            return true;
        }
        if (!ParseNumber(value, 10, 254, number)) {
            break;
        }
        card.CardDma16 = static_cast<uint8_t>(number);
        return true;
    default:
        error = "unknown --card setting \"" + std::string(setting) + "\" (use i, d or h)";
        return false;
    }
    // Reached through the breaks above when a letter's number does not parse or is out of range.
    error = "bad number in --card setting \"" + std::string(setting) + "\"";
    return false;
}

} // namespace

bool ParseCardOption(std::string_view text, MachineConfig& config, std::string& error) {
    // Lowered once so that aliases, "0x" and hex digits match in any case; messages still quote
    // the text as typed.
    const std::string option = AsciiLower(text);
    if (option == "none") {
        config.CardPresent = false;
        return true;
    }
    // Work happens on a copy, so config is left untouched by any failure; only port, IRQ and 8-bit
    // DMA are reset to defaults, and every other field is carried over.
    MachineConfig card = config;
    card.CardPresent = true;
    card.CardPort = 0x220;
    card.CardIrq = 5;
    card.CardDma8 = 1;

    // The head runs to the first '@' or ','; for "sb16@240,i7" the head is "sb16".
    const size_t headEnd = option.find_first_of("@,");
    const std::string_view head = std::string_view(option).substr(0, headEnd);
    // A head is known when it is a version or matches an alias; on a match, the alias's version
    // overwrites the parsed one.
    bool known = ParseVersion(head, card.DspMajor, card.DspMinor);
    for (const CardAlias& alias : CardAliases) {
        if (head == alias.Name) {
            card.DspMajor = alias.Major;
            card.DspMinor = alias.Minor;
            known = true;
        }
    }
    if (!known) {
        error = "unknown card \"" + std::string(head) +
                "\" (use none, sb, sb2, sbpro, sb16 or a "
                "DSP version such as 4.05)";
        return false;
    }
    // Set from the chosen major before the settings are read, so an "h" setting can still override
    // it.
    card.CardDma16 = card.DspMajor == 4 ? 5 : NoDmaChannel;

    std::string_view rest = headEnd == std::string::npos ? std::string_view()
                                                         : std::string_view(option).substr(headEnd);
    if (!rest.empty() && rest.front() == '@') {
        const size_t portEnd = rest.find(',');
        // For "@240,i7" the port is "240", and rest then becomes ",i7".
        std::string_view port =
            rest.substr(1, portEnd == std::string::npos ? rest.npos : portEnd - 1);
        if (port.starts_with("0x")) {
            port.remove_prefix(2);
        }
        unsigned value = 0;
        if (!ParseNumber(port, 16, 0xFFFF, value)) {
            error = "bad port in --card \"" + std::string(text) + "\"";
            return false;
        }
        card.CardPort = static_cast<uint16_t>(value);
        rest = portEnd == std::string::npos ? std::string_view() : rest.substr(portEnd);
    }
    // Each pass removes the leading comma; a trailing or doubled comma leaves an empty setting,
    // which ParseSetting refuses.
    while (!rest.empty()) {
        // rest starts with ','
        rest.remove_prefix(1);
        const size_t end = rest.find(',');
        if (!ParseSetting(rest.substr(0, end), card, error)) {
            return false;
        }
        rest = end == std::string::npos ? std::string_view() : rest.substr(end);
    }
    // Checked only after every setting is applied, so the combination is judged as a whole.
    if (!ValidateMachineConfig(card, error)) {
        return false;
    }
    config = card;
    return true;
}

std::string FormatCardOption(const MachineConfig& config) {
    if (!config.CardPresent) {
        return "none";
    }
    std::array<char, 48> text{};
    // Gives text that ParseCardOption reads back: version 4.05 at port 0x220 with IRQ 5, 8-bit DMA
    // 1 and 16-bit DMA 5 gives "4.05@220,i5,d1,h5", because %02u writes minor 5 as "05".
    std::snprintf(text.data(), text.size(), "%u.%02u@%X,i%u,d%u,h", config.DspMajor,
                  config.DspMinor, config.CardPort, config.CardIrq, config.CardDma8);
    std::string result = text.data();
    if (config.CardDma16 == NoDmaChannel) {
        return result + "-";
    }
    return result + std::to_string(config.CardDma16);
}
