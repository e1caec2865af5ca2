#pragma once
// Where the game keeps its files. Each lookup goes: override (command line), environment
// variable, XDG base directory, then the XDG default under the home directory.
#include <filesystem>

namespace engine {

// Saved state, logs, analytics: override, else $VANTREL_DATA_DIR, else
// $XDG_DATA_HOME/vantrel, else ~/.local/share/vantrel.
std::filesystem::path DataDir();
// Settings: override, else $VANTREL_CONFIG_DIR, else $XDG_CONFIG_HOME/vantrel, else
// ~/.config/vantrel.
std::filesystem::path ConfigDir();

// An empty path clears the override.
void SetDataDirOverride(const std::filesystem::path& dir);
void SetConfigDirOverride(const std::filesystem::path& dir);

// DataDir() / "save.db".
std::filesystem::path DefaultStorePath();

}  // namespace engine
