#pragma once
// The card's line-in socket: what the DSP's converter samples when the program records
// (`--line-in`):
//   capture    the host's default sound input through SDL2 (the default), opened the first
//              time the converter samples; without one the input is silent, with one message
//              on standard error.
//   wav:FILE   a PCM WAV file, played in a loop from the first moment the converter samples
//              it: a recording to show in the analyser, and a known signal for tests
//   none       silence (0x80)
//
// Threads: Connect and Disconnect on the main thread while no machine thread runs; the
// samples are read under the machine's CPU lock.

#include <cstdint>
#include <string>
#include <string_view>

enum class LineInKind : uint8_t { Capture, Wav, None };

struct LineInOption {
    LineInKind Kind = LineInKind::Capture;
    std::string WavPath; // for Wav
};

// Reads a `--line-in` value; on failure error holds a one-line reason and option is unchanged.
bool ParseLineInOption(std::string_view text, LineInOption& option, std::string& error);

// Plugs the source into the machine's DSP (SetDspInputSource). A WAV file is read whole here:
// false, with a one-line reason and nothing plugged in, when it cannot be read or is not one.
bool ConnectLineIn(const LineInOption& option, std::string& error);

// Unplugs the source and closes the capture device if it was opened.
void DisconnectLineIn();

// How far the capture position stays behind the newest captured frame: the machine runs a
// little ahead of real time, and SDL delivers captured sound in blocks.
constexpr uint32_t CaptureDelayFrames = 4410; // 100 ms
