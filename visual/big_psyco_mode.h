#pragma once
// Big Psyco mode: the main screen gives way to the full-screen picture whose colours pulse with
// the music band by band; the Z key, the "Big Psyco" button and any click while it shows switch
// it on and off.

#include <cstdint>

// Below this, the picture is not shown (the program keeps room for its other work).
constexpr uint32_t BigPsycoMemoryNeeded = 32000;

// On: with too little memory the mode stays off and a message box says so. Otherwise the main
// screen fades out, the pointer hides, the buttons are disabled and the picture
// shows with a black palette that the Big Psyco frames light. Off: the main screen is rebuilt
// and faded in, with the buttons and the pointer back. A picture that cannot be read leaves
// the mode off.
void ToggleBigPsyco();
