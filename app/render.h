#pragma once
// `--render`: plays a module through the engine as fast as the machine allows and writes what
// the selected device would play into a WAV file, without a window or sound hardware.

#include <ostream>
#include <string_view>

#include "app/options.h"

// Renders the one file of `options.FileSpecs` into `options.RenderPath` on `options.Device` at the
// rate the device makes of `options.MixRate`, until the song ends or `options.MaxSeconds` of sound
// are written (a one-line note on `out` then says where the song was cut). The file starts with the
// silent block every device plays first and holds each block the engine mixes after it, left
// channel first in stereo, at the device's actual rate, or with `options.OutRate` resampled to
// that rate as 16-bit samples. With `showProgress` a line on `errors`
// counts the song's time while a render takes longer than a second.
//
// Returns the exit status: 0 when the file was written; 1 when the module did not load
// completely (the loader's message on `errors`, no file written) or the file could not be
// written (a message, and no file left behind); 128 + the signal's number when SIGINT or SIGTERM
// stopped it ("render stopped" on `errors`). The file is written beside its path and renamed
// over it once complete, so a render that fails or is stopped leaves what the path held before.
// Uses the engine's global state: the module, the player and the default hardware table, which it
// installs.
//
// When the render path is a folder (it ends in '/' or names one), every module of the play list
// the file specifications make is rendered into the folder as <name>.wav, each announced on
// `out`; the status is 1 when any specification found nothing or any module failed, which
// is reported and skipped.
int RenderSong(const ProgramOptions& options, bool showProgress, std::ostream& out,
               std::ostream& errors);

// What a render stopped by a signal says; and how long a stop may take before the program ends
// from outside the render, which may be blocked writing to a pipe nobody reads any more.
constexpr std::string_view RenderStoppedMessage = "corvantinelle: render stopped\n";
constexpr int RenderStopGraceMs = 3000;

// The render path that writes the WAV stream to standard output.
constexpr std::string_view StandardOutputPath = "-";

// Whether a render path names a folder to render a play list into.
bool RendersToFolder(std::string_view renderPath);
