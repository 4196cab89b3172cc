#include "app/replay_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/play_options.h"
#include "board/level_profile.h"
#include "platform/errors.h"

namespace cf::app {

namespace {

namespace fs = std::filesystem;

struct Fnv {
    uint64_t hash = 1469598103934665603ull;
    void Add(const std::string& bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameError("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One entry of "moves", its frame read already.
PlayOptions::Scripted ReadMove(const nlohmann::json& m) {
    if (m.contains("swap")) {
        const auto swap = ParseSwap(m["swap"].get<std::string>());
        if (!swap) throw DataError("a swap " + m["swap"].dump() + " that is no X,Y,DIR");
        return *swap;
    }
    if (m.contains("booster")) {
        const auto use = ParseBoosterUse(m["booster"].get<std::string>());
        if (!use) throw DataError("a booster use " + m["booster"].dump() + " that is none");
        return *use;
    }
    for (const BoosterStep::Kind kind :
         {BoosterStep::Kind::Press, BoosterStep::Kind::Target, BoosterStep::Kind::Close}) {
        const char* name = BoosterStepName(kind);
        if (!m.contains(name)) continue;
        const std::string text = m[name].get<std::string>();
        if (kind == BoosterStep::Kind::Target) {
            const auto target = ParseBoosterUse(text);
            if (!target || target->kind == BoosterUse::Kind::Shaker)
                throw DataError("a booster target \"" + text + "\" that is no spoon:X,Y, " +
                                "finger:X,Y or hand:X,Y,DIR");
            return BoosterStep{kind, *target};
        }
        const auto booster = BoosterKindOf(text);
        if (!booster)
            throw DataError(std::string("a ") + name + " of \"" + text + "\", which is no booster");
        return BoosterStep{kind, BoosterUse{*booster}};
    }
    throw DataError("a move " + m.dump() + " with none of swap, booster, press, target, close");
}

}  // namespace

std::string DataFingerprint(const std::string& dataDir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dataDir, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), dataDir);
        if (it->is_directory() && relative == "levels") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(relative);
    }
    if (error) throw GameError("cannot read the data folder " + dataDir + ": " + error.message());
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const fs::path& f : files) {
        fnv.Add(f.generic_string());
        fnv.Add(std::string(1, '\0'));
        fnv.Add(ReadBytes(fs::path(dataDir) / f));
    }
    return fnv.Hex();
}

std::string LevelFingerprint(const LevelProfile& level) {
    if (level.source.empty()) return "";
    Fnv fnv;
    fnv.Add(ReadBytes(level.source));
    return fnv.Hex();
}

Replay StartReplay(const std::string& dataDir, const std::string& levelArg,
                   const LevelProfile& level, uint64_t seed, const PlayOptions& play) {
    Replay r;
    r.level = levelArg;
    r.levelFingerprint = LevelFingerprint(level);
    r.dataFingerprint = DataFingerprint(dataDir);
    r.seed = seed;
    // A bot without a number of moves plays until the level is decided, whatever --until says.
    r.untilEnd = play.untilEnd || (play.bot != PlayOptions::Bot::None && play.botMoves == 0);
    r.maxSeconds = play.maxSeconds;
    r.give = play.give;
    r.equip = play.equip;
    return r;
}

void Replay::Fill(PlayOptions& play) const {
    play.script.clear();
    play.scriptFrames.clear();
    for (const auto& [frame, move] : moves) {
        play.script.push_back(move);
        play.scriptFrames.push_back(frame);
    }
    play.bot = PlayOptions::Bot::None;
    play.untilEnd = untilEnd;
    play.maxSeconds = maxSeconds;
    play.botSeed = seed;
    play.give = give;
    play.equip = equip;
}

void WriteReplay(const Replay& r, const std::string& path) {
    nlohmann::ordered_json j;
    j["format"] = Replay::kFormat;
    j["level"] = r.level;
    j["levelFingerprint"] = r.levelFingerprint;
    j["dataFingerprint"] = r.dataFingerprint;
    j["seed"] = r.seed;
    j["until"] = r.untilEnd ? "end" : "rest";
    j["maxSeconds"] = r.maxSeconds;
    j["give"] = r.give;
    j["equip"] = r.equip;
    j["moves"] = nlohmann::ordered_json::array();
    for (const auto& [frame, move] : r.moves) {
        nlohmann::ordered_json m;
        m["frame"] = frame;
        if (const auto* swap = std::get_if<PlayOptions::Swap>(&move))
            m["swap"] = SwapText(*swap);
        else if (const auto* use = std::get_if<BoosterUse>(&move))
            m["booster"] = use->ToText();
        else if (const auto* step = std::get_if<BoosterStep>(&move))
            m[BoosterStepName(step->kind)] = step->ToText();
        j["moves"].push_back(m);
    }
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    out << j.dump(1) << '\n';
    if (!out) throw GameError("cannot write the replay " + path);
}

Replay ReadReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw GameError("cannot read the replay " + path);
    Replay r;
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        const int format = j.is_object() ? j.value("format", 0) : 0;
        if (format > Replay::kFormat)
            throw DataError("a replay of format " + std::to_string(format) +
                            ", newer than this chipfall reads (up to " +
                            std::to_string(Replay::kFormat) + ")");
        if (format < Replay::kOldestFormat) throw DataError("not a replay (no \"format\")");
        r.level = j.at("level").get<std::string>();
        r.levelFingerprint = j.at("levelFingerprint").get<std::string>();
        r.dataFingerprint = j.at("dataFingerprint").get<std::string>();
        r.seed = j.at("seed").get<uint64_t>();
        const std::string until = j.at("until").get<std::string>();
        if (until != "end" && until != "rest") throw DataError("\"until\" is " + until);
        r.untilEnd = until == "end";
        r.maxSeconds = j.at("maxSeconds").get<float>();
        if (!(r.maxSeconds > 0)) throw DataError("\"maxSeconds\" is not above 0");
        r.give = j.at("give").get<std::vector<std::pair<std::string, int>>>();
        r.equip = j.at("equip").get<std::vector<std::string>>();
        long long last = 0;
        for (const nlohmann::json& m : j.at("moves")) {
            const long long frame = m.at("frame").get<long long>();
            if (frame < last)
                throw DataError("move frames out of order at frame " + std::to_string(frame));
            last = frame;
            r.moves.emplace_back(frame, ReadMove(m));
        }
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path + ": not a replay (" + e.what() + ")");
    } catch (const DataError& e) {
        throw DataError(path + ": " + e.what());
    }
    return r;
}

void CheckReplayFits(const Replay& r, const std::string& dataDir, const LevelProfile& level) {
    if (DataFingerprint(dataDir) != r.dataFingerprint)
        throw GameError(
            "the game data has changed since the replay was recorded: it would not "
            "play the same");
    if (LevelFingerprint(level) != r.levelFingerprint)
        throw GameError("level " + r.level +
                        " has changed since the replay was recorded: it would not play the same");
}

}  // namespace cf::app
