#include "game/play_records.h"

#include <algorithm>

#include "platform/errors.h"

namespace cf {

namespace {

const char* ResultName(const PlayResult& p) {
    return p.won ? "won" : p.decided ? "lost" : "undecided";
}

template <class T>
T Field(const nlohmann::json& j, const char* name) {
    const auto it = j.find(name);
    if (it == j.end()) throw DataError(std::string("no \"") + name + "\"");
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        throw DataError(std::string("\"") + name + "\" is " + it->dump() + ", not a " +
                        (std::is_same_v<T, std::string> ? "text"
                         : std::is_same_v<T, bool>      ? "true or false"
                                                        : "number"));
    }
}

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

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        out.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

std::vector<std::pair<std::string, int>> ReadGive(const std::string& text) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& gift : Split(text)) {
        const size_t eq = gift.find('=');
        const std::string count = eq == std::string::npos ? "" : gift.substr(eq + 1);
        if (eq == 0 || count.empty() || count.size() > 9 ||
            count.find_first_not_of("0123456789") != std::string::npos)
            throw DataError("\"give\" is \"" + text + "\", not ITEM=N,...");
        out.emplace_back(gift.substr(0, eq), std::stoi(count));
    }
    return out;
}

std::vector<std::string> ReadEquip(const std::string& text) {
    std::vector<std::string> out = Split(text);
    for (const std::string& id : out)
        if (id.empty()) throw DataError("\"equip\" is \"" + text + "\", not ID,...");
    return out;
}

}  // namespace

const std::vector<std::string>& RecordedPowerups() {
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
    if (p.limitation == Limitation::Time)
        j["secondsLeft"] = p.left;
    else
        j["movesLeft"] = static_cast<int>(p.left);
    j["progress"] = p.progress;
    for (const char* what : {"made", "setOff"}) {
        const auto& counts = std::string(what) == "made" ? p.tally.made : p.tally.setOff;
        for (const std::string& kind : RecordedPowerups()) {
            const auto it = counts.find(kind);
            j[what + kind] = it == counts.end() ? 0 : it->second;
        }
    }
    j["shuffles"] = p.tally.shuffles;
    j["gameSeconds"] = p.gameSeconds;
    j["hitBound"] = !p.decided;
    if (p.stillActive) j["stillActive"] = p.stillActive;  // a fault: only then in the record
    return j;
}

PlayResult ReadPlayRecord(const nlohmann::json& j) {
    if (!j.is_object()) throw DataError("a play record is an object, not " + j.dump());
    PlayResult p;
    p.level = Field<int>(j, "level");
    if (p.level < 0) throw DataError("\"level\" is " + std::to_string(p.level));
    if (!p.level) {
        p.file = Field<std::string>(j, "file");
        if (p.file.empty()) throw DataError("\"file\" is empty");
    }
    p.seed = Field<uint64_t>(j, "seed");
    const std::string bot = Field<std::string>(j, "bot");
    const auto known = BotByName(bot);
    if (!known || *known == PlayOptions::Bot::None) throw DataError("no bot \"" + bot + "\"");
    p.bot = *known;
    if (j.contains("give")) p.give = ReadGive(Field<std::string>(j, "give"));
    if (j.contains("equip")) p.equip = ReadEquip(Field<std::string>(j, "equip"));
    const std::string result = Field<std::string>(j, "result");
    if (result != "won" && result != "lost" && result != "undecided")
        throw DataError("\"result\" is \"" + result + "\", not won, lost or undecided");
    p.won = result == "won";
    p.decided = result != "undecided";
    if (Field<bool>(j, "hitBound") == p.decided)
        throw DataError("\"hitBound\" says otherwise than \"result\"");
    p.stars = Field<int>(j, "stars");
    p.score = Field<int>(j, "score");
    p.moves = Field<int>(j, "movesUsed");
    if (j.contains("secondsLeft")) {
        p.limitation = Limitation::Time;
        p.left = Field<float>(j, "secondsLeft");
    } else {
        p.left = static_cast<float>(Field<int>(j, "movesLeft"));
    }
    p.progress = Field<double>(j, "progress");
    for (const std::string& kind : RecordedPowerups()) {
        if (const int n = Field<int>(j, ("made" + kind).c_str())) p.tally.made[kind] = n;
        if (const int n = Field<int>(j, ("setOff" + kind).c_str())) p.tally.setOff[kind] = n;
    }
    p.tally.shuffles = Field<int>(j, "shuffles");
    p.gameSeconds = Field<double>(j, "gameSeconds");
    if (j.contains("stillActive")) p.stillActive = Field<int>(j, "stillActive");
    return p;
}

void WritePlayRecords(std::ostream& out, const std::vector<PlayResult>& plays,
                      const std::string& target) {
    for (const PlayResult& p : plays)
        out << PlayRecord(p).dump() << '\n';
    out.flush();
    if (!out) throw GameError("could not write the plays to " + target);
}

std::vector<PlayResult> ReadPlayRecords(std::istream& in, const std::string& source) {
    std::vector<PlayResult> plays;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            const nlohmann::json j = nlohmann::json::parse(line);
            plays.push_back(ReadPlayRecord(j));
        } catch (const nlohmann::json::parse_error& e) {
            throw DataError(source + ":" + std::to_string(number) + ": not JSON (" + e.what() +
                            ")");
        } catch (const DataError& e) {
            throw DataError(source + ":" + std::to_string(number) + ": " + e.what());
        }
    }
    if (in.bad()) throw DataError(source + ": could not be read");
    return plays;
}

}  // namespace cf
