#pragma once
// Where the machine's sound goes on the host (`--audio`):
//   sdl        the host's sound device through SDL2 (the default)
//   null       nowhere; the sound is consumed at its rate by the monotonic clock
//   wav:FILE   recorded into a 16-bit stereo WAV file, consumed like null
// Without a usable sound device the SDL sink says so once on standard error and becomes a
// null sink, so the program plays on (silently) on machines without sound, such as CI.
// A device that stops taking sound while the program plays (unplugged, its sound server
// restarted) is left with one line on standard error: the sink plays on silently by the clock,
// tries the default device again every ReopenSoundDeviceMs and says so when sound is back. A
// recording whose disk fills stops with one line, its file kept valid, and the sink plays on as
// null does.
//
// The sink paces the machine thread: QueuedAudioFrames is how much written sound has not been
// played yet, and the thread keeps it near a target. Threads: one thread at a time calls these
// functions for a sink (the SDL device's callback is the sink's own business).

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/wav_file.h"

enum class AudioSinkKind : uint8_t { Sdl, Null, Wav };

struct AudioOption {
    AudioSinkKind Kind = AudioSinkKind::Sdl;
    std::string WavPath; // for Wav
};

// Reads an `--audio` value; on failure error holds a one-line reason and option is unchanged.
bool ParseAudioOption(std::string_view text, AudioOption& option, std::string& error);

// Frames per second the sinks ask for and, for null and WAV, play at.
constexpr uint32_t HostAudioRate = 48000;

// How often a lost sound device is looked for again.
constexpr uint32_t ReopenSoundDeviceMs = 2000;

struct SdlAudioDevice; // sdl_audio_sink.cpp

struct AudioSink {
    AudioSinkKind Kind = AudioSinkKind::Null;
    uint32_t Rate = HostAudioRate;
    bool Open = false;
    // Null and WAV, and SDL when its device has stopped taking sound: frames written, and
    // the monotonic time at which the first of them counts as played.
    uint64_t Written = 0;
    int64_t ClockStartNs = 0;
    WavFile Wav;
    std::string WavPath;
    // SDL: the device, none after it was lost; whether sound goes to it (not while it has
    // stopped taking sound); its callback count when last seen and when that last changed; and
    // when to look for a device again after a loss.
    std::shared_ptr<SdlAudioDevice> Sdl;
    bool OnDevice = false;
    uint64_t SeenCallbacks = 0;
    int64_t CallbacksChangedNs = 0;
    int64_t ReopenAtNs = 0;
};

// Faults that tests act out, set from any thread; all off in normal runs, where they cost a
// relaxed load per sink call.
struct AudioSinkFaults {
    // The SDL device counts as gone, as when unplugged, and none can be opened while it is set.
    std::atomic<bool> SoundDeviceGone{false};
    // The bytes a WAV file opened from now on may grow to before writing fails with ENOSPC.
    std::atomic<uint64_t> WavSizeLimit{UINT64_MAX};
};
extern AudioSinkFaults AudioFaultsForTests;

// Opens the sink an option names. False only for a WAV file that cannot be created (error says
// why); a missing sound device gives a null sink instead.
bool OpenAudioSink(AudioSink& sink, const AudioOption& option, std::string& error);

// The thread that wrote to the sink ends: what the sound library kept for that thread (it may
// have opened the device again there) is let go. Call on that thread, last.
void LeaveAudioSinkThread();

// Written frames the sink has not played yet.
uint64_t QueuedAudioFrames(AudioSink& sink);

// Interleaved stereo frames, -1..1 (louder is clipped).
void WriteAudioSink(AudioSink& sink, std::span<const float> frames);

// Stops the sink: closes the sound device, or completes the WAV file. False when the WAV file
// could not be written completely (error says so).
bool CloseAudioSink(AudioSink& sink, std::string& error);

// One sample as the 16-bit host formats hold it.
int16_t AudioSampleToPcm(float sample);
