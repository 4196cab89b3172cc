// `chipfall sim [LEVEL...]`: lets bots play levels many times and reports how hard they are.

#include <memory>
#include <vector>

#include "app/commands.h"

namespace cf::app {

namespace {

struct SimOptions {
    std::vector<std::string> levels;  // empty: the whole campaign
    int plays = 100;
    std::string bot = "greedy";
    int threads = 0;  // 0: every core
    bool json = false;
};

int RunSim(const CommonOptions& common, const SimOptions& options) {
    (void)common;
    (void)options;
    return NotBuiltYet("sim");
}

}  // namespace

Command AddSimCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("sim", "Let bots play levels and report their difficulty");
    auto options = std::make_shared<SimOptions>();
    sub->add_option("LEVEL", options->levels, "Levels to play (default: the whole campaign)");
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
    sub->add_flag("--json", options->json, "Print the report as JSON");
    return {sub, [options, &common] { return RunSim(common, *options); }};
}

}  // namespace cf::app
