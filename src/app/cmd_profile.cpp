// `chipfall profile`: shows the saved player profile of --save-dir, or resets it.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/commands.h"
#include "platform/errors.h"
#include "platform/file_prefs.h"
#include "platform/world.h"
#include "progress/save_folder.h"
#include "progress/user_profile_utils.h"

namespace cf::app {

namespace {

namespace fs = std::filesystem;

struct ProfileOptions {
    bool reset = false;
};

bool IsProfileKey(const std::string& key) {
    return key.rfind("Profile_", 0) == 0;
}

// What the game would read at its start, from a world of its own on the save folder.
struct SavedGame {
    World world{1};
    WorldScope scope{world};
    explicit SavedGame(const fs::path& folder, bool lookOnly) {
        world.SetWallClock(std::make_unique<SystemWallClock>());
        OpenSaveFolder(world, folder, lookOnly);
    }
    // Problems met while reading (a damaged file, entries left out), one line each on stderr.
    void ReportProblems() {
        for (const LogLine& line : world.log().lines())
            if (line.level >= LogLevel::Warning)
                std::fprintf(stderr, "chipfall profile: %s\n", OneLine(line.text).c_str());
    }
};

nlohmann::ordered_json ProfileJson(const UserProfile& p, const PrefStore& prefs) {
    nlohmann::ordered_json out;
    out["name"] = p.name;
    out["current_level"] = p.current_level;
    out["lastSave"] = p.lastSave.ToIsoString();
    out["next_live_time"] = p.next_live_time.ToIsoString();
    out["inventory"] = nlohmann::ordered_json::object();
    for (const auto& [id, count] : p.inventory)
        out["inventory"][id] = count;
    out["score"] = nlohmann::ordered_json::object();
    for (const auto& [level, best] : p.score)
        out["score"][std::to_string(level)] = best;
    for (const auto& [key, value] : prefs.values()) {
        if (IsProfileKey(key)) continue;
        std::visit([&](const auto& v) { out[key] = v; }, value);
    }
    return out;
}

int Show(const fs::path& folder) {
    SavedGame saved(folder, true);
    const PrefStore& prefs = saved.world.prefs();
    if (prefs.values().empty())
        std::fprintf(stderr, "chipfall profile: no saved profile in %s; this is a new one\n",
                     folder.c_str());
    UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    saved.ReportProblems();
    std::printf("%s\n", ProfileJson(p, prefs)
                            .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                            .c_str());
    return kExitOk;
}

int Reset(const fs::path& folder) {
    SavedGame saved(folder, false);
    PrefStore& prefs = saved.world.prefs();
    saved.ReportProblems();
    const fs::path file = folder / kPrefsFileName;
    if (prefs.values().empty()) {
        std::printf("Nothing to remove: no saved profile in %s.\n", folder.c_str());
        return kExitOk;
    }
    const UserProfile p = UserProfileUtils::ReadProfileFromDevice();
    std::string settings;
    for (const auto& [key, value] : prefs.values())
        if (!IsProfileKey(key)) settings += (settings.empty() ? "" : ", ") + key;
    std::printf("Removing from %s: the profile (level %d, %zu items, %zu best scores)%s.\n",
                file.c_str(), p.current_level, p.inventory.size(), p.score.size(),
                settings.empty() ? "" : (" and the settings " + settings).c_str());
    std::fflush(stdout);

    // As the debug action "Clear Data" does: every key goes, then a new profile is written.
    prefs.DeleteAll();
    UserProfile fresh;
    if (!UserProfileUtils::WriteProfileOnDevice(fresh))
        throw GameError("could not write " + file.string() + "; the old profile stays");
    std::printf("Done. The previous file is kept as %s.\n", BackupPath(file).c_str());
    return kExitOk;
}

int RunProfile(const CommonOptions& common, const ProfileOptions& options) {
    const fs::path folder = ResolveSaveFolder(common.saveDir);
    return options.reset ? Reset(folder) : Show(folder);
}

}  // namespace

Command AddProfileCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("profile", "Show the saved player profile as JSON");
    auto options = std::make_shared<ProfileOptions>();
    sub->add_flag("--reset", options->reset,
                  "Start the profile afresh (says what it removes; the old file is kept as .bak)");
    return {sub, [options, &common] { return RunProfile(common, *options); }};
}

}  // namespace cf::app
