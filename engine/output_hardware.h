#pragma once
// The hardware actions of starting, stopping and serving the sound outputs, as one table of
// routines. The engine decides when and in which order they run; the table says how, so the
// emulated PC sound hardware fills it in, and a machine without sound hardware (the offline
// renderer, the tests) keeps the default, which does nothing.
//
// Context: routines marked "foreground" are called by the main thread. Unless a routine says
// it waits, the engine calls it while it holds the emulated CPU (HoldCpu). The waiting
// routines are called without the CPU held, and take it themselves around their port work.
// Routines marked "handler" run inside the sound interrupt, where the machine holds the CPU.

#include <cstdint>

#include "engine/player_state.h"

struct OutputHardware {
    // Foreground: take and give back the emulated CPU (interrupts disabled on the PC) around
    // changes of several values that the handlers read. Never nested.
    void (*HoldCpu)();
    void (*ReleaseCpu)();

    // Foreground, waits: stops a running Sound Blaster device: the stop handshake with its
    // handler (StopRequest/StopAck, bounded), its interrupt line masked, the saved card vector
    // put back, and the mixer's output control restored when restoreMixer.
    void (*StopDmaDevice)(bool restoreMixer);
    // Foreground, waits: returns when BlockParity has changed (the next block end has passed),
    // or when no block end came within the bound.
    void (*WaitForBlockEnd)();
    // Foreground: timer channel 0 back to divisor 0 (18.2 Hz) and the saved timer vector put
    // back.
    void (*StopTimerDevice)();
    // Foreground: the PC speaker off, timer channel 2 back to its usual mode.
    void (*SpeakerOff)();
    // Foreground: the FM chip silenced.
    void (*SilenceFm)();
    // Foreground: the system clock set again from the real-time clock.
    void (*ResyncClock)();
    // Foreground: takes the timer's and the card's interrupt vectors as they are now.
    void (*SaveVectors)();
    // Foreground: resets the DSP (the card's reset handshake).
    void (*ResetDsp)();
    // Foreground: the device's own start: handler installed, line unmasked, DSP commands and
    // DMA, speaker or FM set-up. The engine has already set DmaDriven, StopRequest,
    // StereoOutput, WideOutput and the rate, and gives timer channel 0 its divisor afterwards.
    void (*StartDevice)(PlayDevice device);
    // Foreground or handler: timer channel 0 to a divisor (0 = 65536).
    void (*SetTimerDivisor)(uint16_t divisor);

    // Handler: end-of-interrupt to the interrupt controllers.
    void (*EndOfInterrupt)();
    // Handler: lets further interrupts in while the block end mixes.
    void (*EnableInterrupts)();
    // Handler, timer-driven devices: called once per block end; keeps the saved timer handler
    // running at its standard rate.
    void (*ChainTimer)();
    // Handler: the block end has mixed its block, with interrupts let in. On a PC the hardware
    // runs on while the CPU mixes, and interrupts that come due meanwhile are served inside the
    // block end at once; the emulated machine serves those of a block end that took longer in
    // real time than a block lasts here, so a host too slow for the rate takes the overrun path.
    void (*BlockMixed)();
};

// Installs a table; entries left null do nothing. The default table does nothing at all.
void SetOutputHardware(const OutputHardware& hardware);
// Back to the default table.
void ResetOutputHardware();
// The table in use; every entry is callable.
const OutputHardware& Hardware();
