/*
 * Turns a log of port accesses into one short text line per write, named by the hardware group the
 * port belongs to. It also counts reads of a port and collects the bytes written to one port.
 * Describe relies on GroupOf, so both must agree on the port ranges.
 */
#include "support/port_trace.h"

#include <algorithm>
#include <cstdio>

namespace {

// Upper-case hex, padded with zeros to `digits`; Describe asks for 2 or 4 digits, which fit the
// buffer.
std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string Describe(const PortAccess& a, uint16_t base) {
    const std::string value = Hex(a.Value, 2);
    switch (GroupOf(a.Port, base)) {
    case PortGroup::Card:
        // Offsets from the card base: 4 and 5 are mixer address and data, 6 is the DSP reset and C
        // is the DSP write port. For example, a card at 0x220 written at 0x22C gives "DSP xx".
        switch (a.Port - base) {
        case 0x4:
            return "MIXSEL " + value;
        case 0x5:
            return "MIX " + value;
        case 0x6:
            return "RESET " + value;
        case 0xC:
            return "DSP " + value;
        default:
            return "CARD " + Hex(a.Port, 4) + " " + value;
        }
    case PortGroup::Dma:
        return "DMA " + Hex(a.Port, 2) + " " + value;
    case PortGroup::Pic:
        return "PIC " + Hex(a.Port, 2) + " " + value;
    case PortGroup::Timer:
        // Port 0x61 belongs to the timer group but gets its own name.
        return a.Port == 0x61 ? "PORTB " + value : "PIT " + Hex(a.Port, 2) + " " + value;
    case PortGroup::Lpt:
        return "LPT " + Hex(a.Port, 4) + " " + value;
    case PortGroup::Fm:
        return "FM " + Hex(a.Port, 4) + " " + value;
    case PortGroup::Other:
        break;
    }
    return "OUT " + Hex(a.Port, 4) + " " + value;
}

} // namespace

PortGroup GroupOf(uint16_t port, uint16_t base) {
    // The card range is tested first, so a card base placed over another group's ports is still
    // reported as the card.
    if (port >= base && port <= base + 0xF) {
        return PortGroup::Card;
    }
    // The two DMA controllers' ranges, plus the page registers at 0x80..0x8F.
    if (port <= 0x0F || (port >= 0x80 && port <= 0x8F) || (port >= 0xC0 && port <= 0xDF)) {
        return PortGroup::Dma;
    }
    if (port == 0x20 || port == 0x21 || port == 0xA0 || port == 0xA1) {
        return PortGroup::Pic;
    }
    if ((port >= 0x40 && port <= 0x43) || port == 0x61) {
        return PortGroup::Timer;
    }
    if (port == 0x388 || port == 0x389) {
        return PortGroup::Fm;
    }
    if ((port >= 0x278 && port <= 0x27A) || (port >= 0x378 && port <= 0x37A) ||
        (port >= 0x3BC && port <= 0x3BE)) {
        return PortGroup::Lpt;
    }
    return PortGroup::Other;
}

std::vector<std::string> DescribeWrites(const std::vector<PortAccess>& log, uint16_t base,
                                        std::initializer_list<PortGroup> groups) {
    std::vector<std::string> lines;
    for (const PortAccess& a : log) {
        // Reads are never described, only writes of the listed groups.
        if (a.Write &&
            std::find(groups.begin(), groups.end(), GroupOf(a.Port, base)) != groups.end()) {
            lines.push_back(Describe(a, base));
        }
    }
    return lines;
}

int CountReads(const std::vector<PortAccess>& log, uint16_t port) {
    return int(std::count_if(log.begin(), log.end(),
                             [port](const PortAccess& a) { return !a.Write && a.Port == port; }));
}

std::vector<uint8_t> WritesTo(const std::vector<PortAccess>& log, uint16_t port) {
    std::vector<uint8_t> bytes;
    for (const PortAccess& a : log) {
        if (a.Write && a.Port == port) {
            bytes.push_back(a.Value);
        }
    }
    return bytes;
}
