/*
 * Turns a play into a JSON file and back, and decides whether a recorded play may be made again on
 * the data at hand. On the way out StartReplay captures the options, the seed and the
 * fingerprints, the caller adds the moves, and WriteReplay stores each move as text under the name
 * of its kind. On the way in ReadReplay gathers the problems in the JsonDoc and throws them
 * together, so a partly filled Replay is not returned. CheckReplayFits then compares the stored
 * fingerprints with fresh ones, and Replay::Fill hands the moves and settings to the play options.
 */
#include "app/replay_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "app/commands.h"
#include "app/play_options.h"
#include "board/level_profile.h"
#include "platform/errors.h"
#include "platform/json_reader.h"

namespace cf::app {

namespace {

namespace fs = std::filesystem;

// A running hash: each Add continues from the state the last one left, so adding "ab" equals
// adding "a" and then "b", and callers must separate fields themselves. Changing either number
// changes the fingerprints, and CheckReplayFits would then refuse the replays already recorded.
struct Fnv {
    uint64_t hash = 1469598103934665603ull;
    void Add(const std::string& bytes) {
        // Read as unsigned: a signed char from 0x80 up would be sign-extended and flip the upper
        // bits of the hash too.
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    }
    std::string Hex() const {
        // Sixteen digits and the terminating zero. The padding keeps the text at one width even
        // when the hash has leading zeros.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return text;
    }
};

// The whole file, opened as binary so that the hash sees the bytes as they are stored. An empty
// file gives an empty string, while one that cannot be opened throws.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw GameError("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A move's text field as one of its kinds: a move holds exactly one.
constexpr const char* kMoveKinds[] = {"swap", "booster", "press", "target", "close"};

// One entry of "moves", its frame read already; nullopt once the problem is reported.
std::optional<PlayOptions::Scripted> ReadMove(const JsonNode& m) {
    std::optional<JsonNode> given;
    const char* name = nullptr;
    for (const char* kind : kMoveKinds) {
        const auto v = m.Find(kind);
        if (!v) continue;
        // A second kind ends the search. The order is that of kMoveKinds, not of the file: a move
        // with "press" and "swap" is reported at "press", as having both swap and press.
        if (given) {
            v->Problem(std::string("a move with both ") + name + " and " + kind);
            return std::nullopt;
        }
        given = v;
        name = kind;
    }
    if (!given) {
        m.Problem("a move " + m.raw().dump() + " with none of swap, booster, press, target, close");
        return std::nullopt;
    }
    const auto text = given->String();
    if (!text) {
        given->Problem("field " + Quoted(name) + ": expected a text in quotes");
        return std::nullopt;
    }
    // `name` is a plain char pointer, so it is wrapped to compare the text and not the address.
    if (std::string_view(name) == "swap") {
        if (const auto swap = ParseSwap(*text)) return *swap;
        given->Problem("a swap " + given->raw().dump() + " that is no X,Y,DIR");
        return std::nullopt;
    }
    if (std::string_view(name) == "booster") {
        if (const auto use = ParseBoosterUse(*text)) return *use;
        given->Problem("a booster use " + given->raw().dump() + " that is none");
        return std::nullopt;
    }
    // The three steps of a booster used by hand. Their keys come from BoosterStepName, which
    // WriteReplay uses as well, so the names in kMoveKinds must stay equal to what it returns.
    for (const BoosterStep::Kind kind :
         {BoosterStep::Kind::Press, BoosterStep::Kind::Target, BoosterStep::Kind::Close}) {
        if (std::string_view(BoosterStepName(kind)) != name) continue;
        if (kind == BoosterStep::Kind::Target) {
            const auto target = ParseBoosterUse(*text);
            // ParseBoosterUse also accepts "shaker", which names no cell and so cannot be a
            // target.
            if (target && target->kind != BoosterUse::Kind::Shaker)
                return BoosterStep{kind, *target};
            given->Problem("a booster target \"" + *text + "\" that is no spoon:X,Y, " +
                           "finger:X,Y or hand:X,Y,DIR");
            return std::nullopt;
        }
        // A press or a close names just the booster, "spoon" for example, so only the kind of the
        // use is given here.
        if (const auto booster = BoosterKindOf(*text))
            return BoosterStep{kind, BoosterUse{*booster}};
        given->Problem(std::string("a ") + name + " of \"" + *text + "\", which is no booster");
        return std::nullopt;
    }
    return std::nullopt;  // every kind is handled above
}

// "format" first: a replay of a newer format may hold fields this one does not know, and a
// file with none is no replay at all, so nothing else is worth saying about either.
bool ReadFormat(const JsonNode& root) {
    if (!root.IsObject()) {
        root.Problem("not a replay (expected an object)");
        return false;
    }
    const auto format = root.Find("format");
    if (!format) {
        root.Problem("not a replay (no \"format\")");
        return false;
    }
    if (!format->IsInteger()) {
        format->Problem("not a replay (\"format\" is " + format->raw().dump() + ")");
        return false;
    }
    const auto n = format->Integer();
    // `n` is tested before it is read, so an integer that Integer() cannot return is reported as
    // too new, and the message prints the raw text instead of `n`. With formats 1 to 2 known, 3
    // stops here, 0 stops at the next check, and 1 and 2 pass.
    if (!n || *n > Replay::kFormat) {
        format->Problem("a replay of format " + format->raw().dump() +
                        ", newer than this chipfall reads (up to " +
                        std::to_string(Replay::kFormat) + ")");
        return false;
    }
    if (*n < Replay::kOldestFormat) {
        format->Problem("not a replay (format " + std::to_string(*n) + ")");
        return false;
    }
    return true;
}

// A required text member; "" once the problem is reported.
std::string RequiredText(const JsonNode& root, const char* key) {
    if (!root.Require(key)) return "";
    return root.StringField(key).value_or("");
}

// Fills `r` from a replay's document, every problem reported at its place.
void ReadReplayDoc(JsonDoc& doc, Replay& r) {
    if (!doc.parsed()) return;
    const JsonNode root = doc.Root();
    if (!ReadFormat(root)) return;
    root.Known({"format", "level", "levelFingerprint", "dataFingerprint", "seed", "until",
                "maxSeconds", "give", "equip", "moves", "notReplayable"});
    if (const auto unkept = root.Find("notReplayable")) {
        // Nothing else is worth saying: it would not play the same, whatever else it holds.
        unkept->Problem(
            "a play that cannot be replayed: " + unkept->String().value_or(unkept->raw().dump()) +
            " (a replay keeps swipes and booster uses, not the store or the pause "
            "page)");
        return;
    }
    r.level = RequiredText(root, "level");
    r.levelFingerprint = RequiredText(root, "levelFingerprint");
    r.dataFingerprint = RequiredText(root, "dataFingerprint");

    if (root.Require("seed")) {
        // Seeds are unsigned 64-bit, past what a signed read takes.
        const JsonNode seed = root.At("seed");
        // The JSON library stores a non-negative integer it parses as unsigned, so
        // 18446744073709551615 is taken here whole. A negative seed or a fraction fails this test
        // and the range test below, and is reported.
        if (seed.raw().is_number_unsigned())
            r.seed = seed.raw().get<uint64_t>();
        else if (seed.InRange(0, INT64_MAX))
            r.seed = static_cast<uint64_t>(*seed.Integer());
        else
            seed.Problem("field 'seed': expected a whole number from 0");
    }
    if (root.Require("until")) {
        const auto until = root.StringField("until");
        if (until && *until != "end" && *until != "rest")
            root.At("until").Problem("\"until\" is " + Quoted(*until) + ", not end or rest");
        // An empty optional compares unequal to "end", so a missing text leaves this false without
        // a test of its own.
        r.untilEnd = until == "end";
    }
    if (root.Require("maxSeconds")) {
        // As --max-seconds takes it: a play must end.
        const JsonNode v = root.At("maxSeconds");
        const auto s = v.Number();
        // Written as a negated comparison so that a value that is not a number would fail as well.
        // Exactly 1000000000 is still accepted.
        if (!s || !(*s > 0) || *s > 1e9)
            v.Problem("\"maxSeconds\" is not above 0 and at most 1000000000");
        else
            r.maxSeconds = static_cast<float>(*s);
    }
    if (root.Require("give")) {
        const JsonNode give = root.At("give");
        if (!give.IsArray()) give.Problem("field 'give': expected a list of [ITEM, N]");
        for (const JsonNode& gift : give.Elements()) {
            const auto pair = gift.Elements();
            // The id stays empty unless there are exactly two elements, and the test below looks
            // at it first, so pair[1] is not touched in a shorter list. The range is checked
            // before the count is narrowed to int.
            const auto id = pair.size() == 2 ? pair[0].String() : std::nullopt;
            if (!id || !pair[1].InRange(0, kMaxCount)) {
                gift.Problem("a gift " + gift.raw().dump() +
                             " that is no [ITEM, N] with N from 0 to " + std::to_string(kMaxCount));
                continue;
            }
            r.give.emplace_back(*id, static_cast<int>(*pair[1].Integer()));
        }
    }
    if (root.Require("equip")) {
        const JsonNode equip = root.At("equip");
        if (!equip.IsArray()) equip.Problem("field 'equip': expected a list of booster ids");
        for (const JsonNode& id : equip.Elements()) {
            if (const auto text = id.String())
                r.equip.push_back(*text);
            else
                id.Problem("an equipped booster " + id.raw().dump() + " that is no text");
        }
    }
    if (!root.Require("moves")) return;
    const JsonNode moves = root.At("moves");
    if (!moves.IsArray()) moves.Problem("field 'moves': expected a list");
    // Starting from 0 also refuses a negative first frame. Equal frames are allowed, since only a
    // smaller one is out of order.
    long long last = 0;
    for (const JsonNode& m : moves.Elements()) {
        if (!m.IsObject()) {
            m.Problem("a move " + m.raw().dump() + " that is no object");
            continue;
        }
        std::vector<std::string> known(std::begin(kMoveKinds), std::end(kMoveKinds));
        // Allowed as a field but kept out of kMoveKinds, because ReadMove takes each name in that
        // list for a kind of move.
        known.push_back("frame");
        m.Known(known);
        if (!m.Require("frame")) continue;
        const auto frame = m.IntField("frame", INT64_MIN, INT64_MAX);
        if (!frame) continue;
        if (*frame < last)
            m.At("frame").Problem("move frames out of order at frame " + std::to_string(*frame));
        // Keeps the highest frame so far: after 52, 160 and 100, the 100 is reported and a
        // following 120 is too, as it is still below 160. A move with a bad order is read all the
        // same, so that its own problems are reported in the same run.
        last = std::max<long long>(last, *frame);
        if (auto move = ReadMove(m)) r.moves.emplace_back(*frame, std::move(*move));
    }
}

}  // namespace

// Collects the paths first, then hashes each path with its contents, so renaming a file changes
// the result just as editing it does. An error while walking the folder ends the loop and is
// thrown after it, so no fingerprint is made from a partial list.
std::string DataFingerprint(const std::string& dataDir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dataDir, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), dataDir);
        // The path is relative to the data folder, so only the "levels" directly inside it is left
        // out; a folder of that name further down is hashed. The recursion must be switched off
        // before the iterator moves on.
        if (it->is_directory() && relative == "levels") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(relative);
    }
    if (error) throw GameError("cannot read the data folder " + dataDir + ": " + error.message());
    // A directory is walked in no specified order, so without the sort the same files could give
    // different fingerprints.
    std::sort(files.begin(), files.end());
    Fnv fnv;
    for (const fs::path& f : files) {
        // The generic form has forward slashes on every platform, which keeps the separator out of
        // the result.
        fnv.Add(f.generic_string());
        // Marks where the path ends: without it a file "a" holding "bc" would feed the same bytes
        // as a file "ab" holding "c".
        fnv.Add(std::string(1, '\0'));
        fnv.Add(ReadBytes(fs::path(dataDir) / f));
    }
    return fnv.Hex();
}

// Hashes the contents alone, so a level file that was moved or renamed keeps its fingerprint.
std::string LevelFingerprint(const LevelProfile& level) {
    if (level.source.empty()) return "";
    Fnv fnv;
    fnv.Add(ReadBytes(level.source));
    return fnv.Hex();
}

// Neither the script nor the bot is copied: the moves made are to be added to `moves`, which
// starts empty, as does notReplayable. Both fingerprints are taken from the files as they are at
// this call.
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

// `script` and `scriptFrames` run in parallel, the frame at an index belonging to the move at the
// same index, so both are emptied and filled together. The bot is switched off so that it adds no
// moves to the recorded ones. Options not set here keep the values `play` came with.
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
    // The ordered kind keeps the fields in the order they are set, with "format" at the top.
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
    // Written only when there is something to say, because ReadReplayDoc refuses a file for having
    // this field at all.
    if (!r.notReplayable.empty()) j["notReplayable"] = r.notReplayable;
    j["moves"] = nlohmann::ordered_json::array();
    for (const auto& [frame, move] : r.moves) {
        nlohmann::ordered_json m;
        m["frame"] = frame;
        // A move holds one alternative, so it gets one key besides "frame", which is what ReadMove
        // demands. A step has its kind as the key, giving {"frame": 300, "press": "spoon"}.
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
    // Covers the opening as well: a stream that failed to open writes nothing and stays failed.
    if (!out) throw GameError("cannot write the replay " + path);
}

Replay ReadReplay(const std::string& path) {
    JsonDoc doc = JsonDoc::ReadFile(path);
    Replay r;
    ReadReplayDoc(doc, r);
    // Must come before the return: ReadReplayDoc reports and carries on, or stops early, and
    // either way can leave `r` half filled.
    doc.ThrowIfProblems();
    return r;
}

// The data is compared first, so it is the one named when both have changed. Each call reads the
// data files and the level file again.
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
