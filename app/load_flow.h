#pragma once
// The one way a module is loaded and started: from the play list, and from "Load MOD".

#include <string>

// Stops what plays, releases the old module, loads the file, applies the user's policy for
// defective modules, times the song and starts it, and shows it on the main screen. When the
// file is refused, Program.LoadFailed is set and no module is left loaded.
void LoadAndStart(const std::string& path);

// Whether a module that loaded with an error is kept: never when the file could not be opened;
// otherwise by the user's policy, asking with a ConfirmBox under the "Ask" policy (never asked,
// and refused, over the full-screen picture).
bool ConfirmDefectiveLoad();
