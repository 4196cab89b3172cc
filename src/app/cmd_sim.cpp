// `chipfall sim [LEVEL...]`: lets bots play levels many times and reports how hard they are.

#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/commands.h"
#include "board/level_file.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "game/level_simulation.h"
#include "platform/errors.h"
#include "platform/world.h"

namespace cf::app {

namespace {

struct SimOptions {
    std::vector<std::string> levels;  // empty: the whole campaign
    int plays = 100;
    std::string bot = "greedy";
    int threads = 0;  // 0: every core
    bool json = false;
    double maxSeconds = 600;
};

// The levels asked for: campaign numbers (checked against the campaign) or level files.
std::vector<SimulatedLevel> ChooseLevels(const CommonOptions& common,
                                         const std::vector<std::string>& args) {
    std::unique_ptr<World> world = MakeGameWorld(common.dataDir, 1);
    WorldScope scope(*world);
    std::vector<SimulatedLevel> out;
    if (args.empty())
        for (const auto& [number, level] : Level::all())
            out.push_back({number, nullptr, ""});
    for (const std::string& arg : args) {
        int number = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), number);
        if (ec == std::errc() && end == arg.data() + arg.size()) {
            if (!Level::Get(number))
                throw GameError("no level " + arg + " in the campaign (levels 1.." +
                                std::to_string(Level::all().size()) + ")");
            out.push_back({number, nullptr, ""});
        } else {
            out.push_back({0, ReadLevelFile(arg), arg});
        }
    }
    if (out.empty()) throw GameError("the campaign has no levels to play");
    return out;
}

nlohmann::ordered_json ToJson(const SimulationReport& report, const SimOptions& options,
                              uint64_t seed) {
    nlohmann::ordered_json j;
    j["bot"] = options.bot;
    j["plays"] = options.plays;
    j["seed"] = seed;
    j["levels"] = nlohmann::ordered_json::array();
    for (const LevelStats& s : report.levels) {
        nlohmann::ordered_json l;
        l["level"] = s.level;
        if (s.level == 0) l["file"] = s.name;
        l["plays"] = s.plays;
        l["winRate"] = s.winRate();
        l["undecided"] = s.undecided;
        l["meanStars"] = s.meanStars;
        l["meanMoves"] = s.meanMoves;
        l["meanScore"] = s.meanScore;
        l["scoreQuantiles"] = s.scoreQuantiles;
        l["gameSecondsPerWallSecond"] = s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0;
        j["levels"].push_back(l);
    }
    // How fast, apart from what was found: the figures above do not depend on the threads.
    j["speed"] = {
        {"threads", report.threads},
        {"wallSeconds", report.wallSeconds},
        {"playsPerSecond", report.wallSeconds > 0 ? report.plays / report.wallSeconds : 0},
        {"gameSecondsPerWallSecond",
         report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0}};
    return j;
}

void PrintTable(const SimulationReport& report) {
    std::printf("%-8s %6s %7s %6s %7s %9s %9s\n", "level", "plays", "win", "stars", "moves",
                "score", "game-s/s");
    for (const LevelStats& s : report.levels) {
        const std::string name = s.level > 0 ? std::to_string(s.level) : s.name;
        std::printf("%-8s %6d %6.1f%% %6.2f %7.1f %9.0f %9.0f\n", name.c_str(), s.plays,
                    100 * s.winRate(), s.meanStars, s.meanMoves, s.meanScore,
                    s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0);
    }
    std::printf("%lld plays on %d threads in %.2f s (%.1f plays/s, %.0f game seconds per second)\n",
                report.plays, report.threads, report.wallSeconds,
                report.wallSeconds > 0 ? report.plays / report.wallSeconds : 0,
                report.wallSeconds > 0 ? report.gameSeconds / report.wallSeconds : 0);
}

int RunSim(const CommonOptions& common, const SimOptions& options) {
    RequireDataDir(common.dataDir);
    SimulationOptions sim;
    sim.dataDir = common.dataDir;
    sim.plays = options.plays;
    sim.seed = common.seed.value_or(1);
    sim.bot = options.bot == "random" ? PlayOptions::Bot::Random : PlayOptions::Bot::Greedy;
    sim.threads = options.threads;
    sim.maxSeconds = static_cast<float>(options.maxSeconds);
    const SimulationReport report = Simulate(ChooseLevels(common, options.levels), sim);
    if (options.json)
        std::printf("%s\n", ToJson(report, options, sim.seed).dump().c_str());
    else
        PrintTable(report);
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

Command AddSimCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("sim", "Let bots play levels and report their difficulty");
    auto options = std::make_shared<SimOptions>();
    sub->add_option("LEVEL", options->levels,
                    "Campaign level numbers or level files (default: the whole campaign)");
    sub->add_option("--plays", options->plays, "Plays per level; seeds --seed, --seed+1, ...")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxCount))
        ->capture_default_str();
    sub->add_option("--bot", options->bot, "Bot that plays: greedy or random")
        ->type_name("BOT")
        ->check(CLI::IsMember({"greedy", "random"}))
        ->capture_default_str();
    sub->add_option("--threads", options->threads, "Worker threads (default: every core)")
        ->type_name("T")
        ->check(CLI::Range(1, 1024));
    sub->add_option("--max-seconds", options->maxSeconds, "Bound in game seconds for one play")
        ->type_name("S")
        ->check(CLI::Range(0.001, 1e9))
        ->capture_default_str();
    sub->add_flag("--json", options->json, "Print the report as JSON");
    return {sub, [options, &common] { return RunSim(common, *options); }};
}

}  // namespace cf::app
