#pragma once
// The engine playing on the emulated PC's sound hardware, stepped by hand: the machine powered
// on with a chosen card, the card found by the program's own detection, the engine started
// with a song whose output differs from block to block and between the two sides.

#include <cstdint>

#include "modules/card_detection.h"
#include "support/machine_fixture.h"

// A card at 0x220 on line 5 with DMA channels 1 and 5 (DSP 4.05) and the same generation
// variations the tests need.
MachineConfig Sb16Card();
MachineConfig SbProCard(); // DSP 3.02, line 5, DMA 1
MachineConfig Sb2Card();   // DSP 2.01, line 5, DMA 1
MachineConfig NoCard();

class PcSoundTest : public machine_test::MachineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Powers the machine on with config, runs the detection (which must give `expected`),
    // loads the song and installs the PC hardware.
    void PowerOn(const MachineConfig& config,
                 DetectionResult expected = DetectionResult::CardFound);

    // Runs the machine until `blocks` more block ends have mixed, at most `limitMs` of
    // emulated time; false when the limit was reached first.
    static bool RunBlocks(int blocks, int limitMs = 2000);
    // Runs the machine for a span of emulated time in 1 ms steps.
    static void RunMilliseconds(int ms);
    // Hands the machine to the machine thread with the null sound sink, so that it runs in
    // real time as in the program; TearDown stops the thread.
    static bool StartMachineThreadSilently();

    // The vector of the card's interrupt line.
    static uint8_t CardVector();
};
