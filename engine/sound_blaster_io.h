#pragma once
// The Sound Blaster's DSP, mixer and interrupt-line operations that the outputs, the card
// detection and the input capture share, on the ports of SbConfig.
//
// Quirk: every wait here is bounded, so a DSP that stops answering makes these routines give up
// and report it instead of hanging the program.

#include <cstdint>

// Polls of a DSP status bit before a read or a write gives up. Each poll is one port access
// (about 1 us on the ISA bus); a working DSP answers within a few dozen.
constexpr int DspPollLimit = 1000;
// Bytes the reset handshake reads while it waits for the ready byte.
constexpr int DspResetReads = 100;
constexpr uint8_t DspReadyByte = 0xAA;
// How long RequestDmaStop waits for the handler's acknowledgement: the handler needs one block,
// a fiftieth of a second; a card that has not interrupted in a quarter of a second never will.
constexpr uint32_t DmaStopWaitMicroseconds = 250'000;

// Waits until the DSP takes a byte (write-status bit 7 clear), then writes it. False, and
// nothing written, when the DSP stayed busy for DspPollLimit polls.
bool DspWrite(uint8_t value);
// Waits until the DSP has a byte (read-status bit 7 set), then reads it. False, and value
// unchanged, when none came within DspPollLimit polls.
bool DspRead(uint8_t& value);
// The reset handshake: the DSP stops whatever it does and answers the ready byte. False when
// the ready byte did not come.
bool DspReset();

// The card's interrupt line at the interrupt controller(s), by SbConfig.IrqCode; foreground
// or handler. Line 10 is unmasked together with the cascade input of the first controller.
void IrqUnmask();
void IrqMask();

// Foreground, waits without holding the CPU: asks the running Sound Blaster handler to stop
// at its next interrupt and waits for its acknowledgement. False when none came within
// DmaStopWaitMicroseconds; the caller then silences the card itself.
bool RequestDmaStop();

// One register of the Pro mixer: its number to the address port, then the value from or to the
// data port.
uint8_t ReadMixerRegister(uint8_t reg);
void WriteMixerRegister(uint8_t reg, uint8_t value);

// The SB Pro mixer's output control (register 0x0E): stereo on with the output filter as
// OutFilter asks, the value it had kept in SavedOutputControl; put back; filter switched.
void MixerSetStereo();
void MixerRestore();
void MixerToggleFilter();

// The byte DMA channel of the card (Dma8Channel on the first controller) set up for a transfer
// of `bytes` at a linear address in `mode` (the mode register's bits above the channel number),
// then unmasked.
void ProgramDma8(uint32_t address, uint16_t bytes, uint8_t mode);

// End-of-interrupt for the sound interrupt: to the second controller first when the card
// sits on line 10, then to the first.
void SendEndOfInterrupt();
