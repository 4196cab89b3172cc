#include "game/play_records.h"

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
