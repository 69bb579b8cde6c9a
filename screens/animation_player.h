#pragma once
// "Load FLI": an FLI or FLC animation shown full-screen in the 320 x 200 256-colour mode, over
// and over at the file's own speed, while the music plays on, until a key or a mouse click;
// then the main screen comes back.

#include <string_view>

#include "screens/animation_file.h"

// Reads and checks the whole file first. When it cannot be shown, returns why (the caller shows
// AnimationResultText(result) in a MessageBox) with the screen untouched. Otherwise hides the
// pointer, fades the main screen out, plays the animation until a key (consumed), a mouse
// release or a request to end the program (left standing for the main loop), rebuilds and fades
// in the main screen, shows the pointer again and returns Ok; no mouse event stays pending.
AnimationResult PlayAnimation(std::string_view path);
