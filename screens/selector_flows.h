#pragma once
// "Load MOD" (the button and F3) and "Load FLI": the file selector in the lower-left panel while
// the music plays on and the spectrum keeps moving, then the chosen module loaded and started,
// or the chosen animation played full-screen.

// The file selector with the module mask, then the load flow with the chosen file.
void LoadModuleFromSelector();

// The file selector with the animation mask, then the animation (or a message box saying why
// it cannot be shown).
void LoadAnimationFromSelector();
