#pragma once
// Playback from a terminal (`--video none`): the play list plays on the emulated machine with
// no window; one status line on the terminal shows where the song is, and keys typed there
// pause, move through the list and the song, switch voices and change the mixing rate.

// The foreground loop of terminal playback, after the program's start-up. With a terminal on
// standard input it reads keys and redraws the status line; without one it plays quietly. It
// returns at the end of the play list, on q or Esc and on a quit signal, with the terminal's
// modes put back.
void RunTerminalPlayer();
