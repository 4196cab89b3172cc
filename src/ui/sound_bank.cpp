#include "ui/sound_bank.h"

#include <filesystem>
#include <set>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/world.h"

namespace cf {

namespace fs = std::filesystem;

const char* const kGameSoundNames[] = {"UIButton",
                                       "Buy",
                                       "SwapSuccess",
                                       "SwapFailed",
                                       "ChipHit",
                                       "ChipCrush",
                                       "StoneCrush",
                                       "SugarCreate",
                                       "SugarCrush",
                                       "CreateBomb",
                                       "BombCrush",
                                       "CreateCrossBomb",
                                       "CrossBombCrush",
                                       "CreateColorBomb",
                                       "ColorBombCrush",
                                       "RainbowHeartCreate",
                                       "RainbowHeartCrush",
                                       "LadybirdCreate",
                                       "LadybirdCrush",
                                       "BlockHit",
                                       "BlockCrush",
                                       "JellyrHit",
                                       "JellyCrush",
                                       "WeedCreate",
                                       "WeedCrush",
                                       "MagicFinger",
                                       "Shuffle",
                                       "TargetIsReached",
                                       "NoMoreMoves",
                                       "TimeWarrning",
                                       "YouWin",
                                       "YouLose"};
const int kGameSoundNameCount =
    static_cast<int>(sizeof(kGameSoundNames) / sizeof(kGameSoundNames[0]));

SoundBank& SoundBank::Of(World& world) {
    return world.Get<SoundBank>();
}

namespace {

// A file name inside data/sounds/: no folders, no way out of it.
bool PlainFileName(const std::string& f) {
    return !f.empty() && f.find('/') == std::string::npos && f.find('\\') == std::string::npos &&
           f != "." && f != "..";
}

}  // namespace

SoundBank ParseSoundBank(const std::string& dataDir, bool checkFiles,
                         std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    SoundBank bank;
    const std::string file = dataDir + "/sounds.json";
    const std::string folder = dataDir + "/sounds/";
    nlohmann::json j;
    try {
        j = ReadJsonFile(file);
    } catch (const DataError& e) {
        errors.push_back(e.what());
        return bank;
    }
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back("sounds.json: " + where + ": " + what);
    };
    if (!j.is_object()) {
        error("top", "expected an object with \"tracks\" and \"sounds\"");
        return bank;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "musicVolume" && it.key() != "tracks" && it.key() != "sounds" &&
            it.key() != "comment")
            error("top", "unknown field '" + it.key() + "'");
    if (j.contains("musicVolume")) {
        const auto& v = j["musicVolume"];
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            error("musicVolume", "must be a number from 0 to 1");
        else
            bank.musicVolume = v.get<float>();
    }
    auto clip = [&](const nlohmann::json& f, const std::string& where, const std::string& name,
                    bool music) -> AudioClipRef {
        if (!f.is_string() || !PlainFileName(f.get<std::string>())) {
            error(where, "expected a file name inside sounds/");
            return nullptr;
        }
        const std::string path = folder + f.get<std::string>();
        std::error_code ec;
        if (checkFiles && !fs::is_regular_file(path, ec)) error(where, "no file '" + path + "'");
        return std::make_shared<AudioClip>(AudioClip{name, path, music});
    };
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array())
            error("tracks", "expected a list");
        else
            for (size_t i = 0; i < j["tracks"].size(); ++i) {
                const auto& t = j["tracks"][i];
                const std::string where = "tracks[" + std::to_string(i) + "]";
                if (!t.is_object() || !t.contains("name") || !t["name"].is_string() ||
                    !t.contains("file")) {
                    error(where, "expected {\"name\": ..., \"file\": ...}");
                    continue;
                }
                const std::string name = t["name"].get<std::string>();
                if (auto c = clip(t["file"], where + " '" + name + "'", name, true))
                    bank.tracks.push_back({name, c});
            }
    }
    std::set<std::string> names;
    if (j.contains("sounds")) {
        if (!j["sounds"].is_array())
            error("sounds", "expected a list");
        else
            for (size_t i = 0; i < j["sounds"].size(); ++i) {
                const auto& s = j["sounds"][i];
                const std::string where = "sounds[" + std::to_string(i) + "]";
                if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                    !s.contains("clips") || !s["clips"].is_array()) {
                    error(where, "expected {\"name\": ..., \"clips\": [...]}");
                    continue;
                }
                SoundBank::Set set;
                set.name = s["name"].get<std::string>();
                if (!names.insert(set.name).second)
                    warnings.push_back("sounds.json: " + where + ": another set is named '" +
                                       set.name + "'; only the first is played");
                for (const auto& f : s["clips"])
                    if (auto c = clip(f, where + " '" + set.name + "'", set.name, false))
                        set.clips.push_back(c);
                if (s["clips"].empty())
                    error(where + " '" + set.name + "'", "\"clips\" lists no sound file");
                bank.sounds.push_back(std::move(set));
            }
    }
    for (int i = 0; i < kGameSoundNameCount; ++i)
        if (!names.count(kGameSoundNames[i]))
            warnings.push_back(std::string("sounds.json: the game fires '") + kGameSoundNames[i] +
                               "', which has no sound set: it stays silent");
    return bank;
}

}  // namespace cf
