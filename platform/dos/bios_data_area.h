#pragma once
// Words of the BIOS data area (segment 0x40) of the emulated machine.

#include <cstdint>

// The base port of printer port n (0..2: LPT1..LPT3), the word at 0040:0008 + 2n; 0 when the
// machine has no such port.
uint16_t BiosPrinterPort(int n);
