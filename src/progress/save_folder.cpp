/*
 * Picks the folder for the player's files and ties it to a world. OpenSaveFolder loads the
 * preference store from that folder, hands the store to the world and notes the folder in
 * per-world state, which SaveFolder reads back for the current world.
 */
#include "progress/save_folder.h"

#include <cstdlib>
#include <memory>

#include "platform/errors.h"
#include "platform/file_prefs.h"
#include "platform/world.h"

namespace cf {

namespace fs = std::filesystem;

namespace {
struct SaveFolderStatics {
    fs::path folder;
};
}  // namespace

fs::path ResolveSaveFolder(const std::string& saveDir) {
    if (!saveDir.empty()) return fs::path(saveDir);
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "chipfall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "chipfall";
    throw GameError("no folder for saved games: give --save-dir, or set XDG_DATA_HOME or HOME");
}

std::vector<std::string> OpenSaveFolder(World& world, const fs::path& folder, bool lookOnly) {
    auto store = std::make_unique<FilePrefStore>(folder / kPrefsFileName);
    auto messages = store->Load(&world.log(), !lookOnly);
    // The world takes the store over here and leaves `store` null, so Load has to come first.
    world.SetPrefs(std::move(store));
    world.Get<SaveFolderStatics>().folder = folder;
    return messages;
}

const fs::path& SaveFolder() {
    return World::Current().Get<SaveFolderStatics>().folder;
}

}  // namespace cf
