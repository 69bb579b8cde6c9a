#pragma once
// The demo song: its patterns, its order list and its samples.

#include <string>

#include "tools/mod_writer/mod_writer.h"

// Composes the whole song into `song`; false, with the first mistake of the score in `error`,
// when a pattern could not be written as notated.
bool ComposeDemoSong(ModSong& song, std::string& error);
