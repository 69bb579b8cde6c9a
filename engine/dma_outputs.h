#pragma once
// The five Sound Blaster outputs fed by DMA: the device starts, the seven interrupt handlers
// (devices 1 and 2 have one for the 16-bit DSP generation and one without), the programming
// of the 8-bit and 16-bit DMA channels and the stop.

#include "engine/player_state.h"
#include "platform/machine/machine.h"

// Vector IrqCode + 8 as it was before playing. Written by SaveVectors in the foreground while
// no Sound Blaster device plays.
extern InterruptHandler SavedCardVector;

// Foreground, CPU held: the device's handler on the card's vector, the line unmasked, the
// start commands and the DMA channel armed for both output halves. Without a card (IrqCode 0)
// nothing is started.
void StartDmaDevice(PlayDevice device);

// Foreground, waits without the CPU: the stop handshake with the running handler, the line
// masked, the card's vector put back and, when restoreMixer, the mixer's output control. If the
// handler does not answer, the DMA channels are masked and the DSP reset here instead. Without
// a card there is nothing to stop.
void StopDmaDevice(bool restoreMixer);
