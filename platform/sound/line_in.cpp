#include "platform/sound/line_in.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/sdl_capture.h"
#include "platform/machine/machine_control.h"
#include "platform/sound/wav_sound.h"

namespace {

constexpr uint8_t Silence = 0x80;
constexpr uint64_t NsPerSecond = 1'000'000'000;

LineInKind Kind = LineInKind::None;
WavSound Wav;
// Emulated time of the stream's frame 0; set by the first sample read.
bool Started = false;
uint64_t StartNs = 0;

std::shared_ptr<SdlCaptureDevice> Capture;
bool CaptureTried = false;

// The stream's frame at emulated time `ns`, to the nearest.
uint64_t FrameAt(uint64_t ns, uint32_t rate) {
    const unsigned __int128 scaled = static_cast<unsigned __int128>(ns - StartNs) * rate;
    return static_cast<uint64_t>((scaled + NsPerSecond / 2) / NsPerSecond);
}

uint8_t WavSample(uint64_t ns, uint8_t channel) {
    if (Wav.Frames() == 0) {
        return Silence;
    }
    if (!Started) {
        Started = true;
        StartNs = ns;
    }
    const uint64_t frame = FrameAt(ns, Wav.Rate) % Wav.Frames();
    return Wav.Samples[static_cast<size_t>(frame) * Wav.Channels + (channel % Wav.Channels)];
}

uint8_t CaptureSample(uint64_t ns, uint8_t channel) {
    // Quirk: the device is opened the first time the converter samples, not at start-up, so the
    // host's microphone is only taken while the program records.
    if (!CaptureTried) {
        CaptureTried = true;
        std::string reason;
        Capture = OpenSdlCapture(reason);
        if (Capture == nullptr) {
            std::fprintf(stderr, "corvantinelle: no sound input (%s); line-in is silent\n",
                         reason.c_str());
        }
    }
    if (Capture == nullptr) {
        return Silence;
    }
    const uint64_t written = CapturedFrames(*Capture);
    if (written <= CaptureDelayFrames) {
        return Silence; // not enough captured yet
    }
    // Emulated time and the capture device's clock drift apart: when the position leaves the
    // frames the ring safely holds, it starts again CaptureDelayFrames behind the newest.
    const uint64_t wanted = written - CaptureDelayFrames;
    uint64_t frame = Started && ns >= StartNs ? FrameAt(ns, CaptureRate) : 0;
    if (!Started || ns < StartNs || frame >= written || frame + CaptureRingFrames / 2 < written) {
        Started = true;
        StartNs = ns - std::min<uint64_t>(ns, wanted * NsPerSecond / CaptureRate);
        frame = wanted;
    }
    return CapturedSample(*Capture, frame, channel);
}

uint8_t LineInSample(uint64_t ns, uint8_t channel) {
    return Kind == LineInKind::Wav ? WavSample(ns, channel) : CaptureSample(ns, channel);
}

} // namespace

bool ParseLineInOption(std::string_view text, LineInOption& option, std::string& error) {
    constexpr std::string_view WavPrefix = "wav:";
    if (text == "capture") {
        option = LineInOption{LineInKind::Capture, {}};
    } else if (text == "none") {
        option = LineInOption{LineInKind::None, {}};
    } else if (text.starts_with(WavPrefix) && text.size() > WavPrefix.size()) {
        option = LineInOption{LineInKind::Wav, std::string(text.substr(WavPrefix.size()))};
    } else {
        error = "unknown line-in \"" + std::string(text) + "\" (use capture, none or wav:FILE)";
        return false;
    }
    return true;
}

bool ConnectLineIn(const LineInOption& option, std::string& error) {
    DisconnectLineIn();
    if (option.Kind == LineInKind::Wav && !ReadWavSound(option.WavPath, Wav, error)) {
        return false;
    }
    Kind = option.Kind;
    SetDspInputSource(Kind == LineInKind::None ? nullptr : LineInSample);
    return true;
}

void DisconnectLineIn() {
    SetDspInputSource(nullptr);
    Kind = LineInKind::None;
    Wav = WavSound{};
    Started = false;
    StartNs = 0;
    if (Capture != nullptr) {
        CloseSdlCapture(*Capture);
    }
    Capture.reset();
    CaptureTried = false;
}
