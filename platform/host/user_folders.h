#pragma once
// The user's folders for settings and data, as the freedesktop.org base directory convention
// names them. A variable that is unset, empty or not an absolute path counts as unset.

#include <string>
#include <vector>

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is known.
std::string UserConfigFolder();

// The data folders in the order they are searched: $XDG_DATA_HOME (else $HOME/.local/share, when
// HOME is known), then each absolute entry of $XDG_DATA_DIRS (else /usr/local/share and
// /usr/share). No entry ends in '/'.
std::vector<std::string> UserDataFolders();
