#pragma once
// Finding the Sound Blaster at start-up, by experiment: its base port, the Pro mixer, its
// interrupt line, the DSP version and its 8-bit and 16-bit DMA channels, into SbConfig.

#include <cstdint>
#include <string_view>

enum class DetectionResult : uint8_t {
    NoCard,    // SbPresent false: nothing answered, or the card never interrupted
    CardFound, // SbPresent true, SbConfig filled in
    No8BitDma, // a card with the Pro mixer on which no 8-bit channel answered: the message is
               // on the text screen; the caller gives the resident mark back and ends the
               // program with exit code 0
};

constexpr std::string_view Dma8NotDetectedMessage =
    "ERROR: 8 Bit DMA not detected, please try again...";

// Halts (each returns after the next interrupt, at the latest after two ticks of the 18.2 Hz
// timer) that the interrupt-line probe waits for the card: about half a second, where the DSP
// interrupts within 100 us of the command.
constexpr int IrqProbeHalts = 8;
// Halts each DMA channel try waits for the transfer's interrupt.
constexpr int DmaProbeHalts = 4;

// Foreground, at start-up while the screen is in text mode and nothing plays. Fills SbConfig
// from its start values on; the speaker is left switched on.
DetectionResult DetectSoundBlaster();
