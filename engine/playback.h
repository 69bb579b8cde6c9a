#pragma once
// Starting and stopping playback. All of these run in the foreground; the hardware work goes
// through the installed OutputHardware table.

// Once at start-up: all voices audible, the sound block placed, nothing playing, block length
// 32 until the first rate is set.
void InitEngine();

// Plays the loaded module from order position 0: the song state and the voices reset, the
// sound block silent, output started on the selected device. Row 0 is read at the sixth block
// end; the first block played is silence.
void StartSong();

// Starts output again where the song was paused, without touching the song state.
void ResumePlayback();

// Starts the selected device, stopping the one that runs (also used to switch devices while
// playing): silence, the rate for the device, the device's own start.
void StartOutput();

// Stops output and gives the hardware back. Callers check Playing first.
void StopPlayback();
