#pragma once
// The two 8237 DMA controllers of an AT: the first (ports 0x00..0x0F) moves bytes on channels
// 0..3, the second (ports 0xC0..0xDE, even) words on channels 4..7; the page registers at
// 0x80..0x8F give the address bits above the controller's.

#include <cstdint>

namespace machine::dma {

void PowerOn();

bool Claims(uint16_t port);
void Write(uint16_t port, uint8_t value);
uint8_t Read(uint16_t port);

// One transfer a device requests on a channel (0..7): a byte on 0..3, a word on 4..7. False
// while the channel is masked, so the device keeps waiting for it. A channel programmed for the
// other direction, or to verify, moves nothing: the device reads 0xFF (0xFFFF), memory keeps its
// bytes, but the address and count move on.
bool TransferToDevice(uint8_t channel, uint16_t& value);
// Whether a transfer on the channel would run now.
bool Ready(uint8_t channel);
bool TransferFromDevice(uint8_t channel, uint16_t value);

} // namespace machine::dma
