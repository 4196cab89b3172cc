#include "session/session_rules.h"

#include <map>
#include <set>

#include "board/level_playability.h"
#include "board/level_profile.h"
#include "chips/chip.h"
#include "game/game_setup.h"
#include "platform/content.h"
#include "platform/errors.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

const std::vector<std::string>& MixFunctionNames() {
    static const std::vector<std::string> names = {"SimpleMix",  "CrossSimpleMix", "CrossMix",
                                                   "LineMix",    "ColorMix",       "UltraColorMix",
                                                   "RainbowMix", "LadybirdsMix"};
    return names;
}

namespace {

const nlohmann::json& List(const nlohmann::json& j, const char* key, const std::string& file) {
    static const nlohmann::json kEmpty = nlohmann::json::array();
    if (!j.contains(key)) return kEmpty;
    if (!j[key].is_array()) throw DataError(file + ": \"" + key + "\": expected a list");
    return j[key];
}

}  // namespace

SessionRules ReadRulesFile(const std::string& path) {
    nlohmann::json j = ReadJsonFile(path);
    std::string file = path;
    if (!j.is_object()) throw DataError(file + ": expected an object");
    Props top(j, file);
    top.CheckKnown({"squareCombination", "powerups", "combinations", "mixes"});

    SessionRules rules;
    rules.squareCombination = top.Bool("squareCombination", true);

    std::set<std::string> names;
    std::set<int> editorIds;
    const auto& powerups = List(j, "powerups", file);
    for (size_t i = 0; i < powerups.size(); ++i) {
        std::string where = file + ": powerups[" + std::to_string(i) + "]";
        Props p(powerups[i], where);
        p.CheckKnown({"name", "contentName", "color", "levelEditorID", "levelEditorName"});
        PowerUps e;
        e.name = p.String("name", "");
        e.contentName = p.String("contentName", "");
        e.color = p.Bool("color", true);
        e.levelEditorID = p.Int("levelEditorID", 0);
        e.levelEditorName = p.String("levelEditorName", "");
        if (e.name.empty()) throw DataError(where + ": a powerup needs a \"name\"");
        where = file + ": powerup '" + e.name + "'";
        if (e.contentName.empty()) throw DataError(where + ": needs a \"contentName\"");
        if (!names.insert(e.name).second) throw DataError(where + ": listed twice");
        if (e.levelEditorID < 1)
            throw DataError(where + ": \"levelEditorID\" must be 1 or more (0 means no powerup)");
        if (!editorIds.insert(e.levelEditorID).second)
            throw DataError(where + ": levelEditorID " + std::to_string(e.levelEditorID) +
                            " is used by another powerup");
        rules.powerups.push_back(std::move(e));
    }

    const auto& combos = List(j, "combinations", file);
    for (size_t i = 0; i < combos.size(); ++i) {
        std::string where = file + ": combinations[" + std::to_string(i) + "]";
        Props p(combos[i], where);
        p.CheckKnown(
            {"priority", "powerup", "horizontal", "vertical", "square", "minCount", "tag"});
        Combinations c;
        c.priority = p.Int("priority", 0);
        c.powerup = p.String("powerup", "");
        c.horizontal = p.Bool("horizontal", true);
        c.vertical = p.Bool("vertical", true);
        c.square = p.Bool("square", false);
        c.minCount = p.Int("minCount", 4);
        c.tag = p.String("tag", "");
        // A match has three chips at least, and no more than a full row and column together.
        const int maxCount = 2 * LevelProfile::maxSize - 1;
        if (c.minCount < 3 || c.minCount > maxCount)
            throw DataError(where + ": \"minCount\" must be 3 to " + std::to_string(maxCount) +
                            ", not " + std::to_string(c.minCount));
        if (!names.count(c.powerup))
            throw DataError(where + ": unknown powerup '" + c.powerup +
                            "' (not in the \"powerups\" catalogue)");
        rules.combinations.push_back(std::move(c));
    }

    // Mixes pair chip type names: the powerups' and the plain chip's.
    std::set<std::string> typeNames = names;
    typeNames.insert("SimpleChip");
    const auto& mixes = List(j, "mixes", file);
    for (size_t i = 0; i < mixes.size(); ++i) {
        std::string where = file + ": mixes[" + std::to_string(i) + "]";
        Props p(mixes[i], where);
        p.CheckKnown({"pair", "function"});
        std::vector<std::string> pair = p.Strings("pair");
        if (pair.size() != 2) throw DataError(where + ": \"pair\" needs two chip type names");
        for (const auto& n : pair)
            if (!typeNames.count(n))
                throw DataError(where + ": unknown powerup '" + n +
                                "' (not in the \"powerups\" catalogue, nor SimpleChip)");
        Mix m;
        m.pair = Pair(pair[0], pair[1]);
        m.function = p.String("function", "");
        bool known = false;
        for (const auto& f : MixFunctionNames())
            if (f == m.function) known = true;
        if (!known) throw DataError(where + ": unknown mix routine '" + m.function + "'");
        rules.mixes.push_back(std::move(m));
    }
    rules.loaded = true;
    return rules;
}

void LoadRules(const std::string& path) {
    World::Current().Get<SessionRules>() = ReadRulesFile(path);
}

void CheckRulesAgainstData(const SessionRules& rules, DataReport& report) {
    World& w = World::Current();
    Content& content = w.content();
    for (const auto& p : rules.powerups) {
        std::vector<std::string> keys;
        if (p.color)
            for (const char* colour : Chip::chipTypes)
                keys.push_back(p.contentName + colour);
        else
            keys.push_back(p.contentName);
        for (const auto& k : keys)
            if (!content.Has(k))
                report.errors.push_back("rules.json: powerup '" + p.name +
                                        "': no content template '" + k + "'");
    }
    for (const auto& [number, level] : Level::all())
        CheckLevelAgainstRules(*level, rules, report);
}

void CheckLevelAgainstRules(const LevelProfile& level, const SessionRules& rules,
                            DataReport& report) {
    const std::string source =
        level.source.empty() ? "level " + std::to_string(level.level) : level.source;
    std::map<int, std::string> coloured;
    for (const auto& p : rules.powerups)
        if (p.color) coloured.emplace(p.levelEditorID, p.name);
    for (int row = 0; row < level.height; ++row)
        for (int x = 0; x < level.width; ++x) {
            int code = level.GetPowerup(x, row);
            if (code < 1) continue;
            bool found = false;
            for (const auto& p : rules.powerups)
                if (p.levelEditorID == code) found = true;
            if (!found)
                report.errors.push_back(source + ": powerup code " + std::to_string(code) +
                                        " at x " + std::to_string(x) + ", row " +
                                        std::to_string(row + 1) +
                                        " names no powerup of rules.json");
        }
    for (const std::string& problem : BuildProblems(level, coloured))
        report.errors.push_back(source + ": " + problem + " (the board cannot be built)");
}

}  // namespace cf
