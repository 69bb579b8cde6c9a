#pragma once
// The host's default sound input through SDL2, for the card's line-in (line_in.cpp only):
// unsigned 8-bit stereo frames at CaptureRate, kept in a ring that SDL's capture callback
// fills and the machine reads at any recent position.

#include <cstdint>
#include <memory>
#include <string>

constexpr uint32_t CaptureRate = 44100;
// Frames the ring keeps (about 370 ms).
constexpr uint32_t CaptureRingFrames = 16384;

struct SdlCaptureDevice;

// Opens and starts the default capture device. Null, with SDL's reason, when there is none.
std::shared_ptr<SdlCaptureDevice> OpenSdlCapture(std::string& reason);

// Frames captured since the device was opened.
uint64_t CapturedFrames(const SdlCaptureDevice& device);
// Sample `channel` (0 left, 1 right) of captured frame `frame`, which must be one of the last
// CaptureRingFrames / 2 captured (older ones are being overwritten).
uint8_t CapturedSample(const SdlCaptureDevice& device, uint64_t frame, uint8_t channel);

// Stops and closes the device; the callback does not run after this returns.
void CloseSdlCapture(SdlCaptureDevice& device);
