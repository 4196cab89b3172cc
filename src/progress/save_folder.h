#pragma once
// Where the player's files live: the preference store (profile, settings) and the file-backed
// key-value store of the channel bridge. Chosen by --save-dir, else $XDG_DATA_HOME/chipfall,
// else ~/.local/share/chipfall.

#include <filesystem>
#include <string>
#include <vector>

namespace cf {

class World;

constexpr const char* kPrefsFileName = "prefs.json";

// The folder for `saveDir` (the --save-dir option; empty when not given). Throws GameError when
// no folder can be found (no --save-dir, no XDG_DATA_HOME and no HOME).
std::filesystem::path ResolveSaveFolder(const std::string& saveDir = "");

// Reads the preference store of `folder` and makes it the world's store, and `folder` the
// world's save folder. A file that could not be read is reported in the world's log (and the
// last good copy used); the messages are also returned. Nothing is written until the first save.
// With `lookOnly`, a damaged file stays where it is (for tools that only show the profile).
std::vector<std::string> OpenSaveFolder(World& world, const std::filesystem::path& folder,
                                        bool lookOnly = false);

// The save folder of the current world; empty when the world keeps nothing on disk (tests, runs
// and simulations play on memory only).
const std::filesystem::path& SaveFolder();

}  // namespace cf
