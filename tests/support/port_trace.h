#pragma once
// Port access records (platform/machine/port_log.h) rendered as short text, so a test can state the
// command sequence it expects: "DSP 14" (a byte to the DSP's write port), "RESET 01",
// "MIXSEL 0E" and "MIX 22" (mixer address and data), "DMA 0A 05" (a DMA controller or page
// register port and the byte), "PIC 21 DF", "PIT 43 36", "PORTB 03", "LPT 0378 80", "FM 0388 40".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine/port_log.h"

enum class PortGroup : uint8_t { Card, Dma, Pic, Timer, Lpt, Fm, Other };

// Which group a port belongs to, for a card at `base`.
PortGroup GroupOf(uint16_t port, uint16_t base);

// The writes of the chosen groups, in order.
std::vector<std::string> DescribeWrites(const std::vector<PortAccess>& log, uint16_t base,
                                        std::initializer_list<PortGroup> groups);

// Reads of one port.
int CountReads(const std::vector<PortAccess>& log, uint16_t port);
// The bytes written to one port, in order.
std::vector<uint8_t> WritesTo(const std::vector<PortAccess>& log, uint16_t port);
