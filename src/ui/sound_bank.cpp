/*
 * Turns sounds.json into a bank of named clips that hold file paths. ParseSoundBank opens the
 * document and passes its root to ReadBank, which reads the volume, the tracks and then the sound
 * sets, skipping an entry it can't use and going on with the next. Problems collect in the
 * document and move to the caller's errors at the end, while warnings go straight to the caller's
 * list. The table of names is the checklist that the sets are compared with last.
 */
#include "ui/sound_bank.h"

#include <filesystem>
#include <optional>
#include <set>

#include "platform/content.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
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
// The count is computed from the table, so a new name needs no second edit.
const int kGameSoundNameCount =
    static_cast<int>(sizeof(kGameSoundNames) / sizeof(kGameSoundNames[0]));

SoundBank& SoundBank::Of(World& world) {
    return world.Get<SoundBank>();
}

namespace {

// A file name inside data/sounds/: no folders, no way out of it.
bool PlainFileName(const std::string& f) {
    // Both kinds of slash are refused whatever the platform. The dots are compared as whole names,
    // so "hit..wav" passes while ".." does not.
    return !f.empty() && f.find('/') == std::string::npos && f.find('\\') == std::string::npos &&
           f != "." && f != "..";
}

// Every problem goes to the document at its place; warnings name their place too.
void ReadBank(const JsonNode& root, const std::string& folder, bool checkFiles, SoundBank& bank,
              std::vector<std::string>& warnings) {
    if (!root.IsObject()) {
        root.Problem("expected an object with \"tracks\" and \"sounds\"");
        return;
    }
    root.Known({"musicVolume", "tracks", "sounds"});
    // The field is written only when NumberField yields a value; otherwise the bank's starting
    // volume of 1 stays.
    if (auto v = root.NumberField("musicVolume", 0, 1)) bank.musicVolume = static_cast<float>(*v);
    // Returns null for a name it can't use, and both loops below then leave the clip out. A
    // missing file is reported too but still yields a clip.
    auto clip = [&](const JsonNode& f, const std::string& where, const std::string& name,
                    bool music) -> AudioClipRef {
        const std::optional<std::string> fileName = f.String();
        if (!fileName || !PlainFileName(*fileName)) {
            f.Problem(where + ": expected a file name inside sounds/");
            return nullptr;
        }
        const std::string path = folder + *fileName;
        // With an error code passed, a failing file system query doesn't throw; it returns false
        // and counts as a missing file.
        std::error_code ec;
        if (checkFiles && !fs::is_regular_file(path, ec))
            f.Problem(where + ": no file '" + path + "'");
        return std::make_shared<AudioClip>(AudioClip{name, path, music});
    };
    if (auto tracks = root.Find("tracks")) {
        if (!tracks->IsArray()) tracks->Problem("tracks: expected a list");
        const auto list = tracks->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& t = list[i];
            const std::string where = "tracks[" + std::to_string(i) + "]";
            // The tests run left to right, so At is reached only for a key that Has confirmed. The
            // IsString test is what lets the name be dereferenced below.
            if (!t.IsObject() || !t.Has("name") || !t.At("name").IsString() || !t.Has("file")) {
                t.Problem(where + ": expected {\"name\": ..., \"file\": ...}");
                continue;
            }
            t.Known({"name", "file"});
            const std::string name = *t.At("name").String();
            if (auto c = clip(t.At("file"), where + " '" + name + "'", name, true))
                bank.tracks.push_back({name, c});
        }
    }
    // Declared outside the block so that the last loop also works without "sounds": the set is
    // then empty and each name the game fires gets a warning.
    std::set<std::string> names;
    if (auto sounds = root.Find("sounds")) {
        if (!sounds->IsArray()) sounds->Problem("sounds: expected a list");
        const auto list = sounds->Elements();
        for (size_t i = 0; i < list.size(); ++i) {
            const JsonNode& s = list[i];
            const std::string where = "sounds[" + std::to_string(i) + "]";
            if (!s.IsObject() || !s.Has("name") || !s.At("name").IsString() || !s.Has("clips") ||
                !s.At("clips").IsArray()) {
                s.Problem(where + ": expected {\"name\": ..., \"clips\": [...]}");
                continue;
            }
            s.Known({"name", "clips"});
            SoundBank::Set set;
            set.name = *s.At("name").String();
            // A repeated name brings a warning, not a problem, and the set is still read and added
            // after the first.
            if (!names.insert(set.name).second)
                warnings.push_back(s.Where() + ": " + where + ": another set is named '" +
                                   set.name + "'; only the first is played");
            const JsonNode clips = s.At("clips");
            for (const JsonNode& f : clips.Elements())
                if (auto c = clip(f, where + " '" + set.name + "'", set.name, false))
                    set.clips.push_back(c);
            // This counts the entries listed, not the clips accepted: a list with one bad file
            // name gets that name's problem and not this one as well.
            if (clips.size() == 0)
                clips.Problem(where + " '" + set.name + "': \"clips\" lists no sound file");
            bank.sounds.push_back(std::move(set));
        }
    }
    for (int i = 0; i < kGameSoundNameCount; ++i)
        if (!names.count(kGameSoundNames[i]))
            warnings.push_back(root.doc().source() + ": the game fires '" + kGameSoundNames[i] +
                               "', which has no sound set: it stays silent");
}

}  // namespace

SoundBank ParseSoundBank(const std::string& dataDir, bool checkFiles,
                         std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    SoundBank bank;
    const std::string file = dataDir + "/sounds.json";
    const std::string folder = dataDir + "/sounds/";
    std::optional<JsonDoc> read = ReadJsonDocOrReport(file, errors);
    // Without a document the caller gets the default bank: volume 1, no tracks and no sets.
    if (!read) return bank;
    JsonDoc& doc = *read;
    const JsonNode root = doc.Root();
    // A document that failed to parse is not walked, but its problems are still handed over below.
    // TakeProblems has to come after ReadBank, which adds to them.
    if (doc.parsed()) ReadBank(root, folder, checkFiles, bank, warnings);
    doc.TakeProblems(errors);
    return bank;
}

}  // namespace cf
