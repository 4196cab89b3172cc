// `chipfall run LEVEL`: plays one level headless and prints a JSON summary.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/level_scene.h"
#include "app/play_options.h"
#include "board/level_profile.h"
#include "game/game_setup.h"
#include "platform/errors.h"
#include "platform/world.h"
#include "services/services_setup.h"
#include "session/headless_play.h"

namespace cf::app {

namespace {

struct RunOptions {
    std::string level;  // a campaign level number or a level file
    MoveArgs moves;
    BoosterArgs boosters;
    InventoryArgs inventory;
    const CLI::App* sub = nullptr;
    std::string until = "rest";
    double maxSeconds = 600;
};

int RunLevel(const CommonOptions& common, RunOptions& options) {
    PlayOptions play;
    options.moves.Fill(play);
    options.boosters.Fill(*options.sub, options.moves, play);
    options.inventory.Fill(play);
    play.untilEnd = options.until == "end";
    play.maxSeconds = static_cast<float>(options.maxSeconds);
    const uint64_t seed = common.seed.value_or(1);
    play.botSeed = seed;

    RequireDataDir(common.dataDir);
    std::unique_ptr<World> world = MakeGameWorld(common.dataDir, seed);
    WorldScope scope(*world);
    // A run never touches the player's save: a fresh profile in memory.
    world->SetPrefs(std::make_unique<MemoryPrefStore>());
    std::shared_ptr<LevelProfile> level = ResolveLevel(options.level);
    CheckSwapsOnBoard(play.script, level->width, level->height);
    BuildGameScene(*world);
    PlayOutcome outcome = PlayHeadless(*world, level, play);
    // The page a decided level ends on asks for its ads at its first frame.
    if (outcome.result != "playing") world->RunFrames(1);
    outcome.summary["bridgeCalls"] = BridgeCallNames(*world);

    std::printf("%s\n", outcome.summary.dump().c_str());
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

Command AddRunCommand(CLI::App& app, const CommonOptions& common) {
    auto* sub = app.add_subcommand("run", "Play one level headless and print a JSON summary");
    auto options = std::make_shared<RunOptions>();
    sub->add_option("LEVEL", options->level, "Level number of the campaign, or a level file")
        ->required();
    options->moves.AddTo(sub);
    options->boosters.AddTo(sub);
    options->inventory.AddTo(sub);
    options->sub = sub;
    sub->add_option("--until", options->until,
                    "Stop once the board is at rest after the last move, or once the level ends")
        ->type_name("WHEN")
        ->check(CLI::IsMember({"rest", "end"}))
        ->capture_default_str();
    sub->add_option("--max-seconds", options->maxSeconds, "Bound in game seconds")
        ->type_name("S")
        ->check(NumberIn(0.001, 1e9))
        ->capture_default_str();
    return {sub, [options, &common] { return RunLevel(common, *options); }};
}

}  // namespace cf::app
