/*
 * Keeps typed values under string keys in one map per world and mirrors that map to a JSON file.
 * Setters and deletes change the map, then Save2 hands the whole of it to SaveLoadFile::Save;
 * getters read memory alone. Load builds a separate store and leaves the shared one as it is, so a
 * caller that wants the saved values must assign the result itself.
 */
#include "services/steam_cloud_prefs.h"

#include <system_error>

#include "platform/errors.h"
#include "platform/file_prefs.h"
#include "platform/json_reader.h"
#include "platform/world.h"
#include "progress/save_folder.h"

namespace cf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLog = "SteamCloud";

struct SteamStatics {
    SteamCloudPrefs storage;
};

template <class T>
T Get(const std::string& key, T def) {
    const auto& dict = SteamCloudPrefs::SteamStorage().dict;
    auto it = dict.find(key);
    if (it == dict.end()) return def;
    // Types must match exactly, with no conversion: after SetInt("k", 5), GetFloat("k", 1) gives
    // 1, not 5.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

}  // namespace

SteamCloudPrefs& SteamCloudPrefs::SteamStorage() {
    return World::Current().Get<SteamStatics>().storage;
}

void SteamCloudPrefs::SetInt(const std::string& key, int value) {
    SteamStorage().dict[key] = value;
    Save2();
}

void SteamCloudPrefs::SetFloat(const std::string& key, float value) {
    SteamStorage().dict[key] = value;
    Save2();
}

void SteamCloudPrefs::SetString(const std::string& key, std::string value) {
    SteamStorage().dict[key] = std::move(value);
    Save2();
}

int SteamCloudPrefs::GetInt(const std::string& key, int def) {
    return Get<int>(key, def);
}
float SteamCloudPrefs::GetFloat(const std::string& key, float def) {
    return Get<float>(key, def);
}
std::string SteamCloudPrefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}

bool SteamCloudPrefs::HasKey(const std::string& key) {
    return SteamStorage().dict.count(key) != 0;
}

void SteamCloudPrefs::DeleteKey(const std::string& key) {
    // Erasing an absent key is harmless, and the file is still written.
    SteamStorage().dict.erase(key);
    Save2();
}

void SteamCloudPrefs::DeleteAll() {
    SteamStorage().dict.clear();
    Save2();
}

void SteamCloudPrefs::Save2() {
    SaveLoadFile::Save(SteamStorage());
}

namespace SaveLoadFile {

fs::path Path() {
    const fs::path& folder = SaveFolder();
    if (folder.empty()) return {};
    // The strings are joined as text because FILENAME starts with a slash: the path operator /
    // would take it as a rooted path and drop the folder.
    return fs::path(folder.string() + FILENAME);
}

bool Save(const SteamCloudPrefs& store) {
    Log& log = World::Current().log();
    const fs::path path = Path();
    if (path.empty()) {
        log.Debug(kLog, "no save folder: the store is kept in memory only");
        return false;
    }
    try {
        // The replace handler swaps invalid UTF-8 for U+FFFD. The strict default would throw a
        // JSON exception, which the catch below, meant for system errors, does not take.
        std::string text = EncodePrefValues(store.dict)
                               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        WriteFileAtomically(path, text + "\n");
    } catch (const std::system_error& e) {
        log.Error(kLog, std::string("could not write the store: ") + e.what());
        return false;
    }
    return true;
}

std::optional<SteamCloudPrefs> Load() {
    Log& log = World::Current().log();
    const fs::path path = Path();
    std::error_code ec;
    // The error_code form of exists does not throw, so a folder that cannot be examined ends as
    // "File not found." too, as does a world without a save folder.
    if (path.empty() || !fs::exists(path, ec)) {
        log.Error(kLog, "File not found.");
        return std::nullopt;
    }
    try {
        JsonDoc doc = JsonDoc::ReadFile(path.string());
        if (!doc.ok()) {
            log.Error(kLog, "not a saved store: " + doc.problems().front());
            return std::nullopt;
        }
        SteamCloudPrefs store;
        store.dict = DecodePrefValues(doc.root(), path.string());
        return store;
    } catch (const DataError& e) {
        // Falls through to the empty result, so a store that failed to decode is never returned
        // half filled.
        log.Error(kLog, e.what());
    }
    return std::nullopt;
}

}  // namespace SaveLoadFile

}  // namespace cf
