// `chipfall sim [LEVEL...]`: lets bots play levels many times and reports how hard they are.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>
#include <vector>

#include "app/commands.h"
#include "app/play_options.h"
#include "app/replay_file.h"
#include "app/sim_report.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/level_simulation.h"
#include "game/play_records.h"
#include "platform/errors.h"
#include "platform/plain_number.h"
#include "platform/world.h"

namespace cf::app {

namespace {

// Filled by CLI11 and then read by RunSim. An empty string or list means that the option was not
// given, and RunSim picks its path by that: merging or playing, a shard or all plays, a table or
// records on stdout.
struct SimOptions {
    std::vector<std::string> levels;  // empty: the whole campaign
    int plays = 100;
    std::string bot = "greedy";
    int threads = 0;  // 0: every core
    bool json = false;
    double maxSeconds = 600;
    std::string playsOut;            // "": none; "-": stdout
    std::string shard;               // "K/N"
    std::vector<std::string> merge;  // record files to merge in place of playing
    std::string report;              // folder of the HTML report
    InventoryArgs inventory;
    std::string keepReplays;  // folder for the replays of each level's worst plays
};

// Replays kept per level by --keep-replays.
constexpr size_t kWorstPlaysKept = 3;

// The replays of each level's worst plays (lost first, then the least progress, then the lowest
// score), for a designer to watch: DIR/level-005-seed-17.json, or the level file's name.
void KeepWorstReplays(const std::string& dir, const CommonOptions& common, const GameData& data,
                      const std::vector<SimulatedLevel>& levels, const SimulationReport& report,
                      const SimulationOptions& sim) {
    namespace fs = std::filesystem;
    // With an error code, create_directories does not throw, and a folder that already exists is
    // no error. A failure is turned into a GameError that names the folder.
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) throw GameError("cannot make the replay folder " + dir + ": " + error.message());
    std::unique_ptr<World> world = data.MakeWorld(1);
    WorldScope scope(*world);
    // The replays are built from the limit and items the simulation was given, so `sim` must still
    // hold them when this runs. RunSim clears give and equip for its second simulation, which is
    // why it calls this function first.
    PlayOptions play;
    play.untilEnd = true;
    play.maxSeconds = sim.maxSeconds;
    play.give = sim.give;
    play.equip = sim.equip;
    // The records are taken to lie level by level, in the order of `levels`, with the same number
    // for each. With 3 levels and 300 records this is 100, and the plays of the second level are
    // records 100 to 199. The test for an empty list avoids a division by zero.
    const size_t perLevel = levels.empty() ? 0 : report.records.size() / levels.size();
    for (size_t i = 0; i < levels.size(); ++i) {
        const SimulatedLevel& level = levels[i];
        // A level file brings its own profile, while a campaign level is looked up by number in
        // the world made above.
        const std::shared_ptr<const LevelProfile> profile =
            level.file ? level.file : std::shared_ptr<const LevelProfile>(Level::Get(level.number));
        if (!profile) continue;
        std::vector<const PlayResult*> plays;
        // Pointers into report.records spare copying the plays with their moves while sorting. The
        // report is const here and outlives them.
        for (size_t k = 0; k < perLevel; ++k)
            plays.push_back(&report.records[i * perLevel + k]);
        // Tuples compare from left to right and false sorts before true. A lost play at progress
        // 0.9 therefore comes before a won one at 0.2, and score matters only between plays equal
        // in both other values. Full ties keep the order of the records.
        std::stable_sort(plays.begin(), plays.end(), [](const PlayResult* a, const PlayResult* b) {
            return std::tuple(a->won, a->progress, a->score) <
                   std::tuple(b->won, b->progress, b->score);
        });
        // The minimum keeps resize from growing the list with null pointers when a level has fewer
        // than three plays.
        plays.resize(std::min(plays.size(), kWorstPlaysKept));
        const std::string arg = level.file ? level.name : std::to_string(level.number);
        // %03d pads to at least three digits and cuts nothing: 5 gives "005" and 1234 gives
        // "1234". Names then sort in level order up to 999.
        char number[16];
        std::snprintf(number, sizeof number, "%03d", level.number);
        const std::string stem =
            level.file ? fs::path(level.name).stem().string() : std::string("level-") + number;
        for (const PlayResult* p : plays) {
            // The header takes the seed of this one play, not the seed the run began with. The
            // moves are the ones the simulation stored, which are there because RunSim set
            // keepMoves.
            Replay replay = StartReplay(common.dataDir, arg, *profile, p->seed, play);
            replay.moves = p->replayMoves;
            WriteReplay(
                replay,
                (fs::path(dir) / (stem + "-seed-" + std::to_string(p->seed) + ".json")).string());
        }
    }
}

// "K/N" with 1 <= K <= N.
std::optional<SimulationOptions::Shard> ParseShard(const std::string& text) {
    // Used twice: by the option's validator, where an empty result becomes the error text, and by
    // RunSim for the value itself.
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    int k = 0, n = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto a = std::from_chars(begin, begin + slash, k);
    const auto b = std::from_chars(begin + slash + 1, end, n);
    // Both numbers must use up their whole side of the slash. "2/4x" stops before the end, and
    // "/4" or " 2/4" has no number where one must start, so all three are refused. A number too
    // large for int sets an error code and is refused as well.
    if (a.ec != std::errc() || a.ptr != begin + slash || b.ec != std::errc() || b.ptr != end)
        return std::nullopt;
    if (n < 1 || n > kMaxCount || k < 1 || k > n) return std::nullopt;
    // K counts from 1 for the user and from 0 inside: "2/4" becomes {1, 4}, which stands for plays
    // 1, 5, 9 and so on.
    return SimulationOptions::Shard{k - 1, n};
}

// The levels asked for: campaign numbers (checked against the campaign) or level files.
std::vector<SimulatedLevel> ChooseLevels(const GameData& data,
                                         const std::vector<std::string>& args) {
    // The campaign lookups below go through static calls on Level, so a world on this data is put
    // in scope first. It lasts just for this function.
    std::unique_ptr<World> world = data.MakeWorld(1);
    WorldScope scope(*world);
    std::vector<SimulatedLevel> out;
    if (args.empty())
        for (const auto& [number, level] : Level::all())
            out.push_back({number, nullptr, ""});
    for (const std::string& arg : args) {
        int number = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
        // An argument is a campaign number if all of it parses as an int. "12" is level 12, while
        // "12.json" stops at the dot and is read as a file. A number too large for int also goes
        // to the file branch. A level file named "12" can be given as "./12".
        if (ec == std::errc() && end == arg.data() + arg.size()) {
            if (!Level::Get(number))
                throw GameError("no level " + arg + " in the campaign (levels 1.." +
                                std::to_string(Level::all().size()) + ")");
            out.push_back({number, nullptr, ""});
        } else {
            // Level number 0 marks a level file. LevelName and ToJson tell the two kinds apart by
            // it, and the argument is kept as the name to show.
            out.push_back({0, ReadLevelFile(arg), arg});
        }
    }
    if (out.empty()) throw GameError("the campaign has no levels to play");
    return out;
}

// The items to give and the boosters to equip, against the store of the data, before any play.
void CheckInventory(const GameData& data, const PlayOptions& inventory) {
    // Without items or boosters there is nothing to check, so no world is built.
    if (inventory.give.empty() && inventory.equip.empty()) return;
    std::unique_ptr<World> world = data.MakeWorld(1);
    WorldScope scope(*world);
    CheckInventoryOptions(inventory);
}

// `plays` and `seed` are passed in because their source differs: the options for plays made here,
// the records for merged ones. The ordered type keeps the keys in the order they are set.
nlohmann::ordered_json ToJson(const SimulationReport& report, const std::string& bot, int plays,
                              uint64_t seed) {
    nlohmann::ordered_json j;
    j["bot"] = bot;
    j["plays"] = plays;
    j["seed"] = seed;
    j["levels"] = nlohmann::ordered_json::array();
    for (const LevelStats& s : report.levels) {
        nlohmann::ordered_json l;
        l["level"] = s.level;
        // A campaign level is identified by its number. Level files all carry 0, so they need
        // their path as well.
        if (s.level == 0) l["file"] = s.name;
        l["plays"] = s.plays;
        l["winRate"] = s.winRate();
        l["undecided"] = s.undecided;
        l["meanStars"] = s.meanStars;
        l["meanMoves"] = s.meanMoves;
        l["meanScore"] = s.meanScore;
        l["scoreQuantiles"] = s.scoreQuantiles;
        // Without measured wall time the rate is written as 0, which avoids a division by zero.
        // PrintTable shows a dash in that case.
        l["gameSecondsPerWallSecond"] = s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0;
        j["levels"].push_back(l);
    }
    // How fast, apart from what was found: the figures above do not depend on the threads.
    j["speed"] = {
        {"threads", report.threads},
        {"wallSeconds", report.wallSeconds},
        {"playsPerSecond", report.wallSeconds > 0 ? report.plays / report.wallSeconds : 0},
        {"gameSecondsPerWallSecond",
         report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0},
        {"cpuSecondsPerPlay", report.plays > 0 ? report.cpuSeconds / report.plays : 0}};
    return j;
}

std::string LevelName(const LevelStats& s) {
    return s.level > 0 ? std::to_string(s.level) : s.name;
}

// The tables' level column: wide enough for the longest name (a level file's path), so the
// figures stay under their headings.
int LevelColumn(const SimulationReport& report) {
    // Eight characters is the least width, so short numbers still line up. A level file with a
    // path of 30 characters widens the column to 30 in all rows.
    size_t width = 8;
    for (const LevelStats& s : report.levels)
        width = std::max(width, LevelName(s).size());
    return static_cast<int>(width);
}

// With start-up boosters equipped, the same plays without them: what the boosters change.
struct BoosterEffect {
    std::vector<std::string> equip;
    // The simulation with neither equipped boosters nor given items. Its levels stand in the same
    // order as those of the main report, and both printers pair them by index.
    SimulationReport without;
};

void PrintBoosterEffect(const BoosterEffect& effect, const SimulationReport& with) {
    std::string equipped;
    for (const std::string& id : effect.equip)
        equipped += (equipped.empty() ? "" : ", ") + id;
    const int column = LevelColumn(with);
    std::printf("start-up boosters (%s), win rate:\n", equipped.c_str());
    std::printf("%-*s %8s %8s %8s\n", column, "level", "without", "with", "change");
    // Levels are paired by position, so both reports must come from the same level list. The
    // double bound keeps the loop inside the shorter one.
    for (size_t i = 0; i < with.levels.size() && i < effect.without.levels.size(); ++i) {
        const LevelStats& w = with.levels[i];
        const LevelStats& o = effect.without.levels[i];
        // Win rates are fractions, scaled to percent here. The last column is a difference in
        // percentage points and keeps its sign: 0.42 without and 0.55 with prints 42.0%, 55.0% and
        // +13.0.
        std::printf("%-*s %7.1f%% %7.1f%% %+7.1f\n", column, LevelName(w).c_str(),
                    100 * o.winRate(), 100 * w.winRate(), 100 * (w.winRate() - o.winRate()));
    }
}

nlohmann::ordered_json BoosterEffectJson(const BoosterEffect& effect,
                                         const SimulationReport& with) {
    nlohmann::ordered_json j;
    j["equip"] = effect.equip;
    j["levels"] = nlohmann::ordered_json::array();
    // Pairs the levels as PrintBoosterEffect does, but leaves the win rates as fractions between 0
    // and 1.
    for (size_t i = 0; i < with.levels.size() && i < effect.without.levels.size(); ++i)
        j["levels"].push_back({{"level", with.levels[i].level},
                               {"winRateWithout", effect.without.levels[i].winRate()},
                               {"winRateWith", with.levels[i].winRate()}});
    return j;
}

void PrintTable(const SimulationReport& report, bool merged) {
    const int column = LevelColumn(report);
    std::printf("%-*s %6s %7s %6s %7s %9s %9s\n", column, "level", "plays", "win", "stars", "moves",
                "score", "game-s/s");
    for (const LevelStats& s : report.levels) {
        // Merged plays carry no wall clock: their speed is unknown, not 0.
        char speed[32] = "-";
        // The buffer already holds "-", which stays when no wall time was measured.
        if (s.wallSeconds > 0)
            std::snprintf(speed, sizeof speed, "%.0f", s.gameSeconds / s.wallSeconds);
        std::printf("%-*s %6d %6.1f%% %6.2f %7.1f %9.0f %9s\n", column, LevelName(s).c_str(),
                    s.plays, 100 * s.winRate(), s.meanStars, s.meanMoves, s.meanScore, speed);
    }
    // For merged plays the closing line leaves out threads and speed, which say nothing about
    // plays made elsewhere.
    if (merged)
        std::printf("%lld plays merged\n", report.plays);
    else
        std::printf("%lld plays on %s in %.2f s (%.1f plays/s, %.0f game seconds per second)\n",
                    report.plays, CountOf(report.threads, "thread").c_str(), report.wallSeconds,
                    report.wallSeconds > 0 ? report.plays / report.wallSeconds : 0,
                    report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0);
}

// Where the plays go: a file opened before any play is made, so that a bad path fails at once.
class RecordsOut {
  public:
    // An empty path means no records and "-" means stdout. In both cases file_ stays unopened, and
    // Write must not pick it. An existing file is emptied here, before the first play.
    explicit RecordsOut(const std::string& path) : path_(path) {
        if (path.empty() || path == "-") return;
        file_.open(path, std::ios::out | std::ios::trunc);
        if (!file_) throw GameError("cannot write the plays to " + path);
    }
    void Write(const std::vector<PlayResult>& plays) {
        if (!path_.empty()) WritePlayRecords(path_ == "-" ? std::cout : file_, plays, path_);
    }
    // RunSim asks this before it prints a report, so that stdout carries nothing but the records.
    bool toStdout() const { return path_ == "-"; }

  private:
    std::string path_;
    std::ofstream file_;
};

// The number of levels in the campaign, for the aimed band; 0 when the data cannot be read
// (a merge may run where the game's data is not).
int CampaignSize(const CommonOptions& common) {
    // Just DataError is turned into 0. Other exceptions pass through and end the command.
    try {
        std::unique_ptr<World> world = MakeGameWorld(common.dataDir, 1);
        WorldScope scope(*world);
        return static_cast<int>(Level::all().size());
    } catch (const DataError&) {
        return 0;
    }
}

SimulationReport MergeFiles(const std::vector<std::string>& paths) {
    std::vector<PlayResult> plays;
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in) throw GameError("cannot read the plays in " + path);
        std::vector<PlayResult> more = ReadPlayRecords(in, path);
        plays.insert(plays.end(), more.begin(), more.end());
    }
    // An empty result is refused because RunSim reads the first record and the first level of the
    // merged report. paths.front() exists, as this function is called with at least one file.
    if (plays.empty()) throw DataError("no plays in " + paths.front());
    return MergePlays(std::move(plays));
}

int RunSim(const CommonOptions& common, const SimOptions& options) {
    // The option conflicts are checked before the output file is opened, so a refused command does
    // not empty an existing one.
    if (!options.shard.empty() && options.playsOut.empty())
        throw GameError("--shard needs --plays-out: a shard's plays are merged later");
    if (!options.merge.empty() && !options.keepReplays.empty())
        throw GameError("--keep-replays needs the plays made here, not merged ones");
    if (!options.merge.empty() && !options.levels.empty())
        throw GameError("--merge takes the levels from its files, not from LEVEL arguments");
    // Opened before merging or playing, so a bad path costs no simulation time.
    RecordsOut records(options.playsOut);
    const bool merged = !options.merge.empty();
    SimulationReport report;
    std::optional<BoosterEffect> effect;
    std::string bot = options.bot;
    int plays = options.plays;
    uint64_t seed = common.seed.value_or(1);
    if (merged) {
        report = MergeFiles(options.merge);
        // Merged plays carry their own bot and seed, so the heading figures come from the first
        // record and the first level. --bot, --plays and --seed have no effect on them.
        bot = BotName(report.records.front().bot);
        plays = report.levels.front().plays;
        seed = report.records.front().seed;
    } else {
        RequireDataDir(common.dataDir);
        SimulationOptions sim;
        sim.dataDir = common.dataDir;
        sim.plays = options.plays;
        sim.seed = seed;
        // The option's check admits three names. The fallback to Greedy covers a name that
        // BotByName does not know.
        sim.bot = BotByName(options.bot).value_or(PlayOptions::Bot::Greedy);
        sim.threads = options.threads;
        sim.maxSeconds = static_cast<float>(options.maxSeconds);
        // Dereferenced without a test because the option's validator has already run ParseShard on
        // this text. Setting `shard` from elsewhere would need a check of its own.
        if (!options.shard.empty()) sim.shard = *ParseShard(options.shard);
        PlayOptions inventory;
        options.inventory.Fill(inventory);
        sim.give = inventory.give;
        sim.equip = inventory.equip;
        // Read once for the whole run: the levels, the inventory check and every play.
        const GameData data(common.dataDir);
        // Levels and inventory are checked against the loaded data first, so a wrong argument ends
        // the command before any play.
        const std::vector<SimulatedLevel> levels = ChooseLevels(data, options.levels);
        CheckInventory(data, inventory);
        // The moves have to be asked for before Simulate runs, since KeepWorstReplays copies them
        // from the records afterwards.
        sim.keepMoves = !options.keepReplays.empty();
        report = Simulate(levels, sim, data);
        if (sim.keepMoves) KeepWorstReplays(options.keepReplays, common, data, levels, report, sim);
        // The comparison simulates all the levels a second time. It is skipped with --plays-out,
        // also when that names a file, and the effect is then missing from the table and the JSON.
        if (!sim.equip.empty() && options.playsOut.empty()) {
            // The booster names are copied into the effect before sim.equip is cleared, because
            // the printed heading needs them.
            effect = BoosterEffect{sim.equip, {}};
            sim.give.clear();
            sim.equip.clear();
            sim.keepMoves = false;
            // Levels, seed, bot and number of plays are unchanged from the first simulation, so
            // the two differ in the items and boosters alone.
            effect->without = Simulate(levels, sim, data);
        }
    }
    records.Write(report.records);
    // Drawn before the early return below, so --report also works when the plays go to stdout.
    if (!options.report.empty()) DrawReport(options.report, report.records, CampaignSize(common));
    // The plays on stdout are the output; the table would spoil them.
    if (records.toStdout()) return kExitOk;
    if (options.json) {
        nlohmann::ordered_json j = ToJson(report, bot, plays, seed);
        if (effect) j["startUpBoosters"] = BoosterEffectJson(*effect, report);
        std::printf("%s\n", j.dump().c_str());
    } else {
        PrintTable(report, merged);
        if (effect) PrintBoosterEffect(*effect, report);
    }
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

Command AddSimCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("sim", "Let bots play levels and report their difficulty");
    // The fields must outlive this function, because CLI11 writes to them when it parses and
    // RunSim reads them later. The returned callback shares ownership of them, while `common` is
    // captured by reference and must outlive the command.
    auto options = std::make_shared<SimOptions>();
    sub->add_option("LEVEL", options->levels,
                    "Campaign level numbers or level files (default: the whole campaign)");
    sub->add_option("--plays", options->plays, "Plays per level; seeds --seed, --seed+1, ...")
        ->type_name("N")
        ->check(WholeNumberIn(1, kMaxCount))
        ->capture_default_str();
    sub->add_option("--bot", options->bot,
                    "Bot that plays: greedy, random or lookahead (plays the best moves out on a "
                    "copy of the board)")
        ->type_name("BOT")
        ->check(CLI::IsMember({"greedy", "random", "lookahead"}))
        ->capture_default_str();
    sub->add_option("--threads", options->threads, "Worker threads (default: every core)")
        ->type_name("T")
        ->check(WholeNumberIn(1, 1024));
    sub->add_option("--max-seconds", options->maxSeconds, "Bound in game seconds for one play")
        ->type_name("S")
        ->check(NumberIn(0.001, 1e9))
        ->capture_default_str();
    sub->add_flag("--json", options->json, "Print the report as JSON");
    sub->add_option("--plays-out", options->playsOut,
                    "Write every play as one JSON object a line to FILE ('-': stdout, in place "
                    "of the table)")
        ->type_name("FILE.jsonl");
    const CLI::Validator shardFormat(
        [](std::string& text) {
            // CLI11 takes an empty string from a validator as success and any other text as the
            // error to show.
            return ParseShard(text) ? std::string()
                                    : "expected K/N with 1 <= K <= N, got '" + text + "'";
        },
        "");
    auto* shard = sub->add_option("--shard", options->shard,
                                  "Play only share K of N of each level's plays (the plays whose "
                                  "number is K-1 modulo N); needs --plays-out")
                      ->type_name("K/N")
                      ->check(shardFormat);
    auto* merge =
        sub->add_option("--merge", options->merge,
                        "Report on the plays in these files (from --plays-out) in place of "
                        "playing: the same figures as one run over them all")
            ->type_name("FILE.jsonl")
            ->expected(1, -1)
            ->check(CLI::ExistingFile);
    // CLI11 refuses the two options together. The conflicts of --merge with --keep-replays and
    // LEVEL are checked in RunSim instead.
    merge->excludes(shard);
    sub->add_option("--keep-replays", options->keepReplays,
                    "Keep replays of each level's three worst plays (lost, least progress) in DIR, "
                    "for chipfall play --replay")
        ->type_name("DIR");
    sub->add_option("--report", options->report,
                    "Write a report with plots to DIR/index.html (and the plays to "
                    "DIR/plays.jsonl); it opens offline in a browser")
        ->type_name("DIR");
    options->inventory.AddTo(sub);
    return {sub, [options, &common] { return RunSim(common, *options); }};
}

}  // namespace cf::app
