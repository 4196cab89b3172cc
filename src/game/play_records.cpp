/*
 * Converts plays to flat JSON objects and back. PlayRecord fixes the fields and their order, and
 * ReadRecord expects the same set, so a change to one needs the matching change in the other.
 * While reading, problems are collected in the JSON document instead of stopping at the first,
 * with neutral values filled in for bad fields; the public readers throw before such a half-read
 * play can reach a caller. For streams this happens line by line, and the problems of all lines
 * read are thrown together.
 */
#include "game/play_records.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/errors.h"
#include "platform/json_reader.h"

namespace cf {

namespace {

// `won` is tested first, so `decided` matters only for a play that was not won.
const char* ResultName(const PlayResult& p) {
    return p.won ? "won" : p.decided ? "lost" : "undecided";
}

// Reads the fields of one record, each problem at its place in the record's own words.
class RecordReader {
  public:
    explicit RecordReader(const JsonNode& j) : j_(j) {}

    // Asking for an absent field records it as missing, so optional fields must be tested with Has
    // or Find first. Without \"seed\" and \"bot\", the text grows to: no "seed", "bot".
    std::optional<JsonNode> Get(const char* name) {
        auto v = j_.Find(name);
        if (!v) missing_ += (missing_.empty() ? "no \"" : ", \"") + std::string(name) + "\"";
        return v;
    }
    // Every missing field in one problem: a line of some other file would list them all.
    void ReportMissing() const {
        // Call this after the last field was read; names added later would not be reported.
        if (!missing_.empty()) j_.Problem(missing_);
    }
    void Wrong(const JsonNode& v, const char* name, const char* expected) const {
        v.Problem(std::string("\"") + name + "\" is " + v.raw().dump() + ", not a " + expected);
    }
    // Gives "" for an absent field, a field of another type and a really empty text alike. Callers
    // that must tell them apart look at the node itself.
    std::string Text(const char* name) {
        const auto v = Get(name);
        if (!v) return "";
        if (auto s = v->String()) return *s;
        Wrong(*v, name, "text");
        return "";
    }
    bool Flag(const char* name) {
        const auto v = Get(name);
        if (!v) return false;
        if (auto b = v->Bool()) return *b;
        Wrong(*v, name, "true or false");
        return false;
    }
    int Int(const char* name) {
        const auto v = Get(name);
        if (!v) return 0;
        // The range is checked before the cast, so 3000000000 is reported as wrong instead of
        // wrapping to another int.
        if (v->InRange(INT_MIN, INT_MAX)) return static_cast<int>(*v->Integer());
        Wrong(*v, name, "whole number");
        return 0;
    }
    uint64_t Unsigned(const char* name) {
        const auto v = Get(name);
        if (!v) return 0;
        // Seeds use all 64 bits, and the upper half does not fit a signed integer. The signed path
        // after this serves values built in code, which may be stored as signed though not
        // negative.
        if (v->raw().is_number_unsigned()) return v->raw().get<uint64_t>();  // past INT64_MAX
        if (v->InRange(0, INT64_MAX)) return static_cast<uint64_t>(*v->Integer());
        Wrong(*v, name, "whole number from 0");
        return 0;
    }
    double Number(const char* name) {
        const auto v = Get(name);
        if (!v) return 0;
        if (auto d = v->Number()) return *d;
        Wrong(*v, name, "number");
        return 0;
    }

  private:
    JsonNode j_;
    std::string missing_;
};

// Nothing is escaped, so ids must be free of commas and equals signs for ReadGive to get the same
// list back.
std::string GiveText(const std::vector<std::pair<std::string, int>>& give) {
    std::string out;
    for (const auto& [id, count] : give)
        out += (out.empty() ? "" : ",") + id + "=" + std::to_string(count);
    return out;
}

std::string EquipText(const std::vector<std::string>& equip) {
    std::string out;
    for (const std::string& id : equip)
        out += (out.empty() ? "" : ",") + id;
    return out;
}

// Keeps empty pieces so that callers can reject them: "a,,b" gives "a", "", "b", "a," gives "a",
// "", and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        out.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

// One malformed gift discards the whole list and is reported once, with the full text.
std::vector<std::pair<std::string, int>> ReadGive(const JsonNode& at, const std::string& text) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& gift : Split(text)) {
        const size_t eq = gift.find('=');
        const std::string count = eq == std::string::npos ? "" : gift.substr(eq + 1);
        // For "bombs=12" the count is "12". "=3" has no item, "bombs" has no count, and "a=b=2"
        // leaves "b=2", which is not all digits. At most nine digits keeps std::stoi within int,
        // as 999999999 is below INT_MAX.
        if (eq == 0 || count.empty() || count.size() > 9 ||
            count.find_first_not_of("0123456789") != std::string::npos) {
            at.Problem("\"give\" is \"" + text + "\", not ITEM=N,...");
            return {};
        }
        out.emplace_back(gift.substr(0, eq), std::stoi(count));
    }
    return out;
}

std::vector<std::string> ReadEquip(const JsonNode& at, const std::string& text) {
    std::vector<std::string> out = Split(text);
    for (const std::string& id : out)
        if (id.empty()) {
            at.Problem("\"equip\" is \"" + text + "\", not ID,...");
            return {};
        }
    return out;
}

}  // namespace

const std::vector<std::string>& RecordedPowerups() {
    // These names become parts of the field names, "made" and "setOff" plus the name, in writing
    // and reading alike. A name added here becomes a required pair of fields, so records written
    // before it no longer read.
    static const std::vector<std::string> kinds = {"SimpleBomb",   "CrossBomb", "HLineBomb",
                                                   "VLineBomb",    "ColorBomb", "UltraColorBomb",
                                                   "RainbowHeart", "Ladybird"};
    return kinds;
}

nlohmann::ordered_json PlayRecord(const PlayResult& p) {
    nlohmann::ordered_json j;
    j["level"] = p.level;
    if (!p.level) j["file"] = p.file;
    j["seed"] = p.seed;
    j["bot"] = BotName(p.bot);
    if (!p.give.empty()) j["give"] = GiveText(p.give);
    if (!p.equip.empty()) j["equip"] = EquipText(p.equip);
    j["result"] = ResultName(p);
    j["stars"] = p.stars;
    j["score"] = p.score;
    j["movesUsed"] = p.moves;
    // The field's name carries the limitation: ReadRecord takes a record with "secondsLeft" for a
    // time level. Moves are kept as a float in the play but written whole.
    if (p.limitation == Limitation::Time)
        j["secondsLeft"] = p.left;
    else
        j["movesLeft"] = static_cast<int>(p.left);
    j["progress"] = p.progress;
    for (const char* what : {"made", "setOff"}) {
        const auto& counts = std::string(what) == "made" ? p.tally.made : p.tally.setOff;
        for (const std::string& kind : RecordedPowerups()) {
            const auto it = counts.find(kind);
            // The tally may lack powerups that never occurred; they are written as 0, so every
            // record has the same columns.
            j[what + kind] = it == counts.end() ? 0 : it->second;
        }
    }
    j["shuffles"] = p.tally.shuffles;
    j["gameSeconds"] = p.gameSeconds;
    j["hitBound"] = !p.decided;
    if (p.stillActive) j["stillActive"] = p.stillActive;  // a fault: only then in the record
    return j;
}

namespace {

// Reports each problem at its place in the record's document; the result is only good when
// there was none.
PlayResult ReadRecord(const JsonNode& j) {
    PlayResult p;
    if (!j.IsObject()) {
        j.Problem("a play record is an object, not " + j.raw().dump());
        return p;
    }
    // Every field that may occur, the optional ones included; the powerup fields are added from
    // the shared list.
    std::vector<std::string> known = {
        "level",    "file",     "seed",        "bot",       "give",       "equip",
        "result",   "stars",    "score",       "movesUsed", "movesLeft",  "secondsLeft",
        "progress", "shuffles", "gameSeconds", "hitBound",  "stillActive"};
    for (const std::string& kind : RecordedPowerups()) {
        known.push_back("made" + kind);
        known.push_back("setOff" + kind);
    }
    j.Known(known);
    RecordReader r(j);
    p.level = r.Int("level");
    if (p.level < 0) j.At("level").Problem("\"level\" is " + std::to_string(p.level));
    // Int also gives 0 for a missing or ill-typed level. Only a level really written as 0 should
    // require a file, or one mistake would bring a second, misleading problem.
    if (!p.level && j.Has("level") && j.At("level").IsInteger()) {
        p.file = r.Text("file");
        if (p.file.empty() && j.Has("file")) j.At("file").Problem("\"file\" is empty");
    }
    p.seed = r.Unsigned("seed");
    const std::string bot = r.Text("bot");
    const auto botKind = BotByName(bot);
    // A missing or non-text bot was already reported by Text, so the name is only complained about
    // when there is one. None is a valid enum value but no bot that a record may name.
    if (!botKind || *botKind == PlayOptions::Bot::None) {
        if (j.Has("bot") && j.At("bot").IsString()) j.At("bot").Problem("no bot \"" + bot + "\"");
    } else {
        p.bot = *botKind;
    }
    // Found first because "give" and "equip" are optional, and asking the reader for an absent one
    // would list it as missing.
    if (const auto give = j.Find("give")) p.give = ReadGive(*give, r.Text("give"));
    if (const auto equip = j.Find("equip")) p.equip = ReadEquip(*equip, r.Text("equip"));
    const std::string result = r.Text("result");
    const bool resultKnown = result == "won" || result == "lost" || result == "undecided";
    if (!resultKnown && j.Has("result") && j.At("result").IsString())
        j.At("result").Problem("\"result\" is \"" + result + "\", not won, lost or undecided");
    p.won = result == "won";
    p.decided = result != "undecided";
    const bool hitBound = r.Flag("hitBound");
    // The two fields state the same fact in opposite ways: "lost" means decided, so "hitBound"
    // must be false. They are compared only when both are readable, to leave out follow-on
    // problems.
    if (resultKnown && j.Has("hitBound") && j.At("hitBound").IsBool() && hitBound == p.decided)
        j.At("hitBound").Problem("\"hitBound\" says otherwise than \"result\"");
    p.stars = r.Int("stars");
    p.score = r.Int("score");
    p.moves = r.Int("movesUsed");
    // Exactly one of the two is needed; if both are there, "secondsLeft" decides and "movesLeft"
    // is not read.
    if (j.Has("secondsLeft")) {
        p.limitation = Limitation::Time;
        p.left = static_cast<float>(r.Number("secondsLeft"));
    } else {
        p.left = static_cast<float>(r.Int("movesLeft"));
    }
    p.progress = r.Number("progress");
    for (const std::string& kind : RecordedPowerups()) {
        // Each count must be present, even when 0, but zeros stay out of the maps; PlayRecord
        // writes them back as 0.
        if (const int n = r.Int(("made" + kind).c_str())) p.tally.made[kind] = n;
        if (const int n = r.Int(("setOff" + kind).c_str())) p.tally.setOff[kind] = n;
    }
    p.tally.shuffles = r.Int("shuffles");
    p.gameSeconds = r.Number("gameSeconds");
    if (j.Has("stillActive")) p.stillActive = r.Int("stillActive");
    r.ReportMissing();
    return p;
}

}  // namespace

PlayResult ReadPlayRecord(const nlohmann::json& record) {
    JsonDoc doc = JsonDoc::FromValue(record, "a play record");
    PlayResult p = ReadRecord(doc.Root());
    // Checked before returning, since the play may hold filled-in values where a field was bad.
    doc.ThrowIfProblems();
    return p;
}

void WritePlayRecords(std::ostream& out, const std::vector<PlayResult>& plays,
                      const std::string& target) {
    for (const PlayResult& p : plays)
        out << PlayRecord(p).dump() << '\n';
    // Buffered output can fail as late as the flush, so the stream is tested only after it.
    out.flush();
    if (!out) throw GameError("could not write the plays to " + target);
}

std::vector<PlayResult> ReadPlayRecords(std::istream& in, const std::string& source) {
    std::vector<PlayResult> plays;
    std::vector<std::string> problems;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Blank lines are skipped but still counted, so the numbers in problems match the file.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string lineSource = source + ":" + std::to_string(number);
        JsonDoc doc(line, lineSource);
        PlayResult p;
        if (doc.parsed()) p = ReadRecord(doc.Root());
        if (doc.ok()) {
            plays.push_back(std::move(p));
            continue;
        }
        // A line holds no line break, so the reader places everything on its line 1: the
        // file's own line stands in for it, as FILE:LINE:COLUMN.
        const std::string firstLine = lineSource + ":1:";
        for (const std::string& problem : doc.problems())
            problems.push_back(problem.rfind(firstLine, 0) == 0
                                   ? lineSource + ":" + problem.substr(firstLine.size())
                                   : problem);
        // Tested after a whole line, so the list can run somewhat past the bound.
        if (problems.size() >= JsonDoc::kMaxProblems) {
            problems.push_back(source + ": more problems follow; mend these first");
            break;
        }
    }
    // getline stops the loop at the end of the input and on a read error alike; bad() tells the
    // second apart, so a cut-off read is not taken for a complete one.
    if (in.bad()) problems.push_back(source + ": could not be read");
    ThrowProblems(problems);
    return plays;
}

}  // namespace cf
