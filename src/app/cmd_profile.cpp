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
    FilePrefStore::LoadReport found;
    explicit SavedGame(const fs::path& folder, bool lookOnly) {
        world.SetWallClock(std::make_unique<SystemWallClock>());
        OpenSaveFolder(world, folder, lookOnly);
        if (const auto* file = dynamic_cast<const FilePrefStore*>(&world.prefs()))
            found = file->lastLoad();
    }
    // Problems met while reading the profile (entries left out), one line each on stderr. What
    // became of the file itself is told by FileStory, in words of our own.
    void ReportProblems() {
        for (const LogLine& line : world.log().lines())
            if (line.level >= LogLevel::Warning && line.category != "Prefs")
                for (const std::string& text : Lines(line.text))
                    std::fprintf(stderr, "chipfall profile: %s\n", text.c_str());
    }
};

// One sentence on a preferences file that was not read as it stood: what was found, and what
// was done about it (by the reset, which sets damaged files aside, or by nobody while looking).
// Empty when the file was read.
std::string FileStory(const FilePrefStore::LoadReport& r, const fs::path& file, bool lookOnly) {
    using Found = FilePrefStore::LoadReport::Found;
    if (r.file == Found::Good) return {};
    const fs::path backup = BackupPath(file);
    if (r.file == Found::Nothing && r.backup == Found::Nothing) return {};
    const std::string afresh =
        lookOnly ? ", so a new profile is shown" : ", so the profile starts afresh";
    std::string story =
        file.string() +
        (r.file == Found::Damaged ? " is damaged: the game cannot read it" : " is missing");
    if (r.file == Found::Damaged && !lookOnly)
        story += r.fileSetAside.empty() ? "; it could not be moved and stays where it is"
                                        : "; set it aside as " + r.fileSetAside.string();
    if (r.backup == Found::Good) {
        story += "; its last good copy " + backup.string() + " is used";
    } else if (r.backup == Found::Damaged) {
        story += "; its copy " + backup.string() + " is damaged" +
                 (r.file == Found::Damaged ? " too" : "");
        if (!lookOnly && !r.backupSetAside.empty())
            story += " (set aside as " + r.backupSetAside.string() + ")";
        story += afresh;
    } else {
        story += "; there is no earlier copy" + afresh;
    }
    if (lookOnly && (r.file == Found::Damaged || r.backup == Found::Damaged))
        story += ". Nothing was changed: the game sets damaged files aside when it next starts";
    return story + ".";
}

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
    const std::string story = FileStory(saved.found, folder / kPrefsFileName, true);
    if (!story.empty())
        std::fprintf(stderr, "chipfall profile: %s\n", story.c_str());
    else if (prefs.values().empty())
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
    const fs::path file = folder / kPrefsFileName;
    const std::string story = FileStory(saved.found, file, false);
    if (!story.empty()) std::printf("%s\n", story.c_str());
    // A new profile would be written over it: the damaged bytes must go somewhere first.
    if (saved.found.file == FilePrefStore::LoadReport::Found::Damaged &&
        saved.found.fileSetAside.empty())
        throw GameError(file.string() + " is damaged and could not be set aside; move it out " +
                        "of the way, then reset again");
    saved.ReportProblems();
    if (prefs.values().empty()) {
        std::printf(story.empty() ? "Nothing to remove: no saved profile in %s.\n"
                                  : "Nothing else to remove: no profile is left in %s.\n",
                    folder.c_str());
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
    // Where the file was read, the save keeps it as the backup; a copy read in its place stays
    // the backup as it is.
    prefs.DeleteAll();
    UserProfile fresh;
    if (!UserProfileUtils::WriteProfileOnDevice(fresh))
        throw GameError("could not write " + file.string() + "; the old profile stays");
    std::printf("Done. The removed profile is kept in %s.\n", BackupPath(file).c_str());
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
                  "Start the profile afresh (says what it removes; the old profile is kept in "
                  "prefs.json.bak)");
    return {sub, [options, &common] { return RunProfile(common, *options); }};
}

}  // namespace cf::app
