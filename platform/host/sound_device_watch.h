#pragma once
// The SDL sink's device over time: it may stop taking sound while the program plays (unplugged,
// its sound server restarted, the host busy elsewhere), and a device may answer again later.
// For platform/host/audio_sink.cpp; on the thread that uses the sink.

#include <string>

#include "platform/host/audio_sink.h"

// Opens the default device at the sink's rate and starts watching it. False, with SDL's
// reason, when no device can be opened.
bool ConnectSoundDevice(AudioSink& sink, std::string& reason);

// Looks at the device before the sink is asked how much it holds: moves the sink to the clock
// when the device has stopped taking sound, back when it takes sound again, and after a loss
// looks for a device every ReopenSoundDeviceMs. Each move is one line on standard error.
void FollowSoundDevice(AudioSink& sink);
