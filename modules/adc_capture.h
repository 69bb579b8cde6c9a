#pragma once
// ADC mode: the Sound Blaster records its input at 11000 samples a second, a fiftieth of a
// second at a time, and the display shows what it records instead of a module. The card's
// interrupt at the end of every block marks the block ready and starts the next one into the
// same place, so the newest block is always at the start of the input buffer.

#include <array>
#include <atomic>
#include <cstdint>

constexpr uint16_t AdcInputRate = 11000;
constexpr uint16_t AdcBlockFrames = AdcInputRate / 50;
constexpr int AdcInputBufferBytes = 900;
// Where the input buffer lies in the emulated machine's memory, for the DMA controller: inside
// one 64 KiB page, away from the sound block.
constexpr uint32_t AdcInputBufferAddress = 0x50000;
// How long StopCapture waits for the card to finish its block: a card that has not interrupted
// in a quarter of a second never will.
constexpr uint32_t AdcStopWaitMicroseconds = 250'000;

struct AdcCaptureState {
    // Capture runs. Written by the foreground.
    std::atomic<bool> Running{false};
    // Two bytes a frame (left, right): cards with the Pro mixer or a 16-bit DSP.
    bool AdcStereo = false;
    // Set by the interrupt at every finished block, cleared by the frame that shows it.
    std::atomic<uint8_t> AdcBlockReady{0};
    std::atomic<uint8_t> StopRequest{0};
    std::atomic<uint8_t> StopAck{0};
    // Unsigned 8-bit samples, 0x80 being silence; written by the card's DMA.
    std::array<uint8_t, AdcInputBufferBytes> AdcInputBuffer{};
};

extern AdcCaptureState AdcCapture;

// The DSP's input rate commands for the card found: the rate itself on a 16-bit DSP, else a
// time constant (the high byte of the high-speed form with the Pro mixer).
void SetInputRate(uint16_t rate);

// Starts recording on the card found at start-up (only when a Sound Blaster answered).
void StartCapture();
// Asks the interrupt to start no further block, waits for the current one (bounded), and
// gives the card and its interrupt line back.
void StopCapture();
