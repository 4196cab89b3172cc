/*
 * Turns a JSON rules file into a SessionRules value, then checks those rules against the world's
 * content templates and the levels' preset powerups. The powerup catalogue is read first because
 * its names are what the combinations and mixes are looked up in. Problems in entries are noted on
 * the document and thrown together at the end, so one run covers the whole file. The checks
 * against data add to a DataReport and carry on; they take the rules as an argument, so these need
 * not be stored in a world.
 */
#include "session/session_rules.h"

#include <map>
#include <set>

#include "board/level_playability.h"
#include "board/level_profile.h"
#include "chips/chip.h"
#include "platform/content.h"
#include "platform/data_report.h"
#include "platform/errors.h"
#include "platform/json_reader.h"
#include "platform/world.h"

namespace cf {

// ReadRulesFile compares each mix's "function" with this list, so a routine missing here cannot be
// used in a rules file. The list is built on the first call and lives on, which keeps the returned
// reference valid.
const std::vector<std::string>& MixFunctionNames() {
    static const std::vector<std::string> names = {"SimpleMix",  "CrossSimpleMix", "CrossMix",
                                                   "LineMix",    "ColorMix",       "UltraColorMix",
                                                   "RainbowMix", "LadybirdsMix"};
    return names;
}

namespace {

// The list under `key`, or none; anything else than a list is reported.
std::vector<JsonNode> List(const JsonNode& top, const char* key) {
    auto v = top.Find(key);
    // A missing section is not a problem: it counts as empty, so a file holding just {} reads as
    // rules with empty lists.
    if (!v) return {};
    if (!v->IsArray()) {
        v->Problem(Quoted(key) + ": expected a list");
        return {};
    }
    return v->Elements();
}

// The entry's text field, reported as `what` when it is there but no text.
std::string Text(const JsonNode& e, const char* key, const std::string& what) {
    auto v = e.Find(key);
    if (!v) return "";
    auto s = v->String();
    if (!s) v->Problem(what + ": field " + Quoted(key) + ": expected a string");
    // A value of the wrong type gives "" after being reported, so the caller goes on and may add a
    // second problem, such as a missing name.
    return s.value_or("");
}

bool Flag(const JsonNode& e, const char* key, bool def, const std::string& what) {
    auto v = e.Find(key);
    if (!v) return def;
    auto b = v->Bool();
    if (!b) v->Problem(what + ": field " + Quoted(key) + ": expected true or false");
    return b.value_or(def);
}

// The bounds must lie within int, because the value is cast once it has passed the range test. A
// refused value falls back to `def`, which lets the rest of the entry still be checked.
int Whole(const JsonNode& e, const char* key, int def, int64_t min, int64_t max,
          const std::string& what) {
    auto v = e.Find(key);
    if (!v) return def;
    if (!v->InRange(min, max)) {
        v->Problem(what + ": field " + Quoted(key) + ": " + v->raw().dump() +
                   " is out of range for an integer (" + std::to_string(min) + ".." +
                   std::to_string(max) + ")");
        return def;
    }
    return static_cast<int>(*v->Integer());
}

// Every entry an object with only the fields it may have.
bool Entry(const JsonNode& e, const std::string& what, std::initializer_list<const char*> known) {
    if (!e.IsObject()) {
        e.Problem(what + ": expected an object");
        return false;
    }
    // Unlisted fields do not change the result: false is kept for entries that are no object,
    // which callers must skip.
    e.Known(known);
    return true;
}

}  // namespace

SessionRules ReadRulesFile(const std::string& path) {
    JsonDoc doc = JsonDoc::ReadFile(path);
    doc.ThrowIfProblems();
    const JsonNode top = doc.Root();
    SessionRules rules;
    if (!top.IsObject()) {
        top.Problem("expected an object");
        // The problem just noted makes this throw, so the lookups below can count on an object.
        doc.ThrowIfProblems();
    }
    top.Known({"squareCombination", "powerups", "combinations", "mixes"});
    if (auto v = top.Find("squareCombination")) {
        if (v->IsBool())
            rules.squareCombination = *v->Bool();
        else
            v->Problem("field 'squareCombination': expected true or false");
    }

    // Both sets find duplicates within the catalogue; `names` is also what later sections are
    // checked against.
    std::set<std::string> names;
    std::set<int> editorIds;
    const auto powerups = List(top, "powerups");
    for (size_t i = 0; i < powerups.size(); ++i) {
        const JsonNode& e = powerups[i];
        std::string what = "powerups[" + std::to_string(i) + "]";
        if (!Entry(e, what, {"name", "contentName", "color", "levelEditorID", "levelEditorName"}))
            continue;
        PowerUps p;
        p.name = Text(e, "name", what);
        p.contentName = Text(e, "contentName", what);
        p.color = Flag(e, "color", true, what);
        // The default 0 fails the test for 1 or more below, which makes the field required in
        // effect.
        p.levelEditorID = Whole(e, "levelEditorID", 0, INT32_MIN, INT32_MAX, what);
        p.levelEditorName = Text(e, "levelEditorName", what);
        if (p.name.empty()) {
            e.Problem(what + ": a powerup needs a \"name\"");
            // Without a name nothing can refer to the entry, so it is dropped here and its other
            // checks are skipped.
            continue;
        }
        what = "powerup '" + p.name + "'";
        if (p.contentName.empty()) e.Problem(what + ": needs a \"contentName\"");
        if (!names.insert(p.name).second) e.Problem(what + ": listed twice");
        // An ID below 1 never enters `editorIds`, so two entries that both lack one are not also
        // reported as sharing it.
        if (p.levelEditorID < 1)
            e.Problem(what + ": \"levelEditorID\" must be 1 or more (0 means no powerup)");
        else if (!editorIds.insert(p.levelEditorID).second)
            e.Problem(what + ": levelEditorID " + std::to_string(p.levelEditorID) +
                      " is used by another powerup");
        rules.powerups.push_back(std::move(p));
    }

    // A match has three chips at least, and no more than a full row and column together.
    const int maxCount = 2 * LevelProfile::maxSize - 1;
    const auto combos = List(top, "combinations");
    for (size_t i = 0; i < combos.size(); ++i) {
        const JsonNode& e = combos[i];
        const std::string what = "combinations[" + std::to_string(i) + "]";
        if (!Entry(e, what,
                   {"priority", "powerup", "horizontal", "vertical", "square", "minCount", "tag"}))
            continue;
        Combinations c;
        c.priority = Whole(e, "priority", 0, INT32_MIN, INT32_MAX, what);
        c.powerup = Text(e, "powerup", what);
        c.horizontal = Flag(e, "horizontal", true, what);
        c.vertical = Flag(e, "vertical", true, what);
        c.square = Flag(e, "square", false, what);
        c.minCount = Whole(e, "minCount", 4, INT32_MIN, INT32_MAX, what);
        c.tag = Text(e, "tag", what);
        if (c.minCount < 3 || c.minCount > maxCount)
            e.Problem(what + ": \"minCount\" must be 3 to " + std::to_string(maxCount) + ", not " +
                      std::to_string(c.minCount));
        // A missing "powerup" arrives as "" and is caught here too, since empty names were never
        // put in the set.
        if (!names.count(c.powerup))
            e.Problem(what + ": unknown powerup '" + c.powerup +
                      "' (not in the \"powerups\" catalogue)");
        rules.combinations.push_back(std::move(c));
    }

    // Mixes pair chip type names: the powerups' and the plain chip's.
    std::set<std::string> typeNames = names;
    typeNames.insert("SimpleChip");
    const auto mixes = List(top, "mixes");
    for (size_t i = 0; i < mixes.size(); ++i) {
        const JsonNode& e = mixes[i];
        const std::string what = "mixes[" + std::to_string(i) + "]";
        if (!Entry(e, what, {"pair", "function"})) continue;
        std::vector<std::string> pair;
        if (auto v = e.Find("pair"))
            for (const JsonNode& n : v->Elements())
                if (auto name = n.String()) pair.push_back(*name);
        // Entries that are no strings were left out of `pair`, so the list's own length is tested
        // as well: ["A", 5, "B"] collects two names but has three elements. With no "pair" at all
        // the first test already succeeds and At is not called.
        if (pair.size() != 2 || e.At("pair").size() != 2) {
            e.Problem(what + ": \"pair\" needs two chip type names");
            continue;
        }
        for (const auto& n : pair)
            if (!typeNames.count(n))
                e.Problem(what + ": unknown powerup '" + n +
                          "' (not in the \"powerups\" catalogue, nor SimpleChip)");
        Mix m;
        m.pair = Pair(pair[0], pair[1]);
        m.function = Text(e, "function", what);
        bool known = false;
        for (const auto& f : MixFunctionNames())
            if (f == m.function) known = true;
        if (!known) e.Problem(what + ": unknown mix routine '" + m.function + "'");
        rules.mixes.push_back(std::move(m));
    }
    // Faulty entries may have been pushed above, but this throws before they can leave the
    // function.
    doc.ThrowIfProblems();
    rules.loaded = true;
    return rules;
}

// When reading throws, the assignment does not take place.
void LoadRules(const std::string& path) {
    World::Current().Get<SessionRules>() = ReadRulesFile(path);
}

void CheckRulesAgainstData(const SessionRules& rules, DataReport& report) {
    World& w = World::Current();
    Content& content = w.content();
    for (const auto& p : rules.powerups) {
        std::vector<std::string> keys;
        // A coloured powerup needs one template per chip colour, keyed by its contentName with the
        // colour appended; an uncoloured one needs just the contentName.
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
    // Maps editor ID to name for coloured powerups alone, the form BuildProblems takes. IDs are
    // unique in rules that ReadRulesFile returned, so emplace drops nothing.
    std::map<int, std::string> coloured;
    for (const auto& p : rules.powerups)
        if (p.color) coloured.emplace(p.levelEditorID, p.name);
    for (int row = 0; row < level.height; ++row)
        for (int x = 0; x < level.width; ++x) {
            int code = level.GetPowerup(x, row);
            // Codes below 1 mean an empty preset, which is why the catalogue's IDs must start at
            // 1.
            if (code < 1) continue;
            bool found = false;
            for (const auto& p : rules.powerups)
                if (p.levelEditorID == code) found = true;
            // Reported per cell, so a code used in three cells gives three errors. Rows are
            // printed from 1 and x from 0: the first cell reads "x 0, row 1".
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
