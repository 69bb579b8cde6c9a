#pragma once
// The BIOS's part of the emulated machine: the data area words the program reads and the
// default handlers of the hardware interrupt vectors.

#include <cstdint>

namespace machine::bios {

// Data area from the configuration and the clock; default handlers on the vectors.
void PowerOn();
// Whether BiosTickCount reads the emulated count (a configured machine) or the host's clock.
void UseEmulatedTicks(bool emulated);

// Vector 8: counts the tick count (with its midnight wrap) and sends the end-of-interrupt.
void TimerInterrupt();
// Vector 0x71: ISA line 2 arrives on input 9; ends that interrupt at the second controller and
// calls vector 0x0A, as the AT BIOS does for programs written for line 2.
void RedirectLine9();
// Every other hardware vector, and a null vector: ends the interrupt and does nothing else.
void UnexpectedInterrupt();

} // namespace machine::bios
