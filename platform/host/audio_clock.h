#pragma once
// The monotonic clock by which the null and WAV sinks play, and an SDL sink while its device
// takes no sound: written frames count as played at the sink's rate. For the sinks' own files,
// and ClockSinkDryNs for the state line.

#include <cstdint>

#include "platform/host/audio_sink.h"

int64_t MonotonicNs();

// From now on the sink plays by the clock, with `queued` frames written and not played yet, so
// that a sink moving over from a device keeps the pace the device had.
void StartClock(AudioSink& sink, uint64_t queued);

// Frames written and not played yet by the clock.
uint64_t QueuedByClock(AudioSink& sink);

// How long, since the start, a sink playing by the clock has had nothing left to play: time the
// writer fell behind by and that is lost, as on a device that ran dry. Any thread.
uint64_t ClockSinkDryNs();
